/*
 * Collects the content of a PDF as a list of blocks and writes it into a QTextDocument. The
 * builder methods only append to blocks_ and return the object for chaining; nothing is laid out
 * until writePdfContent() hands the list to a FlowWriter. The writer turns text, spacers and
 * images into text blocks, and tables, rows, key-value lists and dividers into QTextTables.
 * keepPiecesTogether() comes last, because it needs the finished document and its page size to see
 * which marked pieces cross a page end.
 */
#include "shared/pdf_content.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <optional>

// The with methods change a copy and return it, so one style can serve as the base for several
// variants.
PdfTextStyle PdfTextStyle::withSize(double points) const {
    PdfTextStyle style = *this;
    style.size = points;
    return style;
}

PdfTextStyle PdfTextStyle::withBold(bool value) const {
    PdfTextStyle style = *this;
    style.bold = value;
    return style;
}

PdfTextStyle PdfTextStyle::withColor(QColor value) const {
    PdfTextStyle style = *this;
    style.color = value;
    return style;
}

PdfTextStyle PdfTextStyle::withAlign(PdfAlign value) const {
    PdfTextStyle style = *this;
    style.align = value;
    return style;
}

PdfContent& PdfContent::text(const QString& text, const PdfTextStyle& style) {
    // The empty href marks plain text; link() stores the same block type with a target.
    blocks_.push_back(Text{text, style, {}});
    return *this;
}

PdfContent& PdfContent::heading(const QString& text) {
    return this->text(text, PdfTextStyle{}.withSize(14).withBold());
}

PdfContent& PdfContent::link(const QString& text, const QString& href, const PdfTextStyle& style) {
    blocks_.push_back(Text{text, style, href});
    return *this;
}

PdfContent& PdfContent::spacer(double points) {
    blocks_.push_back(Spacer{points});
    return *this;
}

PdfContent& PdfContent::divider(QColor color) {
    blocks_.push_back(Divider{color});
    return *this;
}

PdfContent& PdfContent::dashedDivider(QColor color) {
    blocks_.push_back(Divider{color, true});
    return *this;
}

PdfContent& PdfContent::keyValues(const QList<QPair<QString, QString>>& pairs, const PdfTextStyle& style) {
    blocks_.push_back(KeyValues{pairs, style});
    return *this;
}

PdfContent& PdfContent::table(const PdfTable& table) {
    blocks_.push_back(table);
    return *this;
}

PdfContent& PdfContent::row(const QList<PdfColumn>& columns, double spacing, bool centerVertically) {
    blocks_.push_back(Row{columns, spacing, centerVertically, false});
    return *this;
}

// Wraps a copy of the piece in a one-column row with the keepTogether flag set. The row becomes a
// one-cell table, which gives keepPiecesTogether() a single frame to measure and move.
PdfContent& PdfContent::keepTogether(const PdfContent& piece) {
    blocks_.push_back(Row{{flexible(piece)}, 0, false, true});
    return *this;
}

PdfContent& PdfContent::image(const QImage& image, QSizeF box, PdfAlign align) {
    blocks_.push_back(Image{image, box, align});
    return *this;
}

PdfContent& PdfContent::pageBreak() {
    blocks_.push_back(PageBreak{});
    return *this;
}

PdfContent& PdfContent::append(const PdfContent& other) {
    blocks_.insert(blocks_.end(), other.blocks_.begin(), other.blocks_.end());
    return *this;
}

// A fixed column has flex 0 and a flexible one width 0; the row writer tells them apart by width >
// 0. Copies of a column share its content through the pointer.
PdfColumn PdfContent::fixed(PdfContent content, double width) {
    return PdfColumn{std::make_shared<const PdfContent>(std::move(content)), width, 0};
}

PdfColumn PdfContent::flexible(PdfContent content, double flex) {
    return PdfColumn{std::make_shared<const PdfContent>(std::move(content)), 0, flex};
}

