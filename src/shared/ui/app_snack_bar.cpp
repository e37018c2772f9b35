/*
 * Builds a coloured message bar, times it and keeps its action button lying over it. showSnackBar
 * looks for a visible window above the context and hands the message to that window's messenger.
 * Once start() has armed the timer, the bar closes through dismiss(), which the timer, the action
 * and outside callers share and which emits closed() at most once. The action button belongs to
 * the bar's parent widget, so event() watches the bar's moves, resizes and visibility and has
 * placeAction() carry them over to the button.
 */
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/plain_label.h"

#include "core/clock.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// A type that no case names falls back to the info icon, just as backgroundColor falls back to the
// info blue.
AppIcon iconOf(MessageType type) {
    switch (type) {
        case MessageType::info:
            return AppIcon::info;
        case MessageType::success:
            return AppIcon::check;
        case MessageType::warning:
            return AppIcon::warning;
        case MessageType::error:
            return AppIcon::error;
    }
    return AppIcon::info;
}

QPushButton* snackBarActionButton(const QString& label, MessageType type) {
    // Qt reads a single "&" in a button's text as a shortcut mark, so the label is escaped first.
    auto* button = new QPushButton(escapeMnemonic(label));
    button->setObjectName(QStringLiteral("snack_bar_action"));
    button->setFont(themeFont(TextRole::labelLarge));
    button->setCursor(Qt::PointingHandCursor);
    // Hover and press shade the bar's colour towards the text's.
    const QColor text = SnackBar::textColor(type);
    // Only the first three places are filled here. White text gives "rgba(255, 255, 255, %4)", and
    // the sheet below fills %4 twice, with 0.12 for hover and 0.24 for press.
    const QString shade =
        QStringLiteral("rgba(%1, %2, %3, %4)").arg(text.red()).arg(text.green()).arg(text.blue());
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " border-radius: 4px; padding: 4px 8px; }"
                                         " QPushButton:hover { background: %2; }"
                                         " QPushButton:pressed { background: %3; }")
                              .arg(cssColor(text), shade.arg(0.12), shade.arg(0.24)));
    // The button has no parent yet and stays hidden until placeAction() puts it over a visible
    // bar.
    button->hide();
    return button;
}

// A message from a dialog that has closed already shows in the window the dialog was opened from.
QWidget* snackBarWindow(QWidget* context) {
    // Climbs from a hidden window to the window of its parent until one is visible or has no
    // parent. The result can therefore still be hidden when no window in the chain is showing.
    QWidget* window = context->window();
    while (!window->isVisible() && window->parentWidget()) {
        window = window->parentWidget()->window();
    }
    return window;
}

}  // namespace

SnackBar::SnackBar(const QString& text, MessageType type, std::chrono::seconds displayTime,
                   std::optional<SnackBarAction> action)
    : type_(type), displayTime_(displayTime) {
    setObjectName(QStringLiteral("snack_bar"));
    setAttribute(Qt::WA_StyledBackground);
    // Clicks go through to the page beneath; only the action, a widget of its own, takes them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The sheet matches the bar by its object name, so renaming the bar would lose its background,
    // radius and text colour.
    setStyleSheet(
        QStringLiteral("#snack_bar { background: %1; border-radius: 4px; } #snack_bar QLabel { color: %2; }")
            .arg(cssColor(backgroundColor(type)), cssColor(textColor(type))));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    auto* icon = plainLabel();
    icon->setObjectName(QStringLiteral("snack_bar_icon"));
    icon->setPixmap(appIconPixmap(iconOf(type), textColor(type), 24));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    auto* label = plainLabel(text);
    label->setObjectName(QStringLiteral("snack_bar_text"));
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodyMedium));
    layout->addWidget(label, 1, Qt::AlignVCenter);
    if (action) {
        action_ = snackBarActionButton(action->label, type);
        // The bar keeps the action's room; the button itself lies over it.
        actionPlace_ = new QWidget;
        actionPlace_->setObjectName(QStringLiteral("snack_bar_action_place"));
        // The size is taken once, after the button has its font and style sheet, since both affect
        // the hint. placeAction() later gives the button exactly this size.
        actionPlace_->setFixedSize(action_->sizeHint());
        layout->addWidget(actionPlace_, 0, Qt::AlignVCenter);
        // The bar closes before the callback runs, so closed() is emitted first and the callback
        // already finds the bar hidden. An empty callback just closes the bar.
        connect(action_, &QPushButton::clicked, this, [this, onPressed = std::move(action->onPressed)] {
            dismiss();
            if (onPressed) {
                onPressed();
            }
        });
    }
}

