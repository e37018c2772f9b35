#pragma once

#include <QList>
#include <QString>

// One cell of a CSV row. Cells whose export always wraps them in double quotes set alwaysQuoted; any other
// cell is quoted only when it has to be.
struct CsvCell {
    QString text;
    bool alwaysQuoted = false;

    CsvCell() = default;
    CsvCell(QString value) : text(std::move(value)) {}  // NOLINT: plain texts are the common case
    CsvCell(const char* value) : text(QString::fromUtf8(value)) {}

    static CsvCell quoted(QString value) {
        CsvCell cell(std::move(value));
        cell.alwaysQuoted = true;
        return cell;
    }
};

// A cell as CSV text (RFC 4180): a text holding a comma, a double quote, a carriage return or a line feed is
// wrapped in double quotes with its quotes doubled; any other text stays as it is.
QString csvField(const QString& text);

// A cell wrapped in double quotes whatever it holds, its quotes doubled.
QString csvQuotedField(const QString& text);

// The one writer of every CSV file the client produces. Cells are joined with ",", rows with a line feed,
// with no line break after the last row; the caller's header row and column order are kept as given.
class CsvWriter {
public:
    explicit CsvWriter(QString rowSeparator = QStringLiteral("\n"))
        : rowSeparator_(std::move(rowSeparator)) {}

    CsvWriter& addRow(const QList<CsvCell>& cells);
    QString toString() const;

private:
    QString rowSeparator_;
    QStringList lines_;
};
