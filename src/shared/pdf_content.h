#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QTextCursor;
class QTextDocument;

enum class PdfAlign { left, center, right };

// The look of one run of text; sizes are in points.
struct PdfTextStyle {
    double size = 12;
    bool bold = false;
    bool italic = false;
    QColor color = QColor(0, 0, 0);
    PdfAlign align = PdfAlign::left;

    PdfTextStyle withSize(double points) const;
    PdfTextStyle withBold(bool value = true) const;
    PdfTextStyle withColor(QColor value) const;
    PdfTextStyle withAlign(PdfAlign value) const;
};

struct PdfTableColumn {
    QString header;
    double flex = 1;
    PdfAlign align = PdfAlign::left;
};

class PdfContent;

// A table with a header row repeated on every page it runs over; emphasized rows (totals) print in bold.
struct PdfTable {
    QList<PdfTableColumn> columns;
    QList<QStringList> rows;
    QList<int> emphasizedRows;
    // Single cells of the text rows printed in bold, as (row, column).
    QList<QPair<int, int>> boldCells;
    double textSize = 10;
    // The grid: every outer and inner line in this colour and width (0: no lines), this much space around
    // each cell's text, and the header row on its own background (or no header row at all).
    QColor borderColor = QColor(224, 224, 224);
    double borderWidth = 0.75;
    double cellPadding = 4;
    bool showHeader = true;
    QColor headerBackground = QColor(245, 245, 245);
    // A closing total row: the last row on this background, its first cell in bold and the others plain.
    std::optional<QColor> totalRowBackground;
    // Space left and right of each cell's text where it differs from the cell padding above and below.
    std::optional<double> horizontalCellPadding;
    // Rows after the text rows whose cells hold content of their own (several lines, styles of their own).
    QList<QList<std::shared_ptr<const PdfContent>>> contentRows;
};

// The light-ruled table of guest documents and receipts: #EEEEEE rules, 8 pt beside and 4 pt above and below
// each cell's text, 12 pt text, and a bold header row on white when asked for.
PdfTable ruledGuestTable(QList<PdfTableColumn> columns, bool showHeader);

// One column of a row of content blocks: a fixed width in points, or a share of the width left.
struct PdfColumn {
    std::shared_ptr<const PdfContent> content;
    double width = 0;  // points; 0: flexible
    double flex = 1;
};

// The content of a printable document, built by features from the records they hold, top to bottom.
class PdfContent {
public:
    struct Text {
        QString text;
        PdfTextStyle style;
        QString href;
    };
    struct Spacer {
        double height;
    };
    struct Divider {
        QColor color;
        bool dashed = false;
    };
    struct KeyValues {
        QList<QPair<QString, QString>> pairs;
        PdfTextStyle style;
    };
    struct Row {
        QList<PdfColumn> columns;
        double spacing;
        bool centerVertically;
        // Moved whole to the next page when a page break would cut it and it fits on one page.
        bool keepTogether = false;
    };
    struct Image {
        QImage image;
        QSizeF box;  // points; the image is scaled to fit and centred
        PdfAlign align;
    };
    struct PageBreak {};
    using Block = std::variant<Text, Spacer, Divider, KeyValues, PdfTable, Row, Image, PageBreak>;

    // Line breaks inside the text stay line breaks.
    PdfContent& text(const QString& text, const PdfTextStyle& style = {});
    PdfContent& heading(const QString& text);
    // A text that is a link to the address.
    PdfContent& link(const QString& text, const QString& href, const PdfTextStyle& style = {});
    PdfContent& spacer(double points);
    PdfContent& divider(QColor color = QColor(224, 224, 224));
    // A dashed rule, as receipt printers draw them.
    PdfContent& dashedDivider(QColor color = QColor(0, 0, 0));
    // Label and value pairs, labels in a narrow column, values in bold.
    PdfContent& keyValues(const QList<QPair<QString, QString>>& pairs, const PdfTextStyle& style = {});
    PdfContent& table(const PdfTable& table);
    PdfContent& row(const QList<PdfColumn>& columns, double spacing = 16, bool centerVertically = false);
    // The content as one piece that a page break does not cut (a heading with the start of what it heads).
    PdfContent& keepTogether(const PdfContent& piece);
    PdfContent& image(const QImage& image, QSizeF box, PdfAlign align = PdfAlign::left);
    PdfContent& pageBreak();
    PdfContent& append(const PdfContent& other);

    bool isEmpty() const { return blocks_.empty(); }
    const std::vector<Block>& blocks() const { return blocks_; }

    static PdfColumn fixed(PdfContent content, double width);
    static PdfColumn flexible(PdfContent content, double flex = 1);

private:
    std::vector<Block> blocks_;
};

// The faces every document is set in: the main family and the fallbacks for characters it lacks.
struct PdfFonts {
    QString family;
    QStringList fallbacks;

    QStringList families() const { return QStringList{family} + fallbacks; }
};

// Writes the content at the cursor. scale converts points into the document's layout units.
void writePdfContent(QTextCursor& cursor, const PdfContent& content, const PdfFonts& fonts, double scale);

// Once the document has its page size: moves each piece kept together that a page break would cut to the
// top of the next page, from the first page on.
void keepPiecesTogether(QTextDocument& document);
