/*
 * Holds the contents of two dialogs that send an order elsewhere: to another table, or onto the
 * bill of a room booking. Both start a fetch in their constructor, show a progress page in a stack
 * until it ends, and then build buttons from the answer. A tap starts a coroutine that does the
 * write; a flag refuses a second one meanwhile, and a QPointer tells after a wait whether the
 * widget still exists. They report the end with a signal, moved or finished, and leave closing the
 * dialog to the code that opened them.
 */
#include "features/restaurant/ui/restaurant_order_dialogs.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "features/folios/folio_service.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/restaurant_service.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/write_reload.h"

#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The area has no parent here; the stacked layout that receives it takes it over.
QWidget* progressArea(int height) {
    auto* area = new QWidget;
    area->setFixedHeight(height);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(new BaseProgressIndicator(24), 0, Qt::AlignCenter);
    return area;
}

}  // namespace

ChangeTable::ChangeTable(RestaurantReservation reservation, QList<RestaurantTable> tables, QWidget* parent)
    : QWidget(parent),
      reservation_(std::move(reservation)),
      tables_(std::move(tables)),
      stack_(new QStackedLayout(this)),
      buttons_(new QWidget) {
    setObjectName(QStringLiteral("restaurant_change_table"));
    // The order of these two calls matters: setLoading relies on progress being index 0 and the
    // buttons index 1. The first widget added is the one shown, which matches loading_ starting as
    // true.
    stack_->addWidget(progressArea(200));
    stack_->addWidget(buttons_);
    new FlowLayout(buttons_, 8, 8);
    auto loading = loadOrders();
}

// Read from the widget tree, so there is no separate list to keep in step when showTables replaces
// the buttons.
QList<QPushButton*> ChangeTable::tableButtons() const {
    return buttons_->findChildren<QPushButton*>();
}

// Fills the dialog once. After a failed fetch the order list stays empty, so the tables are
// filtered against no orders and the dialog still leaves its progress page.
QCoro::Task<> ChangeTable::loadOrders() {
    QPointer<ChangeTable> self(this);
    QList<RestaurantReservation> orders;
    try {
        QCoro::Task<CrudPage<RestaurantReservation>> fetching = RestaurantService::fetchCurrentReservations();
        orders = (co_await fetching).items;
    } catch (...) {
        qDebug() << "Failed to fetch current restaurant reservations (ChangeTable).";
    }
    // The dialog may have been closed during the fetch, so this check comes before any member is
    // touched.
    if (!self) {
        co_return;
    }
    orders_ = orders;
    showTables(orders_);
}

void ChangeTable::showTables(const QList<RestaurantReservation>& orders) {
    // tableButtons returns a list of its own, so deleting the buttons inside the loop does not
    // disturb it.
    for (QPushButton* old : tableButtons()) {
        delete old;
    }
    for (const RestaurantTable& table : tablesWithoutOrder(tables_, orders)) {
        auto* button = new QPushButton(table.name);
        button->setObjectName(QStringLiteral("change_table_%1").arg(table.id));
        styleFilledButton(button);
        // The id is copied for the click handler because table refers to a list that is gone when
        // the loop ends.
        const qint64 id = table.id;
        connect(button, &QPushButton::clicked, this, [this, id] { auto moving = onClick(id); });
        buttons_->layout()->addWidget(button);
    }
    setLoading(false);
}

// setLoading hides the buttons and also makes a second call return at the top. After a success
// loading stays on, so no table can be picked between the move and the closing of the dialog.
QCoro::Task<> ChangeTable::onClick(qint64 tableId) {
    if (loading_) {
        co_return;
    }
    QPointer<ChangeTable> self(this);
    setLoading(true);
    // C++ does not allow co_await inside a catch block, so the exception is stored and handled
    // after it.
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> changing = RestaurantService::changeTable(reservation_.id, tableId);
        co_await changing;
    } catch (...) {
        qDebug() << "Failed to change table";
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        // The tables come back so the user can pick again or close the dialog; after a lost answer only once
        // the order beneath shows whether it moved.
        co_await reportFailedWrite(this, failure);
        // The report above is awaited, and the dialog may have been closed in that time, so self
        // is checked a second time.
        if (self) {
            setLoading(false);
        }
        co_return;
    }
    Q_EMIT moved();
}