SnackBar::~SnackBar() {
    // The button is not a child of the bar, so Qt would not delete it along with the bar. If the
    // host has deleted it already, the QPointer is null and this does nothing.
    delete action_;
}

QString SnackBar::text() const {
    const auto* label = findChild<QLabel*>(QStringLiteral("snack_bar_text"));
    return label ? label->text() : QString();
}

QColor SnackBar::backgroundColor(MessageType type) {
    switch (type) {
        case MessageType::info:
            // QColor built from a plain RGB number ignores the alpha bits, so 0x0D47A1 is fully
            // opaque.
            return QColor(0x0D47A1);
        case MessageType::success:
            return QColor(0x1B5E20);
        case MessageType::warning:
            return QColor(0xF57F17);
        case MessageType::error:
            return QColor(0xB71C1C);
    }
    return QColor(0x0D47A1);
}

QColor SnackBar::textColor(MessageType type) {
    // White reads on the dark blue, green and red (6.6:1 and more); on the warning's yellow it would not
    // (2.65:1), so that bar writes in a dark brown-black (6.5:1), as its icon and action do.
    return type == MessageType::warning ? QColor(0x21, 0x1A, 0x0E) : QColor(Qt::white);
}

void SnackBar::start() {
    // The callback holds a QPointer rather than this, so a timer that fires after the bar is
    // deleted finds null and does nothing.
    QPointer<SnackBar> self(this);
    timer_ = Clock::instance().startTimer(displayTime_, [self] {
        if (self) {
            self->dismiss();
        }
    });
}

void SnackBar::dismiss() {
    if (closed_) {
        return;
    }
    // Set before the signal goes out, so a listener that calls dismiss() again returns at once.
    // The timer is null when the bar is closed before start().
    closed_ = true;
    if (timer_) {
        timer_->cancel();
    }
    hide();
    Q_EMIT closed();
}

bool SnackBar::event(QEvent* event) {
    // The base class handles the event first; the button is then placed by the bar's updated
    // state.
    const bool handled = QFrame::event(event);
    switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::LayoutRequest:
            placeAction();
            break;
        default:
            break;
    }
    return handled;
}

// The action is a sibling lying over the bar's place for it: a child of the bar would be as transparent to
// clicks as the bar.
void SnackBar::placeAction() {
    QWidget* host = parentWidget();
    if (!action_ || !host) {
        return;
    }
    // The button follows the bar to a new parent, because the coordinates below are relative to
    // that host.
    if (action_->parentWidget() != host) {
        action_->setParent(host);
    }
    if (!isVisible()) {
        action_->hide();
        return;
    }
    // actionPlace_ is set whenever action_ is, so the check above covers both. A place at (300,
    // 12) in a bar at (20, 500) of the host puts the button at (320, 512).
    action_->setGeometry(QRect(actionPlace_->mapTo(host, QPoint(0, 0)), actionPlace_->size()));
    action_->show();
    // Without this the bar, a sibling, could cover the button after being raised itself.
    action_->raise();
}

SnackBar* showSnackBar(QWidget* context, const QString& text, MessageType type,
                       std::optional<int> displaySeconds, std::optional<SnackBarAction> action) {
    if (!context) {
        return nullptr;
    }
    return SnackBarMessenger::of(snackBarWindow(context))
        ->showSnackBar(text, type, displaySeconds, std::move(action));
}
