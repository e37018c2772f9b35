/*
 * Checks the rules behind the day list without building a widget, in three groups.
 * prepareDayBookings turns blocks, holds, stays and rooms into one record per calendar day, whose
 * room counts and guests are compared with figures worked out by hand. listActionFor picks the
 * next step for a single booking from its stamps, status, room, invoice and the user's role.
 * BookingActionLabel words such a step for a button, under a fixture that fixes the language
 * first. Dates run around 10 March 2025, mostly through the at(month, day, hour) helper.
 */
#include "../board/board_fixtures.h"
#include "app_localizations.h"
#include "features/day_list/day_bookings.h"
#include "shared/ui/booking_action_bar.h"

#include <gtest/gtest.h>

using namespace board;

namespace {

// Ids run from 1 to 10 and match the room ids used by the stays and the blocker below. Leaving out
// the third argument of room() keeps them all in service; passing true there marks a room as
// deleted.
QList<Room> tenRooms(const RoomType& type) {
    QList<Room> rooms;
    for (qint64 id = 1; id <= 10; ++id) {
        rooms.append(room(id, type));
    }
    return rooms;
}

// Fills only the rooms and the period and leaves other fields at their defaults. The arguments are
// taken by value and moved, so callers can pass temporaries or braces.
BlockedRooms blocker(QList<qint64> rooms, QDateTime start, QDateTime end) {
    BlockedRooms blocked;
    blocked.rooms = std::move(rooms);
    blocked.start = std::move(start);
    blocked.end = std::move(end);
    return blocked;
}

}  // namespace

// Room 1 is both blocked and occupied, which is the case that separates the figures. Ten rooms
// less one blocked leave 9 to sell, and 9 stays sell 9, a rate of 1.0. Room 10 alone is neither
// blocked nor occupied, so 1 is still available, where 9 minus 9 would give 0.
TEST(DayBookingsTest, BlockedAndSoldRoomCountsOnBothSidesAndUnassignedOverbook) {
    const RoomType type = board::type(1, "Double");
    QList<RoomReservationRead> stays;
    for (qint64 id = 1; id <= 9; ++id) {  // room 1 is blocked and sold, rooms 2..9 sold
        // Stay and room share the id. The fixture counts two guests a stay, hence the 18 guests
        // below.
        stays.append(booking(id, id, at(3, 9, 14), at(3, 12, 11)));
    }
    const QList<BlockedRooms> blockers{blocker({1}, at(3, 9), at(3, 13))};
    // The end of the range is the second argument and the start is the last. Both are date-times,
    // so swapping them still compiles. The end is exclusive: 10 March to 11 March gives one day.
    QList<DayBookings> days = prepareDayBookings(blockers, at(3, 11), {}, stays, tenRooms(type), at(3, 10));
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].sellableRooms(), 9);
    EXPECT_EQ(days[0].roomsSold(), 9);
    EXPECT_DOUBLE_EQ(days[0].occupancyRate(), 1.0);
    EXPECT_EQ(days[0].availableToSell(), 1);
    EXPECT_EQ(days[0].guests, 18);

    // Four stays without a room add to the sold count, 9 + 4 = 13, and use up the one free room: 1
    // - 4 = -3. A negative figure is the size of the overbooking and must not be clamped to zero.
    for (qint64 id = 20; id < 24; ++id) {
        stays.append(booking(id, std::nullopt, at(3, 9, 14), at(3, 12, 11)));
    }
    days = prepareDayBookings(blockers, at(3, 11), {}, stays, tenRooms(type), at(3, 10));
    EXPECT_EQ(days[0].roomsSold(), 13);
    EXPECT_EQ(days[0].availableToSell(), -3);
    EXPECT_EQ(occupancyPercent(2.0 / 3.0), 67);
    EXPECT_EQ(occupancyPercent(0.125), 13);  // halves away from zero
}

