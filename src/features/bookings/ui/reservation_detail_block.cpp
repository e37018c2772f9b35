/*
 * Lays out one booking as a column of widgets, built once in the constructor from copies of the
 * folio and the reservation; a change shows when the owner builds a new block. Buttons and the
 * action bar start coroutines that either call the owner's callbacks or open a dialog whose
 * confirming button calls them. Dialogs hang on the window and hold copies of what they need,
 * because the block can be deleted while they are open. Two process-wide slots plug in the edit
 * form and the tag row: the form's is read on each press, the tag row's while a block is being
 * built.
 */
#include "features/bookings/ui/reservation_detail_block.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "features/bookings/ui/guest_notify_dialogs.h"
#include "session/ui/reservation_icons.h"
#include "session/ui/room_status_badge.h"
#include "session/user_config_inherited_widget.h"
#include "shared/models/booking_values.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/booking_action_bar.h"
#include "shared/ui/booking_engine_payment_dialog.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/card_row.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QDialog>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A function-local static, made on first use and shared by the blocks of the whole process. It
// holds an empty function until the setter runs, which updatePressed() tests before calling it.
ReservationDetailBlock::BookingFormOpener& detailBlockFormOpener() {
    static ReservationDetailBlock::BookingFormOpener opener;
    return opener;
}

// Read in the constructor, so a factory set later shows in blocks built from then on, not in those
// already on screen.
ReservationDetailBlock::TagsRowFactory& detailBlockTagsRow() {
    static ReservationDetailBlock::TagsRowFactory factory;
    return factory;
}

// The label's font is copied, changed and set back, which keeps its family and size. The default
// alignment puts the value at the right end of its card row.
QLabel* boldText(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    QLabel* label = plainLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

// Lays the cells two a row, or one a row on narrow windows.
QGridLayout* pairedRows(const QList<QWidget*>& cells, bool narrow) {
    // Made without a parent: the grid and its cells get their owner when the caller adds the grid
    // to a column, so a result that is not added would leak.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(4);
    const int perRow = narrow ? 1 : 2;
    for (int i = 0; i < cells.size(); ++i) {
        // Row is the quotient and column the remainder: of four cells, the one at index 3 lands in
        // row 1, column 1 with two a row, and in row 3, column 0 on a narrow window.
        grid->addWidget(cells[i], i / perRow, i % perRow);
    }
    // Equal stretch gives the columns the same share of the width, so the second column starts at
    // a similar place in each grid laid out this way.
    for (int c = 0; c < perRow; ++c) {
        grid->setColumnStretch(c, 1);
    }
    return grid;
}

// Runs a dialog's confirming action once at a time: the button stays disabled while the request runs.
QCoro::Task<> runDialogAction(QPointer<QDialog> dialog, QPointer<QAbstractButton> button,
                              std::function<QCoro::Task<>(QDialog*, qint64)> action, qint64 id) {
    // A disabled button means that a request is already running, so a second click ends here. A
    // null button does not stop the action; it merely runs without that lock.
    if (!dialog || !action || (button && !button->isEnabled())) {
        co_return;
    }
    if (button) {
        // Done before the first suspension, so no click handled by the event loop can come between
        // the test above and the lock.
        button->setEnabled(false);
    }
    // The action is a by-value parameter: the coroutine's frame keeps the function, and whatever
    // it captured, alive until the awaited task ends.
    auto running = action(dialog.data(), id);
    co_await running;
    // Tested again because a successful action may have closed and destroyed the dialog, and the
    // button with it. After a failure the dialog is still there and can be confirmed once more.
    if (button) {
        button->setEnabled(true);
    }
}

}  // namespace

// Decides more than the buttons here: the screen also makes its tabs read-only for each status
// this refuses, so adding a status opens both.
bool ReservationDetailBlock::isEditable(int statusRoom) {
    return statusRoom == 1 || statusRoom == 10;
}

// Replaces the opener for blocks already shown too. An empty function makes Modify do nothing
// again.
void ReservationDetailBlock::setBookingFormOpener(BookingFormOpener opener) {
    detailBlockFormOpener() = std::move(opener);
}

void ReservationDetailBlock::setTagsRowFactory(TagsRowFactory factory) {
    detailBlockTagsRow() = std::move(factory);
}

