/*
 * Works out which days the booking board shows, which day it selects and which bookings go into
 * which of its lists. Ranges are built by bookingRangeFrom, so default and shifted windows begin
 * and end at a local day start, and lengths are counted in calendar dates rather than hours. The
 * functions hold no state: a caller passes a range and the bookings and gets new values back.
 */
#include "features/bookings/board_window.h"
#include "core/local_today.h"

#include "core/clock.h"
#include "core/utilities.h"
#include "shared/models/booking_status.h"

#include <algorithm>
#include <iterator>

namespace {}  // namespace

int BookingRange::days() const {
    return calendarDaysBetween(start.toLocalTime().date(), end.toLocalTime().date());
}

// The end is derived from the date, not by adding hours, so a window across a clock change still
// ends at a day start. 10 March 15:30 with 14 days gives 10 March to 24 March, both at midnight.
BookingRange bookingRangeFrom(const QDateTime& start, int days) {
    const QDate first = start.toLocalTime().date();
    return BookingRange{first.startOfDay(), first.addDays(days).startOfDay()};
}

BookingRange defaultBookingRange(int days) {
    return bookingRangeFrom(localToday().addDays(-4).startOfDay(), days);
}

BookingRange clampBookingRange(const BookingRange& range) {
    if (range.days() <= maxBookingWindowDays) {
        return range;
    }
    // Only the end moves, and it takes over the start's time of day, so an 84-day window keeps its
    // start and loses its last 14 days.
    const QDateTime start = range.start.toLocalTime();
    return BookingRange{range.start, QDateTime(start.date().addDays(maxBookingWindowDays), start.time())};
}

BookingRange shiftBookingRange(const BookingRange& range, int days) {
    return bookingRangeFrom(range.start.toLocalTime().date().addDays(days).startOfDay(), range.days());
}

bool bookingRangeIncludesToday(const BookingRange& range) {
    const QDate day = localToday();
    return day >= range.start.toLocalTime().date() && day <= range.end.toLocalTime().date();
}

std::optional<int> validWindowDays(int stored) {
    for (int choice : bookingWindowChoices) {
        if (choice == stored) {
            return choice;
        }
    }
    return std::nullopt;
}

// A stay from the 10th to the 12th covers the 10th and 11th. Without the one-date case, a stay
// within a single day would cover nothing.
bool occupiesDay(const QDateTime& start, const QDateTime& end, const QDate& day) {
    const QDate first = start.toLocalTime().date();
    const QDate last = end.toLocalTime().date();
    if (first == last) {
        return day == first;
    }
    return day >= first && day < last;
}

std::optional<QDate> firstDateWithBooking(const BookingRange& range,
                                          const QList<RoomReservationRead>& bookings) {
    const QDate first = range.start.toLocalTime().date();
    // Days form the outer loop, so the earliest day wins whatever order the bookings come in.
    for (int i = 0; i < range.days(); ++i) {
        const QDateTime dayStart = first.addDays(i).startOfDay();
        const QDateTime next = first.addDays(i + 1).startOfDay();
        for (const RoomReservationRead& booking : bookings) {
            if (booking.end > dayStart && booking.start < next) {
                return dayStart.date();
            }
        }
    }
    return std::nullopt;
}

QDate resolveSelectedDate(const BookingRange& range, const QList<RoomReservationRead>& bookings) {
    if (const std::optional<QDate> day = firstDateWithBooking(range, bookings)) {
        return *day;
    }
    const QDate now = localToday();
    // The end's date is excluded because it is the day after the window's last day.
    if (now >= range.start.toLocalTime().date() && now < range.end.toLocalTime().date()) {
        return now;
    }
    return range.start.toLocalTime().date();
}

// The lists overlap: a confirmed booking without a room is in both board and unassigned.
BoardBookings splitBoardBookings(QList<RoomReservationRead> answer) {
    const auto onBoard = [](const RoomReservationRead& booking) {
        return booking.statusRoom != BookingStatus::noShow && booking.statusRoom != BookingStatus::cancelled;
    };
    const auto waiting = [](const RoomReservationRead& booking) {
        return !booking.room && booking.statusRoom != BookingStatus::cancelled;
    };
    // A large window holds thousands of bookings: each list is sized once, and the board shares the answer's
    // list when nothing is left out of it.
    const auto boardCount = std::count_if(answer.cbegin(), answer.cend(), onBoard);
    const auto waitingCount = std::count_if(answer.cbegin(), answer.cend(), waiting);
    BoardBookings split;
    if (boardCount == answer.size()) {
        split.board = answer;
    } else {
        split.board.reserve(boardCount);
        std::copy_if(answer.cbegin(), answer.cend(), std::back_inserter(split.board), onBoard);
    }
    split.unassigned.reserve(waitingCount);
    std::copy_if(answer.cbegin(), answer.cend(), std::back_inserter(split.unassigned), waiting);
    // The move comes last because both copies above still read answer.
    split.all = std::move(answer);
    return split;
}
