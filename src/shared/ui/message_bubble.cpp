/*
 * Builds a coloured card with an icon, an optional heading and a content widget, and folds it by
 * clipping instead of hiding. The constructor nests a row in a FoldClip in the card and ends with
 * setOpen(false), which needs the clip, and the arrow if there is one, to be in place. From then
 * on a click goes through setOpen(), which passes the fold state to the clip, swaps the arrow and
 * tells the parent layout that the size has changed. The two derived bubbles only choose options;
 * having no title, they never fold.
 */
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

// Shows its content at the content's natural height, cut to the heading line while folded.
class FoldClip : public QWidget {
public:
    // The class stands outside the unnamed namespaces because the header declares the type of its
    // member as a global class. The height-for-width flag in the policy makes the parent layout
    // ask heightForWidth(), on which the folding rests.
    explicit FoldClip(QWidget* content) : content_(content) {
        content_->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setFolded(bool folded) {
        folded_ = folded;
        updateGeometry();
        // Laid out at once as well, since a resize event comes only if the clip's own size really
        // changes.
        layoutContent();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return folded_ ? MessageBubble::kFoldedHeight : naturalHeight(width);
    }
    QSize sizeHint() const override {
        const QSize hint = content_->sizeHint();
        return {hint.width(), folded_ ? MessageBubble::kFoldedHeight : hint.height()};
    }
    // The zero width lets a page squeeze the bubble below its content's hint; the height of an
    // open clip comes from heightForWidth().
    QSize minimumSizeHint() const override { return {0, folded_ ? MessageBubble::kFoldedHeight : 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        layoutContent();
    }

private:
    int naturalHeight(int width) const {
        const int height = content_->hasHeightForWidth() ? content_->heightForWidth(width) : -1;
        // A widget without a height for its width answers -1; the height of its size hint stands
        // in then.
        return height >= 0 ? height : content_->sizeHint().height();
    }
    // The content keeps its natural height even in a folded clip of 22, so the heading stays in
    // place and the rest is cut off at the clip's edge instead of being squeezed.
    void layoutContent() { content_->setGeometry(0, 0, width(), std::max(height(), naturalHeight(width()))); }

    QWidget* content_;
    bool folded_ = false;
};

namespace {

struct BubbleKind {
    AppIcon icon;
    QColor iconColor;
    QColor background;
};

// Information and success bubbles look the same.
BubbleKind kindOf(MessageType type) {
    switch (type) {
        case MessageType::info:
        case MessageType::success:
            // QColor ignores the alpha byte of a plain RGB number, so these six-digit constants
            // come out opaque.
            return {AppIcon::infoOutline, QColor(0x2196F3), QColor(0xE1F5FE)};
        case MessageType::warning:
            return {AppIcon::warning, QColor(0xF57F17), QColor(0xFFF9C4)};
        case MessageType::error:
            return {AppIcon::error, QColor(0xB71C1C), QColor(0xFFCDD2)};
    }
    // Reached by a value that no case names; it then looks like information.
    return {AppIcon::infoOutline, QColor(0x2196F3), QColor(0xE1F5FE)};
}

QWidget* contentColumn(const QString& title, QWidget* child) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!title.isEmpty()) {
        auto* heading = plainLabel(title);
        heading->setObjectName(QStringLiteral("message_bubble_title"));
        heading->setFont(themeFont(TextRole::titleSmall));
        // As high as the folded clip, so that folding cuts right below the heading. A child 40
        // high makes the open content 22 + 4 + 40 = 66 and the card 82 with its margins of 8;
        // folded, the card is 22 + 16 = 38.
        heading->setFixedHeight(MessageBubble::kFoldedHeight);
        layout->addWidget(heading);
    }
    if (child) {
        layout->addWidget(child);
    }
    return column;
}

QLabel* wrappedText(const QString& text) {
    auto* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodyMedium));
    return label;
}

// A fixed text with no data in it, so its bold lead may be markup.
QLabel* lockedBookingText() {
    QLabel* label =
        wrappedText(QStringLiteral("<b>Booking Locked - </b>This booking has been either canceled or "
                                   "invoiced, and is no longer editable."));
    // Set explicitly, so that the bold lead is rendered and not shown as typed.
    label->setTextFormat(Qt::RichText);
    return label;
}

}  // namespace

