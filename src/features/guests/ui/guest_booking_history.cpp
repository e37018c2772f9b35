/*
 * Loads one guest's bookings and shows them as a table, with a progress indicator while waiting
 * and an error notice on failure. asyncInit() resets the state, fetches and stores the outcome;
 * render() picks the page of the stacked widget from failed_ and bookings_ alone. Refresh in
 * either notice runs asyncInit() again, and a generation counter makes sure that only the latest
 * request may change the state.
 */
#include "features/guests/ui/guest_booking_history.h"

#include "app_localizations.h"
#include "core/json_read.h"
#include "core/utilities.h"
#include "features/guests/guest_service.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// An unreadable text gives no value instead of an exception, so one bad date does not stop the
// table. The conversion to local time comes before the day is taken: 23:30 UTC on March 5 is March
// 6 at UTC+2.
std::optional<QDate> localDate(const QString& text) {
    try {
        return json::parseDateTime(text, QStringLiteral("date")).toLocalTime().date();
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

}  // namespace

// Each end falls back on its own: if only the end cannot be read, the start is still formatted and
// the end appears as the backend sent it.
QString GuestBookingHistory::datesText(const BookingHistoryRoomReservation& booking) {
    const std::optional<QDate> start = localDate(booking.start);
    const std::optional<QDate> end = localDate(booking.end);
    return (start ? shortDateFmt.format(*start) : booking.start) + QStringLiteral(" \u2013 ") +
           (end ? longDateFmt.format(*end) : booking.end);
}

QString GuestBookingHistory::_roomLabel(const UserConfigInheritedWidget* session,
                                        const BookingHistoryRoomReservation& booking) {
    if (!session) {
        return {};
    }
    std::optional<Room> room;
    // A booking without a room id matches nothing here, and neither does an id missing from the
    // session's list; both go on to the room type below.
    for (const Room& candidate : session->rooms()) {
        if (booking.room && candidate.id == *booking.room) {
            room = candidate;
            break;
        }
    }
    if (!room) {
        for (const RoomType& type : session->roomTypes()) {
            if (type.id == booking.roomType) {
                room = type.unassignedRoom();
                break;
            }
        }
    }
    if (!room) {
        return {};
    }
    return room->name + QStringLiteral(" (") + room->roomType.toString() + QLatin1Char(')');
}

// asyncInit() comes last because it runs at once up to its first wait and calls render(), which
// needs the stacked widget and its pages in place.
GuestBookingHistory::GuestBookingHistory(qint64 guestId, QWidget* parent)
    : QWidget(parent),
      guestId_(guestId),
      body_(new QStackedWidget),
      progress_(new FullScreenProgress),
      table_(new DvDataTable) {
    setObjectName(QStringLiteral("guest_booking_history"));
    body_->addWidget(progress_);
    table_->setObjectName(QStringLiteral("booking_history_table"));
    body_->addWidget(table_);
    AppScaffold::Options frame;
    frame.title = QStringLiteral("Past Bookings");
    frame.hideDrawer = true;
    frame.body = body_;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(frame)));
    asyncInit();
}

QCoro::Task<> GuestBookingHistory::asyncInit() {
    // Each call takes a new number. If Refresh starts request 2 while request 1 is still waiting,
    // the answer to 1 finds generation_ at 2 and is dropped.
    const quint64 generation = ++generation_;
    bookings_.reset();
    failed_ = false;
    render();
    QPointer<GuestBookingHistory> self(this);
    // Stays without a value when the request throws, which marks the failure below. An empty list
    // is a value and counts as success.
    std::optional<QList<BookingHistoryRoomReservation>> answer;
    try {
        answer = co_await GuestService::bookingHistory(guestId_);
    } catch (...) {
    }
    // The widget may have been destroyed during the wait, so self is tested before the member
    // generation_ is read.
    if (!self || generation != generation_) {
        co_return;
    }
    if (answer) {
        bookings_ = std::move(*answer);
    } else {
        // Shown with Refresh rather than an endless indicator.
        failed_ = true;
    }
    render();
}

void GuestBookingHistory::render() {
    if (notice_) {
        body_->removeWidget(notice_);
        // Refresh is handled inside the notice's own callback, which leads here through
        // asyncInit(). Deleting the notice directly would destroy it while its code is still
        // running.
        notice_->deleteLater();
        notice_ = nullptr;
    }
    // Tested before bookings_, which is empty after a failure too and would otherwise bring back
    // the progress indicator.
    if (failed_) {
        FullPageNotice::Options options;
        options.type = MessageType::error;
        options.text = QStringLiteral("Error occurred");
        options.onRefresh = [this](bool) { asyncInit(); };
        options.docsPage = DocsPage::guests;
        notice_ = new FullPageNotice(std::move(options));
        notice_->setObjectName(QStringLiteral("booking_history_error"));
        body_->addWidget(notice_);
        body_->setCurrentWidget(notice_);
        return;
    }
    if (!bookings_) {
        body_->setCurrentWidget(progress_);
        return;
    }
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    DvTableInputs<BookingHistoryRoomReservation> inputs;
    inputs.rows = *bookings_;
    DvColumn<BookingHistoryRoomReservation> dates;
    dates.label = QStringLiteral("Dates");
    dates.value = [](const BookingHistoryRoomReservation& booking) { return datesText(booking); };
    // The cell reads as an arrow from the first day to the last, as the other stay ranges do.
    dates.cell = [](const BookingHistoryRoomReservation& booking) {
        // The text to replace must equal the separator that datesText() writes, with its spaces;
        // otherwise the dash stays.
        DvCell cell{datesText(booking).replace(QStringLiteral(" \u2013 "), QStringLiteral(" \u2192 "))};
        cell.bold = true;
        return cell;
    };
    dates.flex = 1.6;
    dates.priority = DvColumnPriority::primary;
    // Sorting uses the start as the backend sent it, since the displayed text would sort by month
    // name, with "Apr" before "Mar".
    dates.sortKey = [](const BookingHistoryRoomReservation& booking) { return QVariant(booking.start); };
    DvColumn<BookingHistoryRoomReservation> room;
    room.label = QStringLiteral("Room");
    room.value = [session](const BookingHistoryRoomReservation& booking) {
        return _roomLabel(session, booking);
    };
    room.flex = 1.4;
    room.sortKey = [session](const BookingHistoryRoomReservation& booking) {
        return QVariant(_roomLabel(session, booking));
    };
    inputs.columns = {dates, room};
    inputs.rowKey = [](const BookingHistoryRoomReservation& booking) {
        return QStringLiteral("booking_history_row_%1").arg(booking.id);
    };
    // The folio comes before the booking in the path: folio 12 and booking 34 open
    // "/room/bookings/12/34". Without a router a tap does nothing.
    inputs.onTap = [](const BookingHistoryRoomReservation& booking) {
        if (AppRouter* router = AppRouter::instance()) {
            auto opening =
                router->push(QStringLiteral("/room/bookings/%1/%2").arg(booking.folio).arg(booking.id));
        }
    };
    FullPageNotice::Options empty;
    empty.type = MessageType::info;
    empty.text = QStringLiteral("No past reservations found");
    empty.onRefresh = [this](bool) { asyncInit(); };
    empty.docsPage = DocsPage::guests;
    auto* notice = new FullPageNotice(std::move(empty));
    notice->setObjectName(QStringLiteral("booking_history_empty"));
    // An empty list still shows the table page; the table receives this notice for that case, so
    // body_ needs no page for it.
    inputs.emptyNotice = notice;
    table_->setInputs(std::move(inputs));
    body_->setCurrentWidget(table_);
}
