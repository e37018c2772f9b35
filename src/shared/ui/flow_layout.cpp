/*
 * Places items in rows from left to right and starts a new row when the next item would cross the
 * right edge. One routine does both measuring and placing, so the height reported for a width
 * matches the geometry later applied for it. It gathers a row first and sets its geometry when the
 * row is complete, as alignment needs the row's full width and height.
 */
#include "shared/ui/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items but not the widgets inside them, which belong to their parent widget.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

// Gives null for an index out of range, which is how Qt's loops over a layout find its end.
QLayoutItem* FlowLayout::itemAt(int index) const {
    return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

// Room for the widest and the tallest single item plus margins, so the layout can shrink to one
// item per row; the real height comes from heightForWidth.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    QList<std::pair<QLayoutItem*, QRect>> line;
    const auto placeLine = [&] {
        // Both right edges are inclusive, so they cancel out: in an area 100 wide, a row ending at
        // 79 leaves 99 - 79 = 20, a shift of 20 at the end or 10 when centred.
        const int room = line.isEmpty() ? 0 : area.right() - line.last().second.right();
        const int shift = end_ ? room : centered_ ? room / 2 : 0;
        if (apply) {
            for (const auto& [item, geometry] : line) {
                // A centred line also centres its items on the line's middle, so that a short item sits
                // level with a taller neighbour.
                const int drop = centered_ || middle_ ? (lineHeight - geometry.height()) / 2 : 0;
                item->setGeometry(geometry.translated(std::max(0, shift), drop));
            }
        }
        line.clear();
    };
    for (QLayoutItem* item : items_) {
        // A hidden widget takes neither room nor spacing.
        if (item->widget() && item->widget()->isHidden()) {
            continue;
        }
        QSize hint = item->sizeHint();
        // An item that can wrap its text (a word-wrapped label) and is wider than a whole line takes the
        // line's width and grows downwards, instead of reaching past the line's end.
        if (hint.width() > area.width() && area.width() > 0 && item->hasHeightForWidth()) {
            hint = QSize(area.width(), item->heightForWidth(area.width()));
        }
        // QRect::right() is x + width - 1, hence the + 1: in a width of 100, an item of 40 at x =
        // 60 still fits. The first item of a row is never wrapped, so an oversized one leaves no
        // empty row before it.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            placeLine();
            x = area.x();
            y += lineHeight + verticalSpacing_;
            lineHeight = 0;
        }
        line.append({item, QRect(QPoint(x, y), hint)});
        x += hint.width() + horizontalSpacing_;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // The last row has no following item to trigger its placing.
    placeLine();
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
