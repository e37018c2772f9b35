/*
 * Arranges cards in a grid by hand. columnsFor settles how many fit a width, rowHeights measures
 * each row at the resulting cell width, and both heightForWidth and place build on that, so the
 * announced height and the placed cards agree. A resize, a new column count or a layout request
 * from a card places them anew. Cards are held by guarded pointers, and one that was deleted
 * leaves its cell empty.
 */
#include "shared/ui/card_rows.h"

#include "core/utilities.h"

#include <QEvent>

#include <algorithm>

CardRows::CardRows(const QList<QWidget*>& cards, int columns, int columnSpacing, int rowSpacing,
                   QWidget* parent)
    : QWidget(parent),
      columns_(std::max(1, columns)),
      columnSpacing_(columnSpacing),
      rowSpacing_(rowSpacing) {
    for (QWidget* card : cards) {
        card->setParent(this);
        cards_.append(card);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardRows::setColumns(int columns) {
    columns_ = std::max(1, columns);
    updateGeometry();
    place();
}

// The widest minimum among the cards, as all cells share one width. An explicit minimum size
// raises a card's own hint; with no cards the result is 0.
int CardRows::cardMinimum() const {
    int least = 0;
    for (const QPointer<QWidget>& card : cards_) {
        if (card) {
            least = std::max(least, card->minimumSizeHint().expandedTo(card->minimumSize()).width());
        }
    }
    return least;
}

int CardRows::columnsFor(int width) const {
    return columnsThatFit(columns_, width, columnSpacing_, cardMinimum());
}

QList<int> CardRows::rowHeights(int width, int* cellWidth) const {
    const int columns = columnsFor(width);
    // At width 620 with three columns and a spacing of 10, two gaps leave 600, so a cell is 200
    // wide. The floor of 1 covers a width smaller than the gaps alone.
    const int cell = std::max(1, (width - (columns - 1) * columnSpacing_) / columns);
    if (cellWidth) {
        *cellWidth = cell;
    }
    QList<int> heights;
    for (qsizetype first = 0; first < cards_.size(); first += columns) {
        int height = 0;
        for (qsizetype index = first; index < std::min<qsizetype>(first + columns, cards_.size()); ++index) {
            const QWidget* card = cards_.at(index);
            // A deleted card adds no height but still counts as a cell, so the cards after it stay
            // where they are.
            if (!card) {
                continue;
            }
            const int wanted =
                card->hasHeightForWidth() ? card->heightForWidth(cell) : card->sizeHint().height();
            height = std::max({height, wanted, card->minimumSizeHint().height(), card->minimumHeight()});
        }
        heights.append(height);
    }
    return heights;
}

int CardRows::heightForWidth(int width) const {
    const QList<int> heights = rowHeights(width);
    int total = 0;
    for (int height : heights) {
        total += height;
    }
    // Gaps lie only between rows: heights of 100, 80 and 80 with a spacing of 8 give 260 + 16 =
    // 276. Without cards there are no rows and the result is 0.
    return total + std::max<qsizetype>(0, heights.size() - 1) * rowSpacing_;
}

QSize CardRows::sizeHint() const {
    int cardWidth = 0;
    for (const QPointer<QWidget>& card : cards_) {
        if (card) {
            cardWidth = std::max(cardWidth, card->sizeHint().width());
        }
    }
    // The preferred width takes the full requested column count, each column as wide as the widest
    // card's hint.
    const int width = columns_ * cardWidth + (columns_ - 1) * columnSpacing_;
    return {width, heightForWidth(width)};
}

QSize CardRows::minimumSizeHint() const {
    const int least = cardMinimum();
    return {least, heightForWidth(least)};
}

void CardRows::place() {
    int cell = 0;
    const QList<int> heights = rowHeights(width(), &cell);
    // Must come from the same width as the heights above, or the row index below would not match
    // that list.
    shownColumns_ = columnsFor(width());
    int top = 0;
    for (qsizetype index = 0; index < cards_.size(); ++index) {
        const qsizetype row = index / shownColumns_;
        const qsizetype column = index % shownColumns_;
        // Moves down once at the first card of each later row, by the height of the row just
        // finished plus the spacing.
        if (column == 0 && row > 0) {
            top += heights.at(row - 1) + rowSpacing_;
        }
        if (QWidget* card = cards_.at(index)) {
            card->setGeometry(int(column) * (cell + columnSpacing_), top, cell, heights.at(row));
        }
    }
}

void CardRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool CardRows::event(QEvent* event) {
    // A card whose texts changed asks for other room: the rows follow.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}