MessageBubble::MessageBubble(Options options, QWidget* parent)
    : QFrame(parent), foldable_(!options.title.isEmpty()) {
    setObjectName(QStringLiteral("message_bubble"));
    const BubbleKind kind = kindOf(options.type);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("message_bubble_card"));
    card->setStyleSheet(QStringLiteral("#message_bubble_card { background: %1; border-radius: %2px; }")
                            .arg(cssColor(options.bgColor.value_or(kind.background)))
                            .arg(options.radius));

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    auto* icon = plainLabel();
    icon->setObjectName(QStringLiteral("message_bubble_icon"));
    icon->setPixmap(options.icon.value_or(appIconPixmap(kind.icon, kind.iconColor, 16)));
    // A minimum and not a fixed height, so that a taller icon, such as the announcement's of 24,
    // still shows whole.
    icon->setMinimumHeight(kFoldedHeight);
    icon->setAlignment(Qt::AlignCenter);
    rowLayout->addWidget(icon, 0, Qt::AlignTop);
    rowLayout->addWidget(contentColumn(options.title, options.child), 1);
    if (foldable_) {
        arrow_ = plainLabel();
        arrow_->setObjectName(QStringLiteral("message_bubble_arrow"));
        arrow_->setFixedHeight(kFoldedHeight);
        rowLayout->addWidget(arrow_, 0, Qt::AlignTop);
    }

    clip_ = new FoldClip(row);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(12, 8, 12, 8);
    cardLayout->addWidget(clip_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, options.bottomMargin);
    layout->addWidget(card);

    if (foldable_) {
        setCursor(Qt::PointingHandCursor);
    }
    setOpen(false);
}

void MessageBubble::setOpen(bool open) {
    open_ = open;
    // Without a title the clip is never folded, whatever open_ says: isOpen() can be false on such
    // a bubble although its content shows in full.
    clip_->setFolded(foldable_ && !open_);
    updateArrow();
    updateGeometry();
}

void MessageBubble::updateArrow() {
    if (arrow_) {
        arrow_->setPixmap(
            appIconPixmap(open_ ? AppIcon::expandLess : AppIcon::expandMore, QColor(0x9E9E9E), 20));
    }
}

QColor MessageBubble::backgroundColor(MessageType type) {
    return kindOf(type).background;
}

void MessageBubble::mousePressEvent(QMouseEvent* event) {
    // The press arrives here when the widget under the cursor ignores it, as a QLabel without
    // interaction does; a button in the content keeps its own clicks.
    if (foldable_ && event->button() == Qt::LeftButton) {
        setOpen(!open_);
        return;
    }
    QFrame::mousePressEvent(event);
}

BookingLockedMessageBubble::BookingLockedMessageBubble(QWidget* parent)
    : MessageBubble({.type = MessageType::warning,
                     .child = lockedBookingText(),
                     .icon = appIconPixmap(AppIcon::lock, QColor(0x2E7D32), 16)},
                    parent) {
    // Replaces the name set by the base. The card is styled through its own name, so its look does
    // not depend on this one.
    setObjectName(QStringLiteral("booking_locked_bubble"));
}

namespace {

QLabel* announcementText(const QString& text) {
    auto* label = plainLabel(text);
    label->setObjectName(QStringLiteral("announcement_text"));
    // The text is data, so anything in it that resembles markup shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = themeFont(TextRole::bodyLarge);
    // The families are tried in order, so the application's own font shows where neither of the
    // named ones is installed.
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), QApplication::font().family()});
    label->setFont(font);
    return label;
}

}  // namespace

AnnouncementBubble::AnnouncementBubble(const QString& text, QWidget* parent)
    : MessageBubble({.type = MessageType::warning,
                     .child = announcementText(text),
                     .icon = appIconPixmap(AppIcon::campaign, QColor(0x08CB00), 24),
                     .bgColor = QColor(0xF0FFDF)},
                    parent) {
    setObjectName(QStringLiteral("announcement_bubble"));
}
