/*
 * Checks the folio screen's rules as plain function calls, without a window or a backend: how many
 * tabs there are and which opens first, which bulk actions the menu enables, which dates the rate
 * grid spans and which icon a balance gets. Small helpers build bookings and nights with just the
 * fields a case needs. Most tests walk a table of cases and print the inputs or the case's name on
 * failure.
 */
#include "features/folios/folio_screen_rules.h"
#include "../folios/folio_fixtures.h"
#include "features/folios/ui/folio_summary_parts.h"

#include <gtest/gtest.h>

namespace {

using Status = FolioBalanceTable::StatusIcon;

// No room means an unassigned booking. A moment that is not asked for stays unset, which is how a
// booking not yet checked in or out looks to the rules.
RoomReservationInsideFolioDetail stay(std::optional<qint64> room, int status, bool checkedIn,
                                      bool checkedOut) {
    RoomReservationInsideFolioDetail booking;
    booking.room = room;
    booking.statusRoom = status;
    if (checkedIn) {
        booking.checkin = QDateTime(QDate(2025, 5, 1), QTime(14, 0));
    }
    if (checkedOut) {
        booking.checkout = QDateTime(QDate(2025, 5, 3), QTime(11, 0));
    }
    return booking;
}

// Midnight at the start of the given day in 2025. The price is the same throughout, since the
// column test looks at dates alone.
NightlyRateRead night(int month, int day) {
    NightlyRateRead rate;
    rate.date = QDateTime(QDate(2025, month, day), QTime(0, 0));
    rate.calculatedPrice = 100_money;
    return rate;
}

TEST(FolioScreenRulesTest, TabCountFollowsTheCombinedInvoiceAndClampsTheFirstTab) {
    struct Case {
        bool merged;
        int initial;
        int count;
        int opened;
    };
    // Tab indexes start at zero: a combined invoice leaves four tabs, so 4 is pulled back to 3,
    // while a separate one has five and keeps 4. Out of range, 9 becomes 4 and -1 becomes 0.
    for (const Case& c : {Case{true, 4, 4, 3}, Case{true, 3, 4, 3}, Case{false, 4, 5, 4},
                          Case{false, 9, 5, 4}, Case{false, -1, 5, 0}, Case{true, 0, 4, 0}}) {
        FolioEssential folio;
        folio.mergedInvoice = c.merged;
        EXPECT_EQ(folioTabCount(folio), c.count) << c.merged;
        EXPECT_EQ(clampFolioTab(folio, c.initial), c.opened) << c.merged << " " << c.initial;
    }
}

TEST(FolioScreenRulesTest, MenuItemsAreEnabledOnlyWhenABookingQualifies) {
    struct Case {
        const char* name;
        QList<RoomReservationInsideFolioDetail> bookings;
        int role;
        FolioMenuState expected;
    };
    // One qualifying booking is enough to enable an item: in the fourth case the roomless one
    // enables assigning while the one in house enables check-out.
    const QList<Case> cases{
        {"unassigned confirmed",
         {stay(std::nullopt, 1, false, false)},
         100,
         {true, true, false, false, true}},
        {"assigned, not checked in", {stay(12, 1, false, false)}, 80, {false, true, true, false, true}},
        {"in house", {stay(12, 1, true, false)}, 60, {false, true, false, true, false}},
        {"all checked in or roomless on hold",
         {stay(12, 1, true, false), stay(std::nullopt, 10, false, false)},
         100,
         {true, true, false, true, true}},
        {"checked out and cancelled",
         {stay(12, 1, true, true), stay(14, 3, false, false)},
         60,
         {false, true, true, false, false}},
        {"invoiced in house", {stay(12, 2, true, false)}, 100, {false, false, false, false, true}},
        {"no bookings", {}, 100, {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        FolioDetailRead folio;
        folio.reservations = c.bookings;
        const FolioMenuState state = folioMenuState(folio, c.role);
        EXPECT_EQ(state.assignAll, c.expected.assignAll) << c.name;
        EXPECT_EQ(state.cancelAll, c.expected.cancelAll) << c.name;
        EXPECT_EQ(state.checkInAll, c.expected.checkInAll) << c.name;
        EXPECT_EQ(state.checkOutAll, c.expected.checkOutAll) << c.name;
        EXPECT_EQ(state.auditLog, c.expected.auditLog) << c.name;
    }
}

TEST(FolioScreenRulesTest, RateColumnsRunFromTheFirstNightToTheLastOnce) {
    // Each inner list is one booking's price grid. Bookings are appended as given, so a later stay
    // can come first and the rule has to find the earliest night itself.
    const auto dates = [](QList<QList<NightlyRateRead>> grids) {
        FolioDetailRead folio;
        for (const QList<NightlyRateRead>& grid : grids) {
            RoomReservationInsideFolioDetail booking;
            booking.priceGrid = grid;
            folio.reservations.append(booking);
        }
        return folioRateDates(folio);
    };
    QList<QDate> firstToSeventh;
    for (int day = 1; day <= 7; ++day) {
        firstToSeventh.append(QDate(2025, 5, day));
    }
    // Stays of 1 to 3 May and 6 to 8 May: their nights, and the gap between them, in order.
    EXPECT_EQ(dates({{night(5, 6), night(5, 7)}, {night(5, 1), night(5, 2)}}),
              (QList<QDate>{QDate(2025, 5, 1), QDate(2025, 5, 2), QDate(2025, 5, 3), QDate(2025, 5, 4),
                            QDate(2025, 5, 5), QDate(2025, 5, 6), QDate(2025, 5, 7)}));
    // Two bookings over the same nights share their columns.
    EXPECT_EQ(dates({{night(5, 1), night(5, 2)}, {night(5, 1), night(5, 2)}}),
              (QList<QDate>{QDate(2025, 5, 1), QDate(2025, 5, 2)}));
    // Across the spring clock change: one column per calendar date.
    EXPECT_EQ(dates({{night(3, 29), night(3, 30), night(3, 31)}}).size(), 3);
    EXPECT_TRUE(dates({{}, {}}).isEmpty());
    EXPECT_TRUE(dates({}).isEmpty());
}

TEST(FolioScreenRulesTest, BalanceStatusIconPrefersSettledThenInvoiceExists) {
    struct Case {
        bool settled;
        bool hasInvoice;
        Status icon;
    };
    // A settled balance ignores hasRoomInvoice; that flag only decides between the two icons of an
    // unsettled one.
    for (const Case& c : {Case{true, true, Status::settled}, Case{true, false, Status::settled},
                          Case{false, true, Status::unsettled}, Case{false, false, Status::notGenerated}}) {
        FolioBalance balance;
        balance.settled = c.settled;
        balance.hasRoomInvoice = c.hasInvoice;
        EXPECT_EQ(FolioBalanceTable::statusIconFor(balance), c.icon) << c.settled << c.hasInvoice;
    }
}

}  // namespace
