/*
 * Caps the width of a single layout item and centres it in the space given. The size queries and
 * setGeometry() apply the same cap inside the margins, so the height worked out for a width fits
 * the width the item then gets. The layout owns its item until takeAt() hands it over.
 */
#include "shared/ui/max_width_layout.h"

#include <QWidget>

MaxWidthLayout::MaxWidthLayout(int maxWidth, QWidget* parent) : QLayout(parent), maxWidth_(maxWidth) {
    setContentsMargins(0, 0, 0, 0);
}

MaxWidthLayout::~MaxWidthLayout() {
    delete item_;
}

void MaxWidthLayout::addItem(QLayoutItem* item) {
    // There is one slot, so a second item replaces the first, which this layout owns and has to
    // free.
    delete item_;
    item_ = item;
}

QLayoutItem* MaxWidthLayout::itemAt(int index) const {
    return index == 0 ? item_ : nullptr;
}

QLayoutItem* MaxWidthLayout::takeAt(int index) {
    if (index != 0 || !item_) {
        return nullptr;
    }
    QLayoutItem* taken = item_;
    // The caller owns the item from here on; clearing the slot keeps the destructor from freeing
    // it again.
    item_ = nullptr;
    return taken;
}

int MaxWidthLayout::count() const {
    return item_ ? 1 : 0;
}

QSize MaxWidthLayout::sizeHint() const {
    if (!item_) {
        return {};
    }
    const QMargins m = contentsMargins();
    QSize hint = item_->sizeHint();
    // The cap holds for the content alone and the margins come on top: a hint 900 wide with a cap
    // of 700 and side margins of 10 gives 720.
    hint.setWidth(std::min(hint.width(), maxWidth_));
    return hint.grownBy(m);
}

QSize MaxWidthLayout::minimumSize() const {
    if (!item_) {
        return {};
    }
    QSize minimum = item_->minimumSize();
    minimum.setWidth(std::min(minimum.width(), maxWidth_));
    return minimum.grownBy(contentsMargins());
}

bool MaxWidthLayout::hasHeightForWidth() const {
    return item_ && item_->hasHeightForWidth();
}

int MaxWidthLayout::innerWidth(int outerWidth) const {
    const QMargins m = contentsMargins();
    return std::min(outerWidth - m.left() - m.right(), maxWidth_);
}

int MaxWidthLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return item_->heightForWidth(innerWidth(width)) + m.top() + m.bottom();
}

Qt::Orientations MaxWidthLayout::expandingDirections() const {
    return item_ ? item_->expandingDirections() : Qt::Orientations();
}

void MaxWidthLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (!item_) {
        return;
    }
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int width = std::min(inner.width(), maxWidth_);
    // Content that does not grow vertically keeps its natural height at the top.
    int height = inner.height();
    if (!(item_->expandingDirections() & Qt::Vertical)) {
        const int natural =
            item_->hasHeightForWidth() ? item_->heightForWidth(width) : item_->sizeHint().height();
        // With 500 available, a natural height of 120 and a minimum of 150, the content gets 150;
        // with 100 available it gets 100.
        height = std::min(height, std::max(natural, item_->minimumSize().height()));
    }
    // An inner width of 1000 with a cap of 700 leaves 150 on each side; at 700 or less the offset
    // is 0.
    item_->setGeometry(QRect(inner.left() + (inner.width() - width) / 2, inner.top(), width, height));
}

QWidget* withMaxWidth(QWidget* content, int maxWidth) {
    auto* box = new QWidget;
    // Given the box as parent, the layout installs itself on it, and addWidget() makes the content
    // a child of the box, so deleting the box deletes both.
    auto* layout = new MaxWidthLayout(maxWidth, box);
    layout->addWidget(content);
    return box;
}
