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

// What a column of an export holds. Spreadsheets read a cell that starts with "=", "+", "-", "@", a tab or a
// carriage return as a formula, and some trim the blanks before it first: a free-text cell gets a leading "'"
// when it starts so, or when its first visible character after blanks, tabs and line breaks is one of these.
// Free text is every cell that the client's own number or date formatting did not produce: names, notes,
// labels from the settings, document numbers built from an editable prefix, codes the backend sends. Values
// (amounts, counts, dates) are written as they are; an amount may be negative. A phone number ("+49 301234")
// is left as it is when it holds only "+", digits and blanks, the one shape a spreadsheet cannot run; any
// other text in such a column is guarded as free text.
enum class CsvColumn { value, freeText, phoneNumber };

// A cell as CSV text (RFC 4180): a text holding a comma, a double quote, a carriage return or a line feed is
// wrapped in double quotes with its quotes doubled; any other text stays as it is.
QString csvField(const QString& text);

// A cell wrapped in double quotes whatever it holds, its quotes doubled.
QString csvQuotedField(const QString& text);

// A free-text cell's text as written: with a leading "'" when a spreadsheet would read it as a formula.
QString csvFreeText(const QString& text);

// The one writer of every CSV file the client produces. Cells are joined with ",", rows with a line feed,
// with no line break after the last row; the caller's header row and column order are kept as given. Each
// export names the kind of its columns by position (columns beyond the list hold free text); the header row
// is written as given.
class CsvWriter {
public:
    explicit CsvWriter(QList<CsvColumn> columns = {}, QString rowSeparator = QStringLiteral("\n"))
        : columns_(std::move(columns)), rowSeparator_(std::move(rowSeparator)) {}

    CsvWriter& addHeader(const QList<CsvCell>& cells);
    CsvWriter& addRow(const QList<CsvCell>& cells);
    QString toString() const;

private:
    void append(const QList<CsvCell>& cells, bool header);

    QList<CsvColumn> columns_;
    QString rowSeparator_;
    QStringList lines_;
};