namespace {

// Marks the table of a piece kept together (see keepPiecesTogether).
constexpr int keepTogetherProperty = QTextFormat::UserProperty + 1;

Qt::Alignment alignmentOf(PdfAlign align) {
    switch (align) {
        case PdfAlign::center:
            return Qt::AlignHCenter;
        case PdfAlign::right:
            // AlignAbsolute keeps left and right as they are; without it Qt swaps them in
            // right-to-left text.
            return Qt::AlignRight | Qt::AlignAbsolute;
        case PdfAlign::left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// Writes blocks into one text flow (the document or a table cell). The flow starts with one empty block,
// which the first block written takes over; a block left empty after a table is flattened so it adds no
// height.
class FlowWriter {
public:
    // Works on its own copy of the cursor, which the caller reads back through cursor(). fonts is
    // kept by reference and must outlive the writer.
    FlowWriter(QTextCursor cursor, const PdfFonts& fonts, double scale)
        : cursor_(std::move(cursor)), fonts_(fonts), scale_(scale) {}

    void write(const PdfContent& content) {
        for (const PdfContent::Block& block : content.blocks()) {
            // The type of each block picks the add() overload, so a new block type needs an
            // overload of its own.
            std::visit([this](const auto& item) { add(item); }, block);
        }
        // Content that ends with a table leaves an empty block behind it, which would show as a
        // blank line. Empty content never sets afterFrame_, so its block keeps its format.
        if (fresh_ && afterFrame_) {
            flattenCurrentBlock();
        }
    }

    QTextCursor cursor() const { return cursor_; }

private:
    QTextCharFormat charFormat(const PdfTextStyle& style) const {
        QTextCharFormat format;
        format.setFontFamilies(fonts_.families());
        format.setFontPointSize(style.size);
        format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(style.italic);
        format.setForeground(style.color);
        return format;
    }

    // Text, spacers and images enter the flow here. A waiting page break is put on the new block,
    // and a fresh flow reuses the empty block it has instead of adding one.
    void startBlock(QTextBlockFormat blockFormat, const QTextCharFormat& format) {
        if (pageBreakPending_) {
            blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            pageBreakPending_ = false;
        }
        if (fresh_) {
            cursor_.setBlockFormat(blockFormat);
            cursor_.setBlockCharFormat(format);
            fresh_ = false;
        } else {
            cursor_.insertBlock(blockFormat, format);
        }
    }

    void flattenCurrentBlock() {
        QTextBlockFormat flat;
        flat.setLineHeight(0, QTextBlockFormat::FixedHeight);
        cursor_.setBlockFormat(flat);
        QTextCharFormat tiny;
        tiny.setFontPointSize(1);
        cursor_.setBlockCharFormat(tiny);
    }

    QTextTable* insertTable(int rows, int columns, QTextTableFormat format) {
        if (fresh_) {
            // The table is placed after the empty block and doesn't take it over, so that block
            // would otherwise add a line of height above the table.
            flattenCurrentBlock();
        }
        if (pageBreakPending_) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            pageBreakPending_ = false;
        }
        // Leaves the cursor inside the first cell; each caller fills the cells and then calls
        // leaveTable() to get out.
        QTextTable* table = cursor_.insertTable(rows, columns, format);
        return table;
    }

    void leaveTable(QTextTable* table) {
        // The last position in the table is in its final cell, so the next block is the one behind
        // the table. It is empty and counts as fresh for whatever is written next.
        cursor_ = table->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        fresh_ = true;
        afterFrame_ = true;
    }

    // A cell's format is kept on the character that opens the cell, which the cell's first block shares: it
    // is set after the content, or writing the first block would wipe it.
    void writeCell(QTextTable* table, int row, int column, const PdfContent& content,
                   const std::optional<QTextTableCellFormat>& cellFormat = std::nullopt) {
        // The nested writer starts with its own flags, so the first text takes over the cell's
        // opening block, and a page break in the cell's content stays within that cell.
        FlowWriter inner(table->cellAt(row, column).firstCursorPosition(), fonts_, scale_);
        inner.write(content);
        if (cellFormat) {
            table->cellAt(row, column).setFormat(*cellFormat);
        }
    }

    void add(const PdfContent::Text& text) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(alignmentOf(text.style.align));
        QTextCharFormat format = charFormat(text.style);
        if (!text.href.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(text.href);
        }
        startBlock(blockFormat, format);
        QString flowing = text.text;
        // insertText would start a new block at each '\n'; a line separator keeps the lines in one
        // block with one format.
        flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
        cursor_.insertText(flowing, format);
        afterFrame_ = false;
    }

    void add(const PdfContent::Spacer& spacer) {
        if (fresh_ && afterFrame_) {
            // The block right after a table keeps no fixed line height of its own: it is flattened and the
            // space goes into a block of its own.
            flattenCurrentBlock();
            fresh_ = false;
        }
        QTextBlockFormat blockFormat;
        blockFormat.setLineHeight(spacer.height * scale_, QTextBlockFormat::FixedHeight);
        QTextCharFormat format;
        format.setFontPointSize(1);
        startBlock(blockFormat, format);
        afterFrame_ = false;
    }

    // Draws the line as the bottom border of a full-width, one-cell table whose only block is
    // flattened. The margins above and below are 6 times the scale.
    void add(const PdfContent::Divider& divider) {
        QTextTableFormat format = plainFormat();
        format.setTopMargin(6 * scale_);
        format.setBottomMargin(6 * scale_);
        QTextTable* table = insertTable(1, 1, format);
        QTextTableCellFormat cellFormat;
        cellFormat.setBottomBorder(1 * scale_);
        cellFormat.setBottomBorderStyle(divider.dashed ? QTextFrameFormat::BorderStyle_Dashed
                                                       : QTextFrameFormat::BorderStyle_Solid);
        cellFormat.setBottomBorderBrush(divider.color);
        QTextCursor inside = table->cellAt(0, 0).firstCursorPosition();
        QTextBlockFormat flat;
        flat.setLineHeight(0, QTextBlockFormat::FixedHeight);
        inside.setBlockFormat(flat);
        // The cell's format is shared with its first block, so the tiny font goes in here, and the
        // format is set last.
        cellFormat.setFontPointSize(1);
        table->cellAt(0, 0).setFormat(cellFormat);
        leaveTable(table);
    }

    QTextTableFormat gridFormat(const PdfTable& table) const {
        // Without lines the table still needs a border for the layout (see plainFormat): an invisible one.
        QTextTableFormat format = plainFormat();
        if (table.borderWidth > 0) {
            format.setBorder(table.borderWidth * scale_);
            format.setBorderBrush(table.borderColor);
        }
        format.setCellPadding(table.cellPadding * scale_);
        format.setTopMargin(4 * scale_);
        format.setBottomMargin(4 * scale_);
        // Flex values become shares of the full width: 1 and 3 give 25 and 75 percent. Where they
        // add up to 0, each column gets 0 percent and nothing is divided by zero.
        double total = 0;
        for (const PdfTableColumn& column : table.columns) {
            total += column.flex;
        }
        QList<QTextLength> widths;
        for (const PdfTableColumn& column : table.columns) {
            widths.append(
                QTextLength(QTextLength::PercentageLength, total > 0 ? 100.0 * column.flex / total : 0));
        }
        format.setColumnWidthConstraints(widths);
        return format;
    }

    // Amounts are right-aligned; one never breaks at its decimal point.
    static void keepOnOneLine(const QTextTableCell& cell) {
        QTextCursor cursor = cell.firstCursorPosition();
        // Starts from the present block format, because setBlockFormat replaces it and the
        // alignment would be lost.
        QTextBlockFormat format = cursor.blockFormat();
        format.setNonBreakableLines(true);
        cursor.setBlockFormat(format);
    }

    // None when the table's own padding serves.
    std::optional<QTextTableCellFormat> cellFormatOf(const PdfTable& table) const {
        if (!table.horizontalCellPadding) {
            return std::nullopt;
        }
        QTextTableCellFormat cell;
        // Top and bottom keep the table's padding and only the sides differ: with 4 and 8, a cell
        // gets 4 above and below and 8 left and right.
        cell.setTopPadding(table.cellPadding * scale_);
        cell.setBottomPadding(table.cellPadding * scale_);
        cell.setLeftPadding(*table.horizontalCellPadding * scale_);
        cell.setRightPadding(*table.horizontalCellPadding * scale_);
        return cell;
    }

    void add(const PdfTable& table) {
        QTextTableFormat format = gridFormat(table);
        const int headerRows = table.showHeader ? 1 : 0;
        format.setHeaderRowCount(headerRows);
        const int bodyRows = int(table.rows.size() + table.contentRows.size());
        // Returns before touching the flow, so a waiting page break passes on to the next block.
        if (bodyRows == 0 && headerRows == 0) {
            return;
        }
        QTextTable* grid = insertTable(bodyRows + headerRows, int(table.columns.size()), format);
        const PdfTextStyle base = PdfTextStyle{}.withSize(table.textSize);
        // Index of the last text row, 4 for 5 rows. Without a total background it is -1, which no
        // row matches. contentRows come after it and are never the total.
        const qsizetype totalRow = table.totalRowBackground ? table.rows.size() - 1 : -1;
        const std::optional<QTextTableCellFormat> plainCell = cellFormatOf(table);
        for (int column = 0; column < table.columns.size(); ++column) {
            const PdfTableColumn& spec = table.columns.at(column);
            if (headerRows > 0) {
                QTextTableCellFormat headerCell = plainCell.value_or(QTextTableCellFormat());
                headerCell.setBackground(table.headerBackground);
                writeCell(grid, 0, column,
                          PdfContent().text(spec.header, base.withBold().withAlign(spec.align)), headerCell);
            }
            for (int row = 0; row < table.rows.size(); ++row) {
                const bool isTotal = row == totalRow;
                // Row numbers here leave out the header. The total row is bold in its first column
                // only, unless emphasizedRows or boldCells adds more.
                const bool bold = table.emphasizedRows.contains(row) || (isTotal && column == 0) ||
                                  table.boldCells.contains(QPair<int, int>(row, column));
                std::optional<QTextTableCellFormat> cellFormat = plainCell;
                if (isTotal) {
                    cellFormat = plainCell.value_or(QTextTableCellFormat());
                    cellFormat->setBackground(*table.totalRowBackground);
                }
                // value(column) gives an empty text when a row has fewer entries than there are
                // columns.
                writeCell(grid, row + headerRows, column,
                          PdfContent().text(table.rows.at(row).value(column),
                                            base.withBold(bold).withAlign(spec.align)),
                          cellFormat);
                // Has to follow writeCell, which sets the block format anew.
                if (spec.align == PdfAlign::right) {
                    keepOnOneLine(grid->cellAt(row + headerRows, column));
                }
            }
            for (int row = 0; row < table.contentRows.size(); ++row) {
                const auto& cells = table.contentRows.at(row);
                // A short row or a null entry leaves the cell empty. These cells bring their own
                // alignment; spec.align is used for headers and text rows only.
                const std::shared_ptr<const PdfContent> content =
                    column < cells.size() ? cells.at(column) : nullptr;
                writeCell(grid, headerRows + int(table.rows.size()) + row, column,
                          content ? *content : PdfContent(), plainCell);
            }
        }
        leaveTable(grid);
    }

    // The layout draws cell borders and centres cells only in tables that have a border, so plain tables get
    // a hairline one that is invisible.
    QTextTableFormat plainFormat() const {
        QTextTableFormat format;
        format.setBorderCollapse(true);
        format.setBorder(0.75 * scale_);
        format.setBorderBrush(QColor(Qt::transparent));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellPadding(0);
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        return format;
    }

    void add(const PdfContent::KeyValues& keyValues) {
        QTextTableFormat format = plainFormat();
        // The key keeps the given style in 35 percent of the width, and the value gets the bold
        // variant in the other 65.
        format.setColumnWidthConstraints(
            {QTextLength(QTextLength::PercentageLength, 35), QTextLength(QTextLength::PercentageLength, 65)});
        QTextTable* table = insertTable(int(keyValues.pairs.size()), 2, format);
        for (int row = 0; row < keyValues.pairs.size(); ++row) {
            writeCell(table, row, 0, PdfContent().text(keyValues.pairs.at(row).first, keyValues.style));
            writeCell(table, row, 1,
                      PdfContent().text(keyValues.pairs.at(row).second, keyValues.style.withBold()));
        }
        leaveTable(table);
    }

    void add(const PdfContent::Row& row) {
        const qsizetype count = row.columns.size();
        if (count == 0) {
            return;
        }
        bool anyFixed = false;
        double totalFlex = 0;
        for (const PdfColumn& column : row.columns) {
            anyFixed = anyFixed || column.width > 0;
            totalFlex += column.width > 0 ? 0 : column.flex;
        }
        QList<QTextLength> widths;
        for (qsizetype i = 0; i < count; ++i) {
            const PdfColumn& column = row.columns.at(i);
            // The gap between two columns is a table column of its own: three columns make five,
            // with the content in 0, 2 and 4.
            if (i > 0) {
                widths.append(QTextLength(QTextLength::FixedLength, row.spacing * scale_));
            }
            if (column.width > 0) {
                widths.append(QTextLength(QTextLength::FixedLength, column.width * scale_));
            } else if (anyFixed || totalFlex <= 0) {
                // Beside a fixed column the flexible ones get a variable length and their flex
                // values aren't used, so 1 and 3 don't mean one to three there.
                widths.append(QTextLength(QTextLength::VariableLength, 0));
            } else {
                // Without fixed columns, flex 1 and 3 become 25 and 75 percent.
                widths.append(QTextLength(QTextLength::PercentageLength, 100.0 * column.flex / totalFlex));
            }
        }
        QTextTableFormat format = plainFormat();
        format.setColumnWidthConstraints(widths);
        if (row.keepTogether) {
            // The marker stays in the document as part of the table's format, where
            // keepPiecesTogether() looks for it.
            format.setProperty(keepTogetherProperty, true);
        }
        QTextTable* table = insertTable(1, int(widths.size()), format);
        for (qsizetype i = 0; i < count; ++i) {
            const int cellColumn = int(i * 2);
            std::optional<QTextTableCellFormat> cellFormat;
            if (row.centerVertically) {
                cellFormat.emplace();
                cellFormat->setVerticalAlignment(QTextCharFormat::AlignMiddle);
            }
            writeCell(table, 0, cellColumn, *row.columns.at(i).content, cellFormat);
        }
        leaveTable(table);
    }

    void add(const PdfContent::Image& image) {
        if (image.image.isNull()) {
            return;
        }
        // Fits the image in the box without distortion: 400 by 200 in a box of 100 by 100 becomes
        // 100 by 50. Smaller images are enlarged to the box as well.
        QSizeF size = QSizeF(image.image.size()).scaled(image.box, Qt::KeepAspectRatio);
        // Each image gets a name of its own, since a resource added under a used name would
        // replace the earlier image. The count is static so that nested cell writers continue the
        // same series.
        const QUrl name(QStringLiteral("pdf-image://%1").arg(++imageCount()));
        cursor_.document()->addResource(QTextDocument::ImageResource, name, image.image);
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(size.width() * scale_);
        format.setHeight(size.height() * scale_);
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(alignmentOf(image.align));
        startBlock(blockFormat, QTextCharFormat());
        cursor_.insertImage(format);
        afterFrame_ = false;
    }

    // Only noted here and applied by the next block or table. Several in a row count as one, and
    // one with nothing after it has no effect.
    void add(const PdfContent::PageBreak&) { pageBreakPending_ = true; }

    static int& imageCount() {
        static int count = 0;
        return count;
    }

    QTextCursor cursor_;
    const PdfFonts& fonts_;
    // Multiplies lengths such as margins, widths and heights; font sizes stay in points.
    double scale_;
    // True while the current block is empty and can be taken over by the next one written.
    bool fresh_ = true;
    // Tells a fresh block behind a table from the first block of the flow; only the former is
    // flattened when nothing more follows.
    bool afterFrame_ = false;
    bool pageBreakPending_ = false;
};

}  // namespace