// The folio, the reservation and the callbacks are kept because button handlers read them later;
// nextAction and narrow shape the layout here and are not stored, so a change of either needs a
// new block.
ReservationDetailBlock::ReservationDetailBlock(FolioDetailRead folio, RoomReservationRead reservation,
                                               BookingNextAction nextAction, Callbacks callbacks, bool narrow,
                                               QWidget* parent)
    : QWidget(parent),
      folio_(std::move(folio)),
      reservation_(std::move(reservation)),
      callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("reservation_detail_block"));
    const AppLocalizations& l10n = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(parent ? parent : this);
    const std::optional<UserConfig> config = session ? session->userConfig() : std::nullopt;

    // Room, or the unassigned stand-in of the booking's room type.
    QString roomName = QStringLiteral("Unassigned");
    // Fallbacks that stand when there is no session or nothing in it matches: room type 7 then
    // reads "#7".
    QString roomTypeName = QStringLiteral("#%1").arg(reservation_.roomType);
    bool hasRoom = false;
    if (session) {
        for (const RoomType& type : session->roomTypes()) {
            if (type.id == reservation_.roomType) {
                roomTypeName = type.name;
                roomName = type.unassignedRoom().name;
                break;
            }
        }
        for (const Room& room : session->rooms()) {
            if (reservation_.room && room.id == *reservation_.room) {
                roomName = room.name;
                hasRoom = true;
                break;
            }
        }
    }
    // The plan's bare number stays as the text when no plan of the configuration has that code.
    QString mealPlan = QString::number(reservation_.mealPlan);
    if (config) {
        for (const PyTupleIntStr& plan : config->mealPlans) {
            if (plan.code == reservation_.mealPlan) {
                mealPlan = plan.label;
                break;
            }
        }
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(4);

    // The stay and its room, then the room's status, which moves under them when the window is narrow.
    auto* stayAndRoom = new QWidget;
    auto* titleLine = new QHBoxLayout(stayAndRoom);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(0);
    QLabel* stay = plainLabel(stayDuration(reservation_, &l10n) + QStringLiteral(" @ "));
    stay->setFont(themeFont(TextRole::headlineLarge));
    QLabel* room = plainLabel(roomName);
    room->setObjectName(QStringLiteral("detail_room"));
    room->setFont(themeFont(TextRole::headlineLarge));
    if (!hasRoom) {
        room->setStyleSheet(QStringLiteral("background: #FFF59D; padding: 0 4px;"));
    }
    titleLine->addWidget(stay);
    titleLine->addWidget(room);
    auto* titleHolder = new QWidget;
    auto* titleFlow = new FlowLayout(titleHolder, 8, 4);
    titleFlow->setContentsMargins(0, 0, 0, 0);
    titleFlow->setItemsOnLineMiddle(true);
    // Added as a single item, so a line break can fall before the badge but not between the stay
    // and its room.
    titleFlow->addWidget(stayAndRoom);
    if (reservation_.boardStatus) {
        auto* badge = new RoomStatusBadge(*reservation_.boardStatus, false);
        badge->setObjectName(QStringLiteral("detail_room_status"));
        titleFlow->addWidget(badge);
    }
    column->addWidget(titleHolder);

    QLabel* planLine = plainLabel(mealPlan + QStringLiteral(" | ") + roomTypeName);
    planLine->setObjectName(QStringLiteral("detail_meal_plan"));
    planLine->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(themeColor(ColorRole::onSurfaceVariant))));
    column->addWidget(planLine);
    const auto [from, to] = bookedDates(reservation_);
    QLabel* dates = plainLabel(from + QStringLiteral(" → ") + to);
    dates->setObjectName(QStringLiteral("detail_dates"));
    dates->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(dates);
    column->addWidget(new RoomReservationIcons(reservation_, false, std::nullopt, this), 0, Qt::AlignLeft);
    column->addSpacing(16);

    // Handlers hold this guarded pointer instead of a bare one: the screen replaces the block
    // after a reload, and a coroutine may start or resume after that.
    QPointer<ReservationDetailBlock> self(this);
    BookingActionBar::Callbacks bar;
    // Unlike the other actions this does not call the owner directly: it opens the payment dialog,
    // whose confirming button then runs onConfirmPayment.
    bar.onConfirmPayment = [self]() -> QCoro::Task<> {
        if (self) {
            auto opened = self->openPaymentDialog();
            co_await opened;
        }
    };
    bar.onAutoAssign = [self]() -> QCoro::Task<> {
        if (self && self->callbacks_.onAutoAssign) {
            auto run = self->callbacks_.onAutoAssign();
            co_await run;
        }
    };
    // Makes the handler for either direction. It passes false for revert, since undoing belongs to
    // the buttons that stamp() builds.
    auto checkInOut = [self](CheckInOutKind kind) {
        return [self, kind]() -> QCoro::Task<> {
            if (self && self->callbacks_.onCheckInOut) {
                auto run = self->callbacks_.onCheckInOut(kind, false);
                co_await run;
            }
        };
    };
    bar.onCheckIn = checkInOut(CheckInOutKind::in);
    bar.onCheckOut = checkInOut(CheckInOutKind::out);
    bar.onBill = [self]() -> QCoro::Task<> {
        if (self && self->callbacks_.onOpenBilling) {
            auto run = self->callbacks_.onOpenBilling();
            co_await run;
        }
    };
    column->addWidget(new BookingActionBar(nextAction, folio_.displayId,
                                           config ? config->orgCountry : QString(), std::move(bar)));
    column->addSpacing(16);

    // Status 10 gets no arrival and departure cards, and with them no undo buttons.
    if (reservation_.statusRoom != 10) {
        auto* arrival = new CardRow(l10n.folioArrival(),
                                    stamp(QStringLiteral("booking_revert_check_in"), reservation_.checkin,
                                          l10n.folioRevertCheckIn(), CheckInOutKind::in));
        auto* departure = new CardRow(l10n.folioDeparture(),
                                      stamp(QStringLiteral("booking_revert_check_out"), reservation_.checkout,
                                            l10n.folioRevertCheckOut(), CheckInOutKind::out));
        arrival->setObjectName(QStringLiteral("detail_arrival"));
        departure->setObjectName(QStringLiteral("detail_departure"));
        column->addLayout(pairedRows({arrival, departure}, narrow));
    }
    auto countCell = [](int count) {
        QLabel* label = boldText(QString::number(count));
        label->setContentsMargins(0, 12, 0, 12);
        return label;
    };
    // Passes false instead of narrow: the two counts are short enough to share a row at any width.
    column->addLayout(pairedRows({new CardRow(l10n.folioAdults(), countCell(reservation_.adults)),
                                  new CardRow(l10n.folioChildren(), countCell(reservation_.children))},
                                 false));
    column->addSpacing(8);
    const QList<Tag> sessionTags = session ? session->tags() : QList<Tag>();
    // The tag row hands back no folio, so the owner is told nothing was returned and loads the
    // folio in full.
    const std::function<QCoro::Task<>()> tagsChanged = [self]() -> QCoro::Task<> {
        if (self && self->callbacks_.onRefresh) {
            auto run = self->callbacks_.onRefresh(std::nullopt);
            co_await run;
        }
    };
    column->addWidget(detailBlockTagsRow()
                          ? detailBlockTagsRow()(QStringLiteral("reservation"), reservation_.id, sessionTags,
                                                 reservation_.tags, tagsChanged)
                          : new QWidget);
    column->addSpacing(8);

    // Each of the three notices appends exactly one cell, a bubble or an empty widget, so their
    // places in the grid stay fixed. With two a row the kitchen notes sit in row 0, column 1 even
    // when there are no other notes; without the empty cells they would slip to the left.
    QList<QWidget*> notices;
    auto emptyCell = [] { return new QWidget; };
    // Trimming serves the test only: notes of nothing but spaces give no bubble, while real notes
    // are shown with their spacing as typed.
    if (!reservation_.notes.trimmed().isEmpty()) {
        MessageBubble::Options options;
        options.type = MessageType::info;
        options.child = plainLabel(reservation_.notes);
        options.icon = appIconPixmap(AppIcon::campaign, themeColor(ColorRole::primary), 20);
        auto* bubble = new MessageBubble(options);
        bubble->setObjectName(QStringLiteral("detail_notes"));
        notices.append(bubble);
    } else {
        notices.append(emptyCell());
    }
    if (!reservation_.kitchenNotes.trimmed().isEmpty()) {
        QLabel* text = plainLabel(reservation_.kitchenNotes);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Just the point size comes from the theme; the family is named outright, and Qt
        // substitutes another where it is not installed.
        text->setFont(QFont(QStringLiteral("IBMPlexSansCondensedRegular"),
                            themeFont(TextRole::bodyMedium).pointSize()));
        MessageBubble::Options options;
        options.type = MessageType::warning;
        options.child = text;
        options.icon = appIconPixmap(AppIcon::restaurant, QColor::fromRgba(0xFFFF0087), 20);
        options.bgColor = QColor::fromRgba(0xFFFFD8DF);
        auto* bubble = new MessageBubble(options);
        bubble->setObjectName(QStringLiteral("detail_kitchen_notes"));
        notices.append(bubble);
    } else {
        notices.append(emptyCell());
    }
    if (reservation_.skipDailyService) {
        MessageBubble::Options options;
        options.type = MessageType::warning;
        options.child = plainLabel(l10n.folioNoDailyService());
        options.icon = appIconPixmap(AppIcon::nightlight, themeColor(ColorRole::onSurface), 20);
        auto* bubble = new MessageBubble(options);
        bubble->setObjectName(QStringLiteral("detail_no_daily_service"));
        notices.append(bubble);
    } else {
        notices.append(emptyCell());
    }
    column->addLayout(pairedRows(notices, narrow));
    column->addSpacing(16);

    // The buttons wrap onto a second line, still at the end, where the column is too narrow for them.
    auto* buttons = new FlowLayout(nullptr, 8, 8);
    buttons->setAlignedToEnd(true);
    buttons->setItemsOnLineMiddle(true);
    // Tested once before and once after the Notify button, which every status gets, so the order
    // stays Modify, Notify, Cancel.
    const bool editable = isEditable(reservation_.statusRoom);
    if (editable) {
        auto* modify = new QPushButton(l10n.folioModify());
        modify->setObjectName(QStringLiteral("booking_modify"));
        styleTonalButton(modify);
        // The task returned is dropped on purpose: a QCoro task starts at once and runs on to its
        // end without being awaited. The other buttons rely on the same.
        connect(modify, &QPushButton::clicked, this, [this] { updatePressed(); });
        buttons->addWidget(modify);
    }
    auto* notify =
        new QPushButton(appIcon(AppIcon::chat, themeColor(ColorRole::primary), 18), l10n.folioNotify());
    notify->setObjectName(QStringLiteral("booking_notify"));
    styleOutlinedButton(notify);
    connect(notify, &QPushButton::clicked, this, [this] { openMessageDialog(); });
    buttons->addWidget(notify);
    if (editable) {
        const QColor red = QColor::fromRgba(0xFFB42318);
        auto* cancel = new QPushButton(appIcon(AppIcon::close, red, 18), l10n.folioCancelThisBooking());
        cancel->setObjectName(QStringLiteral("booking_cancel"));
        styleOutlinedButton(cancel);
        cancel->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(cssColor(red)));
        connect(cancel, &QPushButton::clicked, this, [this] { confirmCancel(); });
        buttons->addWidget(cancel);
    }
    // The layout was made without a parent, so this is the step that makes the block the owner of
    // the buttons.
    column->addLayout(buttons);
}

