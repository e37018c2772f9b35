#pragma once

#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "shared/models/booking_next_action.h"
#include "shared/models/folio_models.h"
#include "shared/models/rooms_models.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>

#include <optional>

// One calendar day of the board's window with the figures the front desk needs.
struct DayBookings {
    QDateTime dayStart;  // local midnight
    QDateTime dayEnd;    // local midnight of the next calendar day
    int totalRooms = 0;
    QSet<qint64> occupiedRooms;
    QSet<qint64> blockedRooms;
    int unassigned = 0;
    int guests = 0;
    int arrivals = 0;
    int departures = 0;
    int arrived = 0;
    int departed = 0;
    // Every booking overlapping the day, whatever its status, in input order.
    QList<RoomReservationRead> bookings;

    QDate date() const { return dayStart.date(); }
    int sellableRooms() const;
    int roomsSold() const;
    // A fraction; above 1 when a blocked room is also sold.
    double occupancyRate() const;
    // May be negative.
    int availableToSell() const;
};

// Cuts the window into local calendar days, from start's date up to but excluding end's date. Overlaps are
// compared as instants and strictly, so a stay ending exactly at midnight is no departure of the next day.
QList<DayBookings> prepareDayBookings(const QList<BlockedRooms>& blockers, const QDateTime& end,
                                      const QList<OTABlock>& holds,
                                      const QList<RoomReservationRead>& reservations,
                                      const QList<Room>& rooms, const QDateTime& start);

// The occupancy as a whole percentage, halves rounded away from zero.
int occupancyPercent(double rate);

enum class ListAction { none, confirmPayment, assignRoom, checkIn, checkOut, openFolio };

// The one-tap step of a day-list row and the next step it came from.
struct BookingListAction {
    ListAction action = ListAction::none;
    std::optional<BookingNextAction> next;

    bool locked() const;
};

// day and today are local calendar dates: nothing is checked in or out on a future day, a guest is checked
// in from the first day of the stay on, and the billing steps open the folio once the guest has left.
BookingListAction listActionFor(std::optional<Money> claimedAmount, const std::optional<QDateTime>& checkin,
                                const std::optional<QDateTime>& checkout, const QDate& day, int effectiveRole,
                                const QDateTime& end, std::optional<qint64> invoiceRoomFolio,
                                std::optional<qint64> room, const QDateTime& start, int statusRoom,
                                const QDate& today);

// The same for a listed booking.
BookingListAction listActionFor(const RoomReservationRead& booking, const QDate& day, int effectiveRole,
                                const QDate& today);

// The holds overlapping a day (ending after its start, starting before the next local midnight).
bool holdOverlapsDay(const OTABlock& hold, const QDate& day);
