#include "features/day_list/ui/booking_card_grid.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Out of sight at once, deleted later: the card's own button may be what set the new cards.
void dropCard(QWidget* card) {
    card->hide();
    card->deleteLater();
}

}  // namespace

BookingCardGrid::BookingCardGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("booking_card_grid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The cards around the view wait until the frame with those in view is out and the list has been left
    // alone a moment: a day picked or a letter typed right after the last one is not kept waiting for them.
    aroundTimer_ = new QTimer(this);
    aroundTimer_->setSingleShot(true);
    aroundTimer_->setInterval(aroundDelayMs);
    connect(aroundTimer_, &QTimer::timeout, this, &BookingCardGrid::buildAround);
}

void BookingCardGrid::setCards(int count, int columns, HeightForWidth cardHeight, KeyOf keyOf,
                               Factory factory) {
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        if (!cards_[i]) {
            continue;
        }
        if (keys_[i].isEmpty()) {
            dropCard(cards_[i]);  // a card without a key is never asked for again
            continue;
        }
        if (QWidget* twin = kept_.take(keys_[i])) {
            keptOrder_.removeOne(keys_[i]);
            dropCard(twin);
        }
        kept_.insert(keys_[i], cards_[i]);
        keptOrder_.append(keys_[i]);
    }
    count_ = std::max(0, count);
    columns_ = std::max(1, columns);
    heightForWidth_ = std::move(cardHeight);
    cardHeight_ = heightForWidth_ ? heightForWidth_(cellWidth(width())) : 0;
    keyOf_ = std::move(keyOf);
    factory_ = std::move(factory);
    cards_ = QList<QWidget*>(count_, nullptr);
    keys_ = QStringList(count_);
    updateGeometry();
    buildShown();
}

void BookingCardGrid::dropCards() {
    for (QWidget*& card : cards_) {
        if (card) {
            dropCard(card);
            card = nullptr;
        }
    }
    dropKept();
}

void BookingCardGrid::dropKept() {
    for (QWidget* card : std::as_const(kept_)) {
        dropCard(card);
    }
    kept_.clear();
    keptOrder_.clear();
}

void BookingCardGrid::hideKept() {
    while (keptOrder_.size() > keptCards) {
        dropCard(kept_.take(keptOrder_.takeFirst()));
    }
    for (QWidget* card : std::as_const(kept_)) {
        if (!card->isHidden()) {
            card->hide();
        }
    }
}

int BookingCardGrid::builtCount() const {
    return static_cast<int>(
        std::count_if(cards_.cbegin(), cards_.cend(), [](QWidget* card) { return card; }));
}

int BookingCardGrid::cellWidth(int width) const {
    return std::max(0, (width - (columns_ - 1) * gap) / columns_);
}

int BookingCardGrid::heightForWidth(int width) const {
    const int rows = (count_ + columns_ - 1) / columns_;
    const int height = heightForWidth_ ? heightForWidth_(cellWidth(width)) : cardHeight_;
    return rows == 0 ? 0 : rows * height + (rows - 1) * gap;
}

// Cards on a narrower or wider cell may need another height: every built card follows.
void BookingCardGrid::followCardHeight() {
    const int height = heightForWidth_ ? heightForWidth_(cellWidth(width())) : cardHeight_;
    if (height == cardHeight_) {
        return;
    }
    cardHeight_ = height;
    for (QWidget* card : std::as_const(cards_)) {
        if (card) {
            card->setFixedHeight(cardHeight_);
        }
    }
    updateGeometry();
}

QSize BookingCardGrid::sizeHint() const {
    return {std::max(width(), 300), heightForWidth(width())};
}

QRect BookingCardGrid::cellRect(int index) const {
    const int row = index / columns_;
    const int column = index % columns_;
    // Each column the same share of the width, the gaps between them.
    const int share = (width() - (columns_ - 1) * gap);
    const int left = column * share / columns_ + column * gap;
    const int right = (column + 1) * share / columns_ + column * gap;
    return {left, row * (cardHeight_ + gap), right - left, cardHeight_};
}

void BookingCardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followCardHeight();
    placeCards();
    buildShown();
}

void BookingCardGrid::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    buildShown();
}

void BookingCardGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!followingScroll_) {
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                        &BookingCardGrid::buildShown);
                followingScroll_ = true;
                break;
            }
        }
    }
    buildShown();
}

void BookingCardGrid::placeCards() {
    for (int i = 0; i < cards_.size(); ++i) {
        if (cards_[i]) {
            cards_[i]->setGeometry(cellRect(i));
        }
    }
}

QRect BookingCardGrid::shownPart(double margin) const {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            QWidget* viewport = scroll->viewport();
            const QRect view(mapFrom(viewport, QPoint(0, 0)), viewport->size());
            const int extra = static_cast<int>(view.height() * margin);
            return view.adjusted(0, -extra, 0, extra).intersected(rect());
        }
    }
    return rect();
}

void BookingCardGrid::buildShown() {
    // The cards around the view wait for the frame of what it shows now.
    aroundTimer_->stop();
    if (count_ == 0 || !factory_ || width() <= 0) {
        aroundPending_ = false;
        hideKept();
        return;
    }
    build(shownPart(0));
    // A quarter of a view more on either side, so that a short scroll finds its cards ready: once the grid is
    // painted with the cards in view.
    aroundPending_ = true;
}

void BookingCardGrid::buildAround() {
    if (!aroundPending_) {
        return;
    }
    aroundPending_ = false;
    if (count_ == 0 || !factory_ || width() <= 0) {
        return;
    }
    build(shownPart(0.25));
}

void BookingCardGrid::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (aroundPending_) {
        aroundTimer_->start();
    }
}

void BookingCardGrid::build(const QRect& part) {
    if (part.isEmpty()) {
        hideKept();
        return;
    }
    const int pitch = cardHeight_ + gap;
    const int firstRow = std::max(0, part.top() / pitch);
    const int lastRow = part.bottom() / pitch;
    const int first = firstRow * columns_;
    const int last = std::min(count_ - 1, (lastRow + 1) * columns_ - 1);
    for (int i = first; i <= last; ++i) {
        if (cards_[i]) {
            continue;
        }
        const QString key = keyOf_ ? keyOf_(i) : QString();
        QWidget* kept = key.isEmpty() ? nullptr : kept_.take(key);
        if (kept) {
            keptOrder_.removeOne(key);
        }
        QWidget* card = factory_(i, kept, this);
        if (kept && card != kept) {
            dropCard(kept);
        }
        cards_[i] = card;
        keys_[i] = key;
        if (!card) {
            continue;
        }
        if (card->parentWidget() != this) {
            card->setParent(this);
        }
        card->setFixedHeight(cardHeight_);
        card->setGeometry(cellRect(i));
        card->show();
    }
    hideKept();
}