// Builds the value side of an arrival or departure card: the time with a button to undo it, or a
// dash. The key becomes the button's object name, and with "_time" added the label's, as in
// "booking_revert_check_in_time".
QWidget* ReservationDetailBlock::stamp(const QString& key, const std::optional<QDateTime>& at,
                                       const QString& tooltip, CheckInOutKind kind) {
    auto* cell = new QWidget;
    cell->setMinimumHeight(32);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch();
    // Without a time there is nothing to undo, so the cell is returned before the button is made.
    if (!at) {
        row->addWidget(boldText(QStringLiteral("—")));
        return cell;
    }
    auto* revert = new QToolButton;
    revert->setObjectName(key);
    revert->setIcon(appIcon(AppIcon::history, QColor::fromRgba(0xFFFF9800), 16));
    revert->setIconSize(QSize(16, 16));
    revert->setFixedSize(32, 32);
    revert->setToolTip(tooltip);
    styleIconButton(revert);
    QPointer<ReservationDetailBlock> self(this);
    // The true asks for the undo of this kind: the departure's button sends out with true, while
    // the action bar sends out with false.
    connect(revert, &QToolButton::clicked, this, [self, kind] {
        if (self && self->callbacks_.onCheckInOut) {
            self->callbacks_.onCheckInOut(kind, true);
        }
    });
    row->addWidget(revert);
    // Converted here, so the text shows the time zone of the machine, not the one the value
    // carries.
    QLabel* time = boldText(dateTimeFmt.format(at->toLocalTime()));
    time->setObjectName(key + QStringLiteral("_time"));
    row->addWidget(time);
    return cell;
}