// Each stay below hits one exclusion or edge on 10 March. Five are listed, yet just one room
// counts as occupied.
TEST(DayBookingsTest, DeletedRoomsStatusesAndMidnightEdges) {
    const RoomType type = board::type(1, "Double");
    const QList<Room> rooms{room(1, type), room(2, type, true), room(3, type)};
    // The extra child makes three guests here, so the total of 3 + 2 shows that this stay is
    // counted although its room is deleted.
    RoomReservationRead inDeleted = booking(1, 2, at(3, 9, 14), at(3, 12, 11));
    inDeleted.children = 1;
    // Status 3 is cancelled: the stay remains in the day's bookings but adds no occupied room,
    // guest or arrival.
    RoomReservationRead cancelled = booking(2, 3, at(3, 10, 14), at(3, 12, 11), 3);
    // An hourly booking is listed too, but counts neither as an arrival nor as a departure,
    // although it starts and ends on the day.
    RoomReservationRead hourly = booking(3, 3, at(3, 10, 10), at(3, 10, 12));
    hourly.folio.invoiceByHour = true;
    // Covers the night of 10 March in room 1 and ends at 00:00 on the 11th. It supplies the one
    // occupied room and the last 2 of the guests.
    RoomReservationRead toMidnight = booking(4, 1, at(3, 9, 14), at(3, 11, 0));
    toMidnight.checkin = at(3, 9, 15);
    // Starts and ends on 10 March and is already checked in, so it is the one arrival, the one
    // arrived and the one departure. It holds no room overnight, so room 3 is not occupied.
    RoomReservationRead sameDay = booking(5, 3, at(3, 10, 9), at(3, 10, 18));
    sameDay.checkin = at(3, 10, 9);
    OTABlock hold;
    hold.source.room = 2;  // deleted: blocks nothing
    hold.start = at(3, 10);
    hold.end = at(3, 11);
    // The block lasts a single hour, 12:00 to 13:00, and still marks room 3 as blocked for the
    // whole day. Room 2 is named in it as well but drops out because it is deleted.
    const QList<DayBookings> days =
        prepareDayBookings({blocker({2, 3}, at(3, 10, 12), at(3, 10, 13))}, at(3, 12), {hold},
                           {inDeleted, cancelled, hourly, toMidnight, sameDay}, rooms, at(3, 10));
    ASSERT_EQ(days.size(), 2);
    const DayBookings& day = days[0];
    EXPECT_EQ(day.totalRooms, 2);
    EXPECT_EQ(day.blockedRooms, QSet<qint64>{3});
    // the deleted room's guests count, the room does not
    EXPECT_EQ(day.occupiedRooms, QSet<qint64>{1});
    EXPECT_EQ(day.guests, 3 + 2);
    EXPECT_EQ(day.bookings.size(), 5);
    // the stay ending exactly at the next midnight is no departure; the same-day stay is both
    EXPECT_EQ(day.departures, 1);
    EXPECT_EQ(day.arrivals, 1);
    EXPECT_EQ(day.arrived, 1);
    // ...and it does not touch the next day at all
    for (const RoomReservationRead& stay : days[1].bookings) {
        EXPECT_NE(stay.id, 4);
    }
    // A range that ends at 23:00 on its first day holds no full day and gives an empty list.
    EXPECT_TRUE(prepareDayBookings({}, at(3, 10, 23), {}, {}, rooms, at(3, 10)).isEmpty());
    // 10 to 31 March are 22 days and 1 to 6 April are 6, together 28, with 7 April left out.
    EXPECT_EQ(prepareDayBookings({}, at(4, 7), {}, {}, rooms, at(3, 10)).size(), 28);
}

