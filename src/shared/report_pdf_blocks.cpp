/*
 * Builds the shared pieces of printed reports as values that the caller places in its own content.
 * Figures come from pwLabelValue as fixed-width columns, and pwLabelValueLine packs them into
 * rows. Tables start from reportTable, take the caller's rows and are closed by addReportTotalRow.
 */
#include "shared/report_pdf_blocks.h"

#include "shared/printable_document.h"

namespace {

constexpr double labelValueWidth = 150;

}  // namespace

PdfColumn pwLabelValue(const QString& label, const QString& value) {
    PdfContent block;
    block.text(label, PdfTextStyle{}.withSize(12).withColor(QColor(0x9E, 0x9E, 0x9E)));
    block.text(value, PdfTextStyle{}.withSize(14).withBold());
    return PdfContent::fixed(block, labelValueWidth);
}

PdfContent pwLabelValueLine(const QList<PdfColumn>& blocks, double lineSpacing) {
    PdfContent lines;
    QList<PdfColumn> line;
    double used = 0;
    // Moves the collected figures into a row of their own and empties the line. The spacer goes
    // only between rows, so the block has no gap above its first row. The width counter is reset
    // by the caller, not here.
    const auto flush = [&lines, &line, lineSpacing] {
        if (line.isEmpty()) {
            return;
        }
        if (!lines.isEmpty()) {
            lines.spacer(lineSpacing);
        }
        // A flexible empty column takes the rest of the width, so the figures keep theirs.
        QList<PdfColumn> columns = line;
        columns.append(PdfContent::flexible(PdfContent()));
        lines.row(columns, 0, true);
        line.clear();
    };
    for (const PdfColumn& block : blocks) {
        // A column without a positive width of its own is counted as 150 points.
        const double width = block.width > 0 ? block.width : labelValueWidth;
        // The text area is 595.28 - 113.38 = 481.9 points wide, so three figures (450) share a row
        // and a fourth (600) starts the next. A figure wider than the area still gets a row,
        // because an empty line is never flushed.
        if (!line.isEmpty() && used + width > printableBodyWidth) {
            flush();
            used = 0;
        }
        line.append(block);
        used += width;
    }
    // The last row has no following figure to push it out.
    flush();
    return lines;
}

PdfTable reportTable(const QList<PdfTableColumn>& columns, double textSize) {
    PdfTable table;
    table.columns = columns;
    table.textSize = textSize;
    table.borderColor = QColor(0xE0, 0xE0, 0xE0);
    table.borderWidth = 0.5;
    table.cellPadding = 4;
    table.headerBackground = QColor(0xEE, 0xEE, 0xEE);
    return table;
}

// "Total" fills the first cell, so the totals start at the second column. Call this after the data
// rows are in, since it appends at the end.
void addReportTotalRow(PdfTable& table, const QStringList& totals) {
    table.rows.append(QStringList{QStringLiteral("Total")} + totals);
    table.totalRowBackground = QColor(0xF5, 0xF5, 0xF5);
}

PdfContent reportSeparator() {
    PdfContent separator;
    separator.spacer(16).divider(QColor(0xEE, 0xEE, 0xEE)).spacer(16);
    return separator;
}