// Opens the edit form and waits for it. A saved folio goes straight to onRefresh, so the screen
// can show it without requesting the folio again; a form closed without saving changes nothing.
QCoro::Task<> ReservationDetailBlock::updatePressed() {
    if (!detailBlockFormOpener()) {
        co_return;
    }
    // The form can stay open while the screen replaces this block, so members may be read after
    // the wait only once this pointer has been tested.
    QPointer<ReservationDetailBlock> self(this);
    auto opened = detailBlockFormOpener()(this, folio_, reservation_);
    std::optional<FolioDetailRead> saved = co_await opened;
    if (self && saved && callbacks_.onRefresh) {
        auto refresh = callbacks_.onRefresh(std::move(saved));
        co_await refresh;
    }
}

// Waits until the dialog is closed and asks for no reload, whatever was done in it.
QCoro::Task<> ReservationDetailBlock::openMessageDialog() {
    auto* dialog = new GuestNotifyDialog(reservation_, window());
    auto shown = DialogProvider::instance().run(dialog);
    co_await shown;
}

// Asks before cancelling. The confirming button does not close the dialog: it runs the owner's
// action, which receives the dialog and closes it after a success, so a failed request leaves it
// open for another try.
QCoro::Task<> ReservationDetailBlock::confirmCancel() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Parented to the window: the screen builds the block anew while the dialog is open.
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("cancel_booking_dialog"));
    useDialogSurface(dialog);
    dialog->setWindowTitle(l10n.folioCancelBookingTitle());
    dialog->setMaximumWidth(480);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(AppIcon::warning, QColor::fromRgba(0xFFF9A825), 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(l10n.folioCancelBookingTitle());
    title->setFont(themeFont(TextRole::headlineSmall));
    column->addWidget(title, 0, Qt::AlignHCenter);
    // Catalogue texts only, so rich text is safe here; the highlight needs it.
    auto* body =
        new QLabel(l10n.folioCancelBookingBody().toHtmlEscaped() +
                   QStringLiteral(" <span style=\"background:#FFFF00\">") +
                   l10n.folioCancelBookingIrreversible().toHtmlEscaped() + QStringLiteral("</span>."));
    body->setObjectName(QStringLiteral("cancel_booking_body"));
    body->setTextFormat(Qt::RichText);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    // The dialog's maximum width less its side margins: 480 - 2 × 24 = 432.
    body->setMaximumWidth(432);
    column->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* back = new QPushButton(l10n.commonBack());
    back->setObjectName(QStringLiteral("cancel_booking_back"));
    styleTextButton(back);
    buttons->addWidget(back);
    auto* confirm = new QPushButton(l10n.folioCancelThisBooking());
    buttons->addWidget(confirm);
    confirm->setObjectName(QStringLiteral("cancel_booking_confirm"));
    styleFilledButton(confirm);
    connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<QDialog> guarded(dialog);
    QPointer<QAbstractButton> guardedButton(confirm);
    // The id and the callback are copied now because the click may come after this block is gone;
    // the handler below must not reach for its members.
    const qint64 id = reservation_.id;
    auto action = callbacks_.onCancel;
    // The dialog is the context object, so the connection ends with it and not with the block.
    connect(confirm, &QPushButton::clicked, dialog,
            [guarded, guardedButton, action, id] { runDialogAction(guarded, guardedButton, action, id); });
    column->addLayout(buttons);
    auto shown = DialogProvider::instance().run(dialog);
    co_await shown;
}

// Does nothing for a booking without a booking session, whose data the dialog needs; the test also
// covers the dereference further down.
QCoro::Task<> ReservationDetailBlock::openPaymentDialog() {
    if (!reservation_.bookingSession) {
        co_return;
    }
    // Copied for the same reason as in confirmCancel(): the dialog outlives the block.
    auto action = callbacks_.onConfirmPayment;
    auto* dialog = new BookingEnginePaymentDialog(
        [action](QDialog* shown, qint64 id) {
            // Looked up by object name at each press, since the dialog builds its own button. If
            // that name changed, the action would still run, but without being locked against a
            // second press.
            QPointer<QAbstractButton> button =
                shown->findChild<QAbstractButton*>(QStringLiteral("payment_dialog_confirm"));
            runDialogAction(QPointer<QDialog>(shown), button, action, id);
        },
        *reservation_.bookingSession, window());
    auto shown = DialogProvider::instance().run(dialog);
    co_await shown;
}
