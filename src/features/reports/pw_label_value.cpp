/*
 * Stacks a label over its value in a block of fixed width, with an empty flexible column taking
 * the rest of the row.
 */
#include "features/reports/pw_label_value.h"

namespace {
constexpr double kBlockWidth = 150;
}

PdfContent pwLabelValue(const QString& label, const QString& value) {
    PdfContent block;
    block.text(label, PdfTextStyle{}.withSize(12).withColor(QColor(0x9E, 0x9E, 0x9E)));
    block.text(value, PdfTextStyle{}.withSize(14).withBold());
    PdfContent row;
    row.row({PdfContent::fixed(std::move(block), kBlockWidth), PdfContent::flexible(PdfContent())}, 0);
    return row;
}
