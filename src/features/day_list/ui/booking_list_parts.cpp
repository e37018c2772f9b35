/*
 * Builds the header of a day-list section and the one-tap button of a booking. The button's look
 * is worked out apart from any widget: BookingListActionLook::of turns action, reservation and
 * room name into a form, a text and a tooltip. BookingListActionButton keeps that look from its
 * construction on, and rebuild() makes the child that shows it, or a spinner while the booking is
 * busy. setBusy() is the way from one to the other, so a changed reservation or action needs a new
 * button widget.
 */
#include "features/day_list/ui/booking_list_parts.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "session/user_config_inherited_widget.h"
#include "shared/models/room_status.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/booking_action_bar.h"
#include "shared/ui/elided_button.h"
#include "shared/ui/file_export.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

const QColor darkInk = QColor::fromRgba(0xFF22304A);

// Plain text is set so that markup inside a title or name is shown as typed instead of being
// rendered.
QLabel* textLabel(const QString& text, const QString& style = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
    }
    return label;
}

// Handed to BookingActionLabel::of as its formatter for amounts. Without a session or a loaded
// config the country goes in as an empty string and the amount is still formatted.
QString amountText(Money amount) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(nullptr);
    const QString country = session && session->userConfig() ? session->userConfig()->orgCountry : QString();
    return formatCurrency(country, true, 2, amount);
}

}  // namespace

// ---- section header ----

QString BookingListSectionHeader::joinedRoomNames(const QStringList& roomNames) {
    // The separator ends in a line break, so 101 and 102 are copied as "101, " and "102" on two
    // lines; a single name is copied bare.
    return roomNames.join(QStringLiteral(", \n"));
}

// Children are made without a parent and get one when their layout takes them in. The header holds
// no state of its own: the toggle's arrow is drawn once from `expanded`, and a click merely calls
// onToggle, so showing the other arrow takes a new header.
BookingListSectionHeader::BookingListSectionHeader(const QString& title, const QStringList& roomNames,
                                                   const std::optional<QString>& progressText,
                                                   std::optional<double> progress, bool showProgressBar,
                                                   std::optional<bool> expanded,
                                                   std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 4);
    outer->setSpacing(12);
    // One line that wraps when the list is too narrow for it, beside the expand button.
    auto* parts = new QWidget;
    parts->setObjectName(QStringLiteral("section_header_parts"));
    auto* row = new FlowLayout(parts, 12, 4);
    row->setItemsOnLineMiddle(true);
    // The stretch of 1 gives the wrapping parts all the width the toggle leaves, which keeps the
    // toggle at the far end.
    outer->addWidget(parts, 1);
    auto* titleLabel = textLabel(title);
    titleLabel->setObjectName(QStringLiteral("section_title"));
    titleLabel->setFont(themeFont(TextRole::titleMedium));
    row->addWidget(titleLabel);
    if (progressText) {
        auto* text = textLabel(*progressText,
                               QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        text->setObjectName(QStringLiteral("section_progress"));
        row->addWidget(text);
        // Nested under the text on purpose of the layout: a progress value that comes without
        // progressText shows no bar.
        if (showProgressBar && progress) {
            auto* bar = new QProgressBar;
            bar->setObjectName(QStringLiteral("section_progress_bar"));
            bar->setRange(0, 1000);
            // Clamped before scaling to the bar's 0 to 1000: 0.375 gives 375, while 1.2 gives 1000
            // instead of a value the bar would refuse as out of range.
            bar->setValue(static_cast<int>(std::clamp(*progress, 0.0, 1.0) * 1000));
            bar->setTextVisible(false);
            bar->setFixedSize(80, 6);
            row->addWidget(bar);
        }
    }
    if (!roomNames.isEmpty()) {
        auto* copy = new QToolButton;
        copy->setObjectName(QStringLiteral("section_copy_rooms"));
        copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        copy->setIcon(appIcon(AppIcon::descriptionOutlined, themeColor(ColorRole::primary), 16));
        copy->setText(l10n.folioCopyRoomNames());
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        // Joined now and captured by value, so the click copies the names the header was built
        // with and does not depend on the caller's list living on.
        const QString text = joinedRoomNames(roomNames);
        connect(copy, &QToolButton::clicked, this, [this, text] { copyTextToClipboard(this, text); });
        row->addWidget(copy);
    }
    // An empty optional means a section that cannot be folded and gets no toggle; a value, true or
    // false, chooses the arrow.
    if (expanded) {
        auto* toggle = new QToolButton;
        toggle->setObjectName(QStringLiteral("section_toggle"));
        toggle->setAutoRaise(true);
        toggle->setIcon(appIcon(*expanded ? AppIcon::expandLess : AppIcon::expandMore,
                                themeColor(ColorRole::onSurface), 20));
        toggle->setFixedSize(smallIconButtonConstraints);
        connect(toggle, &QToolButton::clicked, this, [onToggle] {
            // Calling an empty std::function throws, so a header built without a handler ignores
            // the click.
            if (onToggle) {
                onToggle();
            }
        });
        outer->addWidget(toggle);
    }
}

// ---- action button ----

