/*
 * Builds CSV text row by row and keeps free text from being run as a formula by a spreadsheet. For
 * each cell append finds the column's kind by position, lets guarded put an apostrophe in front
 * where needed, and quotes the result last, so that the apostrophe lands inside the quotes.
 * Finished lines are collected until toString joins them.
 */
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

// A spreadsheet that trims a cell on import reads it from its first visible character: " =HYPERLINK(...)"
// runs as well as "=HYPERLINK(...)". A leading tab or carriage return is guarded whatever follows.
bool startsFormula(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    if (text.front() == u'\t' || text.front() == u'\r') {
        return true;
    }
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace()) {
        ++at;
    }
    // A text of nothing but blanks has no visible character to start a formula with.
    if (at == text.size()) {
        return false;
    }
    const QChar first = text.at(at);
    return first == u'=' || first == u'+' || first == u'-' || first == u'@';
}

// "+49 301234": a plus, then digits and single blanks, starting and ending with a digit.
bool isPlainPhoneNumber(const QString& text) {
    // The last character is tested here because the loop accepts a single blank wherever it stands
    // after a digit.
    if (text.size() < 2 || text.front() != u'+' || text.back() == u' ') {
        return false;
    }
    // Starting from the plus makes the loop refuse "+ 49", where a blank follows it directly; "+49
    // 30" fails at its second blank.
    QChar previous = text.front();
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && (c != u' ' || previous == u' ' || previous == u'+')) {
            return false;
        }
        previous = c;
    }
    return true;
}

QString guarded(const QString& text, CsvColumn kind) {
    switch (kind) {
        case CsvColumn::value:
            return text;
        case CsvColumn::phoneNumber:
            return isPlainPhoneNumber(text) ? text : csvFreeText(text);
        case CsvColumn::freeText:
            break;
    }
    return csvFreeText(text);
}

}  // namespace

QString csvQuotedField(const QString& text) {
    QString escaped = text;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString csvField(const QString& text) {
    return needsQuotes(text) ? csvQuotedField(text) : text;
}

QString csvFreeText(const QString& text) {
    return startsFormula(text) ? QString(QLatin1Char('\'') + text) : text;
}

CsvWriter& CsvWriter::addHeader(const QList<CsvCell>& cells) {
    append(cells, true);
    return *this;
}

CsvWriter& CsvWriter::addRow(const QList<CsvCell>& cells) {
    append(cells, false);
    return *this;
}

void CsvWriter::append(const QList<CsvCell>& cells, bool header) {
    QStringList fields;
    fields.reserve(cells.size());
    for (qsizetype column = 0; column < cells.size(); ++column) {
        const CsvCell& cell = cells.at(column);
        const CsvColumn kind = column < columns_.size() ? columns_.at(column) : CsvColumn::freeText;
        const QString text = header ? cell.text : guarded(cell.text, kind);
        fields.append(cell.alwaysQuoted ? csvQuotedField(text) : csvField(text));
    }
    lines_.append(fields.join(QLatin1Char(',')));
}

QString CsvWriter::toString() const {
    return lines_.join(rowSeparator_);
}
