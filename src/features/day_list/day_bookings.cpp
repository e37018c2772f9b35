/*
 * Turns a window of bookings, blocked rooms and channel holds into per-day front desk figures, and
 * picks the single step a day-list row offers for a booking. prepareDayBookings fills one
 * DayBookings per local date, and the occupancy methods derive their numbers from its room sets
 * and counters. listActionFor takes the booking's general next step and keeps it only where it
 * fits the viewed day and today. The day figures and holdOverlapsDay share one strict overlap
 * test, so both agree on which day a hold touches.
 */
#include "features/day_list/day_bookings.h"

#include "shared/models/booking_status.h"

#include <QTime>

#include <cmath>

namespace {

QDateTime localMidnight(const QDate& date) {
    return QDateTime(date, QTime(0, 0));
}

// Strict on both sides, compared as instants whatever zone each value carries.
bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& dayStart,
              const QDateTime& dayEnd) {
    return end > dayStart && start < dayEnd;
}

// Cancelled, no-show and hourly bookings stay in the day's list but add nothing to its figures.
bool counted(const RoomReservationRead& booking) {
    return booking.statusRoom != BookingStatus::cancelled && booking.statusRoom != BookingStatus::noShow &&
           !booking.folio.invoiceByHour;
}

}  // namespace

int DayBookings::sellableRooms() const {
    return totalRooms - static_cast<int>(blockedRooms.size());
}

// Each booking without a room counts as one room sold, since it will need one.
int DayBookings::roomsSold() const {
    return static_cast<int>(occupiedRooms.size()) + unassigned;
}

double DayBookings::occupancyRate() const {
    const int sellable = sellableRooms();
    // With 10 rooms, 2 blocked, 5 occupied and 1 unassigned this is 6 / 8 = 0.75. When every room
    // is blocked the rate is 0, which avoids a division by zero.
    return sellable < 1 ? 0.0 : static_cast<double>(roomsSold()) / sellable;
}

int DayBookings::availableToSell() const {
    // The union takes off a room that is both occupied and blocked only once: 10 rooms, occupied
    // {1, 2, 3}, blocked {3, 4} and 1 unassigned leave 10 - 4 - 1 = 5.
    return totalRooms - static_cast<int>((occupiedRooms | blockedRooms).size()) - unassigned;
}

int occupancyPercent(double rate) {
    // A rate of 0.125 gives 12.5 and so 13.
    return static_cast<int>(std::round(rate * 100));
}

QList<DayBookings> prepareDayBookings(const QList<BlockedRooms>& blockers, const QDateTime& end,
                                      const QList<OTABlock>& holds,
                                      const QList<RoomReservationRead>& reservations,
                                      const QList<Room>& rooms, const QDateTime& start) {
    // Rooms not marked deleted. Occupied and blocked rooms are checked against this set, so a
    // deleted room never enters a figure that is measured against totalRooms.
    QSet<qint64> roomIds;
    for (const Room& room : rooms) {
        if (!room.deleted) {
            roomIds.insert(room.id);
        }
    }
    const QDate first = start.toLocalTime().date();
    // From the 3rd at 14:00 to the 5th at 10:00 this is 2 days, the 3rd and the 4th. An end on or
    // before the first date gives no days.
    const qint64 dayCount = first.daysTo(end.toLocalTime().date());
    QList<DayBookings> days;
    for (qint64 i = 0; i < dayCount; ++i) {
        DayBookings day;
        day.dayStart = localMidnight(first.addDays(i));
        // Built from the next date rather than by adding 24 hours, so a day on which the clocks
        // change keeps its true length.
        day.dayEnd = localMidnight(first.addDays(i + 1));
        day.totalRooms = static_cast<int>(roomIds.size());
        for (const RoomReservationRead& booking : reservations) {
            if (!overlaps(booking.start, booking.end, day.dayStart, day.dayEnd)) {
                continue;
            }
            day.bookings.append(booking);
            if (!counted(booking)) {
                continue;
            }
            // A stay from the 1st at 14:00 to the 3rd at 11:00 is an arrival on the 1st, occupies
            // its room on the 1st and 2nd, and is a departure on the 3rd, when neither its room
            // nor its guests count any more.
            if (booking.end < day.dayEnd) {
                ++day.departures;
                day.departed += booking.checkout ? 1 : 0;
            } else {
                if (!booking.room) {
                    // A booking whose room is not in roomIds counts neither as occupied nor as
                    // unassigned, but its guests are still added.
                    ++day.unassigned;
                } else if (roomIds.contains(*booking.room)) {
                    day.occupiedRooms.insert(*booking.room);
                }
                day.guests += booking.adults + booking.children;
            }
            if (booking.start > day.dayStart) {
                ++day.arrivals;
                day.arrived += booking.checkin ? 1 : 0;
            }
        }
        for (const BlockedRooms& blocker : blockers) {
            if (overlaps(blocker.start, blocker.end, day.dayStart, day.dayEnd)) {
                for (qint64 room : blocker.rooms) {
                    if (roomIds.contains(room)) {
                        day.blockedRooms.insert(room);
                    }
                }
            }
        }
        for (const OTABlock& hold : holds) {
            if (overlaps(hold.start, hold.end, day.dayStart, day.dayEnd) &&
                roomIds.contains(hold.source.room)) {
                // The same set as for the blockers, so a room both blocked and held counts once.
                day.blockedRooms.insert(hold.source.room);
            }
        }
        days.append(std::move(day));
    }
    return days;
}