// Neighbouring rows mostly differ in one deciding input. A late arrival can still be checked in
// today, and a future day offers only a missing room or a payment to confirm. Status 2 ends the
// work even without an invoice id, while a checked-out stay with status 1 needs the folio opened
// until an invoice exists.
TEST(DayBookingsTest, ListActionTable) {
    const QDate today(2025, 3, 10);
    const QDate future(2025, 3, 12);
    const QDate yesterday(2025, 3, 9);
    // The rows fill these fields by position. start and end, and invoice and room, are neighbours
    // of the same type, so a swap in a row compiles without a warning.
    struct Case {
        const char* name;
        // An empty value means no claim, while Money() is a claim of zero and still leads to
        // confirmPayment.
        std::optional<Money> claimed;
        std::optional<QDateTime> checkin;
        std::optional<QDateTime> checkout;
        QDate day;
        // For confirming a payment, 60 gets the step locked and 80 gets it open. The same 60 may
        // open a folio without a lock.
        int role;
        QDateTime start;
        QDateTime end;
        std::optional<qint64> invoice;
        std::optional<qint64> room;
        int status;
        ListAction expected;
        bool locked;
    };
    const Case cases[] = {
        {"started yesterday, no check-in",
         {},
         {},
         {},
         today,
         100,
         at(3, 9, 14),
         at(3, 12, 11),
         {},
         12,
         1,
         ListAction::checkIn,
         false},
        {"future day, due to arrive",
         {},
         {},
         {},
         future,
         100,
         at(3, 12, 14),
         at(3, 14, 11),
         {},
         12,
         1,
         ListAction::none,
         false},
        {"future day, no room",
         {},
         {},
         {},
         future,
         100,
         at(3, 12, 14),
         at(3, 14, 11),
         {},
         {},
         1,
         ListAction::assignRoom,
         false},
        {"invoiced",
         {},
         at(3, 8),
         at(3, 9),
         today,
         100,
         at(3, 8, 14),
         at(3, 9, 11),
         {},
         12,
         2,
         ListAction::none,
         false},
        {"on hold with a claim, role 60",
         Money(),
         {},
         {},
         future,
         60,
         at(3, 12, 14),
         at(3, 14, 11),
         {},
         12,
         10,
         ListAction::confirmPayment,
         true},
        {"on hold with a claim, role 80",
         40_money,
         {},
         {},
         today,
         80,
         at(3, 12, 14),
         at(3, 14, 11),
         {},
         12,
         10,
         ListAction::confirmPayment,
         false},
        {"checked in, ends tomorrow",
         {},
         at(3, 9, 15),
         {},
         today,
         100,
         at(3, 9, 14),
         at(3, 11, 11),
         {},
         12,
         1,
         ListAction::none,
         false},
        {"checked in, ended yesterday, yesterday's list",
         {},
         at(3, 8, 15),
         {},
         yesterday,
         100,
         at(3, 8, 14),
         at(3, 9, 11),
         {},
         12,
         1,
         ListAction::checkOut,
         false},
        {"checked out, no invoice",
         {},
         at(3, 8, 15),
         at(3, 10, 10),
         today,
         60,
         at(3, 8, 14),
         at(3, 10, 11),
         {},
         12,
         1,
         ListAction::openFolio,
         false},
        {"checked out, invoiced folio",
         {},
         at(3, 8, 15),
         at(3, 10, 10),
         today,
         100,
         at(3, 8, 14),
         at(3, 10, 11),
         77,
         12,
         1,
         ListAction::none,
         false},
        {"cancelled",
         {},
         {},
         {},
         today,
         100,
         at(3, 10, 14),
         at(3, 11, 11),
         {},
         12,
         3,
         ListAction::none,
         false},
    };
    for (const Case& c : cases) {
        // The parameters come in another order than the fields of Case: end stands before invoice
        // and room, and start after them. Keep them matched by name when either side changes.
        const BookingListAction action = listActionFor(c.claimed, c.checkin, c.checkout, c.day, c.role, c.end,
                                                       c.invoice, c.room, c.start, c.status, today);
        EXPECT_EQ(action.action, c.expected) << c.name;
        EXPECT_EQ(action.locked(), c.locked) << c.name;
        // A next step is present exactly when an action is offered, also when the action is
        // locked.
        EXPECT_EQ(action.next.has_value(), c.expected != ListAction::none) << c.name;
    }
}

