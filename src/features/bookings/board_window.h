#pragma once

#include "shared/models/folio_models.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

// The board's window: start is the local midnight of its first day, end the local midnight after its last
// day.
struct BookingRange {
    QDateTime start;
    QDateTime end;

    int days() const;
    friend bool operator==(const BookingRange& a, const BookingRange& b) {
        return a.start == b.start && a.end == b.end;
    }
};

// The window lengths a user can choose; the longest window the board loads.
inline constexpr int bookingWindowChoices[] = {14, 28, 56};
inline constexpr int maxBookingWindowDays = 70;
inline constexpr int defaultBookingWindowDays = 28;

// The window of the given length beginning on the date of start (calendar days, local midnights).
BookingRange bookingRangeFrom(const QDateTime& start, int days);
// The window of the given length starting four days before today, so today is its fifth day.
BookingRange defaultBookingRange(int days = defaultBookingWindowDays);
// At most 70 days: a longer window ends 70 days after its start.
BookingRange clampBookingRange(const BookingRange& range);
// The same length, starting the given number of calendar days later (earlier when negative).
BookingRange shiftBookingRange(const BookingRange& range, int days);
// Today's date lies on or after the start's date and on or before the end's date (the end date counts).
bool bookingRangeIncludesToday(const BookingRange& range);
// A stored window length counts only as one of the choices; anything else gives none.
std::optional<int> validWindowDays(int stored);

// A stay covers the dates from its start's date up to, not including, its end's date; a stay that starts and
// ends on one date covers that date. Dates are local calendar dates.
bool occupiesDay(const QDateTime& start, const QDateTime& end, const QDate& day);

// The first day of the window on which one of the bookings stays (end after the day's midnight, start before
// the next midnight); none when no booking does.
std::optional<QDate> firstDateWithBooking(const BookingRange& range,
                                          const QList<RoomReservationRead>& bookings);
// The day to select when the selected day must be chosen again: the first day with a booking, else today when
// the window holds it, else the window's first day.
QDate resolveSelectedDate(const BookingRange& range, const QList<RoomReservationRead>& bookings);

// The bookings of one window answer, split as the board shows them.
struct BoardBookings {
    QList<RoomReservationRead> all;
    // Without the cancelled and no-show bookings.
    QList<RoomReservationRead> board;
    // Without a room and not cancelled: a no-show without a room still needs attention.
    QList<RoomReservationRead> unassigned;
};

BoardBookings splitBoardBookings(QList<RoomReservationRead> answer);