bool BookingListAction::locked() const {
    // Opening the folio is never locked, even when the step behind it has a blocker.
    return next && next->blocker != BookingActionBlocker::none && action != ListAction::openFolio;
}

BookingListAction listActionFor(std::optional<Money> claimedAmount, const std::optional<QDateTime>& checkin,
                                const std::optional<QDateTime>& checkout, const QDate& day, int effectiveRole,
                                const QDateTime& end, std::optional<qint64> invoiceRoomFolio,
                                std::optional<qint64> room, const QDateTime& start, int statusRoom,
                                const QDate& today) {
    const BookingNextAction next =
        nextActionFor(std::nullopt, claimedAmount, checkin, checkout, effectiveRole, room, {}, statusRoom);
    const bool notFuture = day <= today;
    ListAction action = ListAction::none;
    switch (next.action) {
        case BookingAction::confirmPayment:
            action = ListAction::confirmPayment;
            break;
        case BookingAction::assignRoom:
            action = ListAction::assignRoom;
            break;
        case BookingAction::checkIn:
            // With a stay starting on the 10th and today the 9th, no check-in is offered whichever
            // day is viewed.
            if (notFuture && start.toLocalTime().date() <= today) {
                action = ListAction::checkIn;
            }
            break;
        case BookingAction::checkOut:
            // Compared with the viewed day, not today: a stay ending on the 12th offers no
            // check-out on the row of the 11th, even when today is the 12th.
            if (notFuture && end.toLocalTime().date() <= day) {
                action = ListAction::checkOut;
            }
            break;
        case BookingAction::generateRoomInvoice:
        case BookingAction::generateFoodInvoice:
        case BookingAction::settleInvoice:
            // All billing steps become one action here, and only for a booking that has been
            // checked out and has no room invoice yet.
            if (statusRoom != BookingStatus::invoiced && !invoiceRoomFolio && checkout) {
                action = ListAction::openFolio;
            }
            break;
        case BookingAction::none:
            break;
    }
    // A step that does not fit the day is dropped together with next, so such a row has no action
    // and is not locked.
    if (action == ListAction::none) {
        return {};
    }
    return BookingListAction{action, next};
}

BookingListAction listActionFor(const RoomReservationRead& booking, const QDate& day, int effectiveRole,
                                const QDate& today) {
    // Without a booking session there is no claimed amount, which is passed on as none rather than
    // zero.
    std::optional<Money> claimed;
    if (booking.bookingSession) {
        claimed = booking.bookingSession->advanceDeposit;
    }
    return listActionFor(claimed, booking.checkin, booking.checkout, day, effectiveRole, booking.end,
                         booking.folio.invoiceRoomFolio, booking.room, booking.start, booking.statusRoom,
                         today);
}

bool holdOverlapsDay(const OTABlock& hold, const QDate& day) {
    return overlaps(hold.start, hold.end, localMidnight(day), localMidnight(day.addDays(1)));
}