// Call it once the content is written and the page size is set. Only tables directly in the
// document's root frame are checked, so a piece kept together inside a table cell isn't moved.
void keepPiecesTogether(QTextDocument& document) {
    const double pageHeight = document.pageSize().height();
    // Without a page height there are no page ends to cross.
    if (pageHeight <= 0) {
        return;
    }
    // In document order: each move shifts what follows, which the next query lays out again.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || !table->format().boolProperty(keepTogetherProperty)) {
            continue;
        }
        const QRectF box = document.documentLayout()->frameBoundingRect(table);
        // With pages 800 high, a piece from 700 to 900 starts on the page that ends at (0 + 1) *
        // 800 = 800, so it moves to the next page. A piece taller than a page stays, as it would
        // be split anyway.
        const double pageBottom = (std::floor(box.top() / pageHeight) + 1) * pageHeight;
        if (box.bottom() > pageBottom && box.height() <= pageHeight) {
            // Changes a copy of the present format, so the marker and the column widths survive.
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        }
    }
}

// cursor should stand in an empty block, as a new writer takes over the current one and replaces
// its format. It comes back at the end of the written content; after a closing table that is the
// flattened block behind it.
void writePdfContent(QTextCursor& cursor, const PdfContent& content, const PdfFonts& fonts, double scale) {
    FlowWriter writer(cursor, fonts, scale);
    writer.write(content);
    cursor = writer.cursor();
}

// Gives a table with a white header, light grey lines and 12 point text; the rows are left to the
// caller. Setting horizontalCellPadding makes cellFormatOf() give each cell its own padding.
PdfTable ruledGuestTable(QList<PdfTableColumn> columns, bool showHeader) {
    PdfTable table;
    table.columns = std::move(columns);
    table.showHeader = showHeader;
    table.headerBackground = QColor(255, 255, 255);
    table.textSize = 12;
    table.borderColor = QColor(0xEE, 0xEE, 0xEE);
    table.cellPadding = 4;
    table.horizontalCellPadding = 8;
    return table;
}