TEST(DayBookingsTest, ZonedStampsCompareAsLocalDates) {
    // Stored with an offset, the stay starts on the front desk's local 10 March.
    QDateTime start = QDateTime(QDate(2025, 3, 10), QTime(14, 0)).toUTC();
    // In a zone eleven hours behind UTC, 14:00 on the 10th is stored as 01:00 on the 11th.
    // Comparing the stored date would call the stay a future one and withhold the check-in.
    const BookingListAction action =
        listActionFor(std::nullopt, std::nullopt, std::nullopt, QDate(2025, 3, 10), 100, start.addDays(2),
                      std::nullopt, 12, start, 1, QDate(2025, 3, 10));
    EXPECT_EQ(action.action, ListAction::checkIn);
}

// The locale is shared by the whole process, so it is set before each test for the English texts
// and put back afterwards.
class ActionLabelTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::setCurrentLocale(QStringLiteral("en")); }
    void TearDown() override { AppLocalizations::setCurrentLocale(QString()); }
    // A fixed formatter keeps the expected texts independent of any currency setting. It is static
    // because label() passes its address as a plain function.
    static QString money(Money amount) { return QStringLiteral("$%1").arg(amount.toDecimalText()); }
    BookingActionLabel label(const BookingNextAction& next, qint64 folio = 1045) {
        return BookingActionLabel::of(next, AppLocalizations::of(nullptr), folio, &money);
    }
};

TEST_F(ActionLabelTest, TitlesAndSubtitles) {
    BookingNextAction next;
    next.action = BookingAction::generateRoomInvoice;
    next.due = 120.50_money;
    BookingActionLabel one = label(next);
    EXPECT_EQ(one.title, "Generate invoice");
    EXPECT_EQ(one.subtitle.value_or(""), "$120.50 due");

    // With more than one room the title names the folio, and the subtitle gives the number of
    // rooms in place of the amount due.
    next.totalRooms = 3;
    BookingActionLabel three = label(next);
    EXPECT_EQ(three.title, "Generate invoice for folio #1045");
    EXPECT_EQ(three.subtitle.value_or(""), "Covers all 3 rooms on this folio");
    // A blocker takes the subtitle over from the room count. Here siblingsInHouse is both the
    // reason and the field with the number.
    next.blocker = BookingActionBlocker::siblingsInHouse;
    next.siblingsInHouse = 2;
    EXPECT_EQ(label(next).subtitle.value_or(""), "Check out 2 more rooms on this folio first");

    BookingNextAction confirm;
    confirm.action = BookingAction::confirmPayment;
    // 0.004 is above zero but rounds to 0.00 at two decimals, so the wording is that of a booking
    // without a deposit.
    confirm.claimedAmount = Money::parse(u"0.004");
    EXPECT_EQ(label(confirm).title, "Confirm Booking");
    EXPECT_EQ(label(confirm).subtitle.value_or(""),
              "No deposit taken — accept the booking to release the room");
    // Without a deposit the blocker changes who is asked to accept the booking; with 40.00
    // claimed, the text names the amount and asks for verification.
    confirm.blocker = BookingActionBlocker::needsAccountant;
    EXPECT_EQ(label(confirm).subtitle.value_or(""),
              "No deposit taken — ask an accountant to accept this booking");
    confirm.claimedAmount = 40_money;
    EXPECT_EQ(label(confirm).title, "Verify Payment & Confirm Booking");
    EXPECT_EQ(label(confirm).subtitle.value_or(""), "$40.00 pending — ask an accountant to verify");

    // These three steps have no subtitle, even with a blocker set that concerns the balance.
    for (BookingAction step : {BookingAction::assignRoom, BookingAction::checkIn, BookingAction::checkOut}) {
        BookingNextAction plain;
        plain.action = step;
        plain.blocker = BookingActionBlocker::balanceUnknown;
        EXPECT_FALSE(label(plain).subtitle.has_value());
    }
}