BookingListActionLook BookingListActionLook::of(const BookingListAction& action,
                                                const RoomReservationRead& reservation,
                                                const QString& roomName) {
    const AppLocalizations& l10n = AppLocalizations::current();
    // A booking without a next step still needs a label, so a default-made step stands in.
    const BookingNextAction next = action.next.value_or(BookingNextAction{});
    const BookingActionLabel label =
        BookingActionLabel::of(next, l10n, reservation.folio.displayId, &amountText);
    BookingListActionLook look;
    look.text = action.action == ListAction::openFolio ? l10n.folioManageFolio() : label.title;
    // The order of the cases matters: a locked action stays a pill even when it would open the
    // folio or check in to a room that is not ready.
    if (action.locked()) {
        look.form = Form::locked;
        // The subtitle carries the reason; when there is none the pill repeats its own text as the
        // tooltip.
        look.toolTip = label.subtitle.value_or(look.text);
    } else if (action.action == ListAction::openFolio) {
        // A check-in takes the amber form for any board status but 10. A room without a board
        // status falls through and keeps the default outlined form.
        look.form = Form::text;
    } else if (action.action == ListAction::checkIn && reservation.boardStatus &&
               *reservation.boardStatus != 10) {
        look.form = Form::notReady;
        const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(nullptr);
        // Without a config the status name stays empty, but the tooltip with the room name is
        // still set.
        const QString status =
            session && session->userConfig()
                ? roomStatusLabel(session->userConfig()->roomBoardStatus, *reservation.boardStatus)
                : QString();
        look.toolTip = l10n.folioRoomNotReady(roomName, status);
    }
    return look;
}

// The object name carries the reservation id, in the same "list_action_<id>" shape that
// BookingListRows::item() accepts as a key for the painted rows.
BookingListActionButton::BookingListActionButton(const BookingListAction& action,
                                                 const RoomReservationRead& reservation,
                                                 const QString& roomName, bool busy, QWidget* parent)
    : QWidget(parent),
      action_(action),
      look_(BookingListActionLook::of(action, reservation, roomName)),
      busy_(busy) {
    setObjectName(QStringLiteral("list_action_%1").arg(reservation.id));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void BookingListActionButton::setBusy(bool busy) {
    // An unchanged state leaves the child alone, since each rebuild throws the button away and
    // moves the focus about.
    if (busy_ != busy) {
        busy_ = busy;
        rebuild();
    }
}

void BookingListActionButton::rebuild() {
    QLayout* row = layout();
    // The action keeps the keyboard in its place while its button is replaced (by a spinner, say): a hidden
    // button would hand the focus on along the window, to whatever lies next.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    // takeAt() hands the layout item over, and deleting it does not delete its widget. The widget
    // goes by deleteLater() because rebuild() can run inside the old button's own click: pressed()
    // is emitted, the owner marks the booking busy, and the button is still on the call stack.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    // Clears the reason a locked form put on the whole widget; the locked branch below sets it
    // again, the spinner shows none.
    setToolTip(QString());
    if (busy_) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("list_action_busy"));
        box->setFixedSize(28, 28);
        auto* spinner = new BaseProgressIndicator(18, darkInk, box);
        // The 18 px spinner sits in the middle of the 28 px box: 5 + 18 + 5.
        spinner->move(5, 5);
        row->addWidget(box);
        return;
    }
    using Form = BookingListActionLook::Form;
    if (look_.form == Form::locked) {
        // A label and not a disabled button, so a locked step has nothing that could emit
        // pressed().
        auto* pill = new QLabel;
        pill->setObjectName(QStringLiteral("list_action_locked"));
        pill->setTextFormat(Qt::PlainText);
        pill->setText(look_.text);
        pill->setToolTip(plainToolTip(look_.toolTip));
        pill->setMaximumWidth(220);
        pill->setStyleSheet(
            QStringLiteral("QLabel { background: #ECEEF1; color: #6B7280; border-radius: 12px; "
                           "padding: 4px 10px; }"));
        // Set on the whole widget too, so the reason also shows beside the pill when the layout
        // gives the action more width than the pill takes.
        setToolTip(plainToolTip(look_.toolTip));
        row->addWidget(pill);
        return;
    }
    // The compact button of a card's top row: a long action name ends in an ellipsis, never clipped.
    auto* button = new ElidedButton(look_.text);
    button->setObjectName(QStringLiteral("list_action_button"));
    button->setCursor(Qt::PointingHandCursor);
    if (look_.form == Form::text) {
        // The arrow belongs to the drawn text alone; text() still returns the name without it.
        button->setFullText(look_.text + QStringLiteral("  →"));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-weight: 600; "
                                             "padding: 4px 6px; min-height: 22px; }")
                                  .arg(cssColor(darkInk)));
    } else {
        if (look_.form == Form::notReady) {
            button->setOwnToolTip(plainToolTip(look_.toolTip));
            button->setIcon(appIcon(AppIcon::circleOutline, QColor::fromRgba(0xFFD97706), 8));
            button->setProperty("roomNotReady", true);
            button->setStyleSheet(
                QStringLiteral("QPushButton { background: #FFFAEB; color: #8A5300; border: 1px "
                               "solid #E3B65E; border-radius: 6px; padding: 0 10px; min-height: 28px; }"));
        } else {
            button->setStyleSheet(
                QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid "
                               "%1; border-radius: 6px; padding: 0 10px; min-height: 28px; }")
                    .arg(cssColor(darkInk)));
        }
    }
    // The application's buttons are taller: its minimum height, set again whenever the button is polished,
    // would outgrow the 30 px the card keeps for its action (a sample card's, which measures every card of
    // the grid) and squeeze the card's other lines. Each look names its own: an outlined button's 28 px
    // inside the 1 px border, a text action's 22 px inside its 4 px paddings, make up the same 30 px.
    button->setFixedHeight(30);
    connect(button, &QPushButton::clicked, this, [this] {
        // A second click while the action runs sends nothing: the owner marks the booking busy at once.
        if (!busy_) {
            Q_EMIT pressed();
        }
    });
    row->addWidget(button);
    // While the spinner showed, the focus was held by this widget itself, which isAncestorOf()
    // counts as well, so it passes to the new button here.
    if (hadFocus) {
        button->setFocus(Qt::OtherFocusReason);
    }
}