void ChangeTable::setLoading(bool loading) {
    loading_ = loading;
    stack_->setCurrentIndex(loading ? 0 : 1);
}

MoveToRoomServiceCurrentBookings::MoveToRoomServiceCurrentBookings(qint64 reservationId, QWidget* parent)
    : QWidget(parent), reservationId_(reservationId), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("restaurant_move_to_room_service"));
    auto loading = load();
}

// Runs from the constructor and again from the Refresh button. It empties the stack first, so a
// retry starts with the progress page alone.
QCoro::Task<> MoveToRoomServiceCurrentBookings::load() {
    QPointer<MoveToRoomServiceCurrentBookings> self(this);
    loading_ = true;
    while (stack_->count() > 0) {
        QWidget* old = stack_->widget(0);
        stack_->removeWidget(old);
        // deleteLater rather than delete: on a retry this page holds the very button whose clicked
        // signal is still being handled.
        old->deleteLater();
    }
    stack_->addWidget(progressArea(100));
    const QDate today = Clock::instance().now().date();
    // The optional keeps a failed fetch apart from an empty answer: no value leads to the error
    // page with Refresh, an empty list to the note that there are no bookings.
    std::optional<QList<RoomReservationRead>> answer;
    QString failure;
    try {
        // Start and end are the same moment, today at 00:00 by Clock.
        QCoro::Task<QList<RoomReservationRead>> fetching =
            FolioService::fetchReservations(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(0, 0)));
        answer = co_await fetching;
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    loading_ = false;
    if (!answer) {
        showFailure(failure);
        co_return;
    }
    // Cleared first, so the list holds just the bookings of the latest answer.
    bookings_.clear();
    for (const RoomReservationRead& booking : *answer) {
        if (!booking.folio.invoiceFoodFolio) {
            bookings_.append(booking);
        }
    }
    showBookings();
}

void MoveToRoomServiceCurrentBookings::showFailure(const QString& error) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QLabel* text = plainLabel(error);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* retry = new QPushButton(l10n.commonRefresh());
    retry->setObjectName(QStringLiteral("move_room_service_retry"));
    // load removes this page together with the progress page below it.
    connect(retry, &QPushButton::clicked, this, [this] { auto again = load(); });
    layout->addWidget(retry, 0, Qt::AlignRight);
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

