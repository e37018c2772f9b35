#include "shared/csv_writer.h"

namespace {

bool needsQuotes(const QString& text) {
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            return true;
        }
    }
    return false;
}

}  // namespace

QString csvQuotedField(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString csvField(const QString& text) {
    return needsQuotes(text) ? csvQuotedField(text) : text;
}

CsvWriter& CsvWriter::addRow(const QList<CsvCell>& cells) {
    QStringList fields;
    fields.reserve(cells.size());
    for (const CsvCell& cell : cells) {
        fields.append(cell.alwaysQuoted ? csvQuotedField(cell.text) : csvField(cell.text));
    }
    lines_.append(fields.join(QLatin1Char(',')));
    return *this;
}

QString CsvWriter::toString() const {
    return lines_.join(rowSeparator_);
}