// Builds one of two pages. Without bookings it is a note with no buttons, and chips_ and move_
// stay null, which choose and onSubmit check by way of chips_.
void MoveToRoomServiceCurrentBookings::showBookings() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    if (bookings_.isEmpty()) {
        page->setMinimumHeight(100);
        QLabel* none = plainLabel(l10n.restaurantNoCurrentBookings());
        none->setObjectName(QStringLiteral("move_room_service_none"));
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        layout->addWidget(none, 0, Qt::AlignCenter);
        stack_->addWidget(page);
        stack_->setCurrentWidget(page);
        return;
    }
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    auto* chipArea = new QWidget;
    auto* flow = new FlowLayout(chipArea, 8, 8);
    chips_ = new QButtonGroup(this);
    chips_->setExclusive(true);
    for (const RoomReservationRead& booking : bookings_) {
        // The chip's name is looked up in three steps: the assigned room, else the unassigned room
        // of the booked type, else this fixed text. A booking without a room and with type 4 gets
        // the name of type 4's unassigned room, if the session knows that type.
        QString roomName = QStringLiteral("Unassigned");
        if (session) {
            bool found = false;
            for (const Room& room : session->rooms()) {
                if (booking.room && room.id == *booking.room) {
                    roomName = room.name;
                    found = true;
                    break;
                }
            }
            if (!found) {
                for (const RoomType& type : session->roomTypes()) {
                    if (type.id == booking.roomType) {
                        roomName = type.unassignedRoom().name;
                    }
                }
            }
        }
        auto* chip = new QToolButton;
        chip->setObjectName(QStringLiteral("move_booking_%1").arg(booking.id));
        chip->setCheckable(true);
        chip->setMinimumWidth(100);
        chip->setText(roomName + QLatin1Char('\n') + booking.guest.party.name);
        chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The booking id doubles as the button id, so choose and onSubmit get from booking to chip
        // and back without a map. checkedId is -1 when no chip is checked.
        chips_->addButton(chip, int(booking.id));
        flow->addWidget(chip);
    }
    layout->addWidget(chipArea);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* back = new QPushButton(l10n.commonBack());
    back->setObjectName(QStringLiteral("move_room_service_back"));
    styleTextButton(back);
    connect(back, &QPushButton::clicked, this, &MoveToRoomServiceCurrentBookings::finished);
    move_ = new QPushButton(l10n.restaurantMoveButton());
    move_->setObjectName(QStringLiteral("move_room_service_submit"));
    styleFilledButton(move_);
    move_->setEnabled(false);  // waits for a chosen booking
    // idClicked comes from choose as well, since that clicks the chip. A click during a transfer
    // leaves the button disabled.
    connect(chips_, &QButtonGroup::idClicked, this, [this] { move_->setEnabled(!busy_); });
    connect(move_, &QPushButton::clicked, this, [this] { auto moving = onSubmit(); });
    row->addWidget(back);
    row->addWidget(move_);
    layout->addLayout(row);
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

// Goes through click, so the exclusive selection and the enabling of Move work as for a tap. An id
// without a chip, or a call before the chips exist, does nothing.
void MoveToRoomServiceCurrentBookings::choose(qint64 bookingId) {
    if (chips_) {
        if (QAbstractButton* chip = chips_->button(int(bookingId))) {
            chip->click();
        }
    }
}

// Order of work: note the ids and texts, transfer, signal finished, show the message, then go to
// the booking. Without a checked chip it returns before any of this.
QCoro::Task<> MoveToRoomServiceCurrentBookings::onSubmit() {
    if (busy_ || !chips_ || chips_->checkedId() < 0) {
        co_return;
    }
    const qint64 bookingId = chips_->checkedId();
    qint64 folioId = 0;
    for (const RoomReservationRead& booking : bookings_) {
        if (booking.id == bookingId) {
            folioId = booking.folio.id;
        }
    }
    QPointer<MoveToRoomServiceCurrentBookings> self(this);
    busy_ = true;
    move_->setEnabled(false);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // The texts are fetched before the wait because looking them up needs this widget.
    const QString done = l10n.restaurantOrderTransferred();
    const QString failed = l10n.restaurantTransferFailed();
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> moving = RestaurantService::transferToRoomService(reservationId_, bookingId);
        co_await moving;
    } catch (...) {
        qDebug() << "Failed to transfer restaurant order";
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        // A transfer whose answer was lost may have been made: the order page beneath is loaded anew first.
        co_await reloadIfUnknownWrite(this, failure);
        if (!self) {
            co_return;
        }
        busy_ = false;
        // Shown once the dialog has closed, so the message stays on the order page beneath.
        Q_EMIT finished();
        // The finished signal may lead to this widget being deleted, so self is checked again
        // before the message uses it.
        if (self) {
            showSnackBar(self, withUnknownWriteNote(failed, failure), MessageType::error);
        }
        co_return;
    }
    Q_EMIT finished();
    if (self) {
        showSnackBar(self, done, MessageType::success);
    }
    // Uses only locals, so it also runs when the widget went with its dialog. Folio 12 and booking
    // 34 give "/room/bookings/12/34".
    if (AppRouter* router = AppRouter::instance()) {
        router->go(QStringLiteral("/room/bookings/%1/%2").arg(folioId).arg(bookingId));
    }
}
