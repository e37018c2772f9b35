/*
 * Checks the rule that turns a booking's state into its next action, the reason that action is
 * blocked, and the amounts and room counts shown with it. A table of cases feeds nextActionFor and
 * is compared field by field; separate tests cover unreadable amounts, the half-cent threshold and
 * which actions belong to the folio. The small builders above the table fill in the common state,
 * so a row shows mainly what it varies.
 */
#include "shared/models/booking_next_action.h"

#include <gtest/gtest.h>

namespace {

// Used for check-in and check-out alike; the rows differ in whether a stamp is set, not in its
// time.
const QDateTime stamp(QDate(2025, 3, 2), QTime(14, 0));

// The fields stand in the order of nextActionFor's parameters, and the rows fill them by position.
// Moving a field or adding one in the middle would shift the values of the rows.
struct Inputs {
    std::optional<FolioBillingSnapshot> billing;
    std::optional<Money> claimedAmount;
    std::optional<QDateTime> checkin;
    std::optional<QDateTime> checkout;
    int role = 100;
    std::optional<qint64> room;
    QList<FolioSibling> siblings;
    int statusRoom = 1;
};

// The defaults after the blocker let a row stop there when no sibling is involved and nothing is
// due.
struct Case {
    const char* name;
    Inputs in;
    BookingAction action;
    BookingActionBlocker blocker;
    int siblingsInHouse = 0;
    // Counts the booking's own room as well, so three siblings give 4, whether or not they are
    // still in house.
    int totalRooms = 1;
    // Kept as text and read through amount(), so expected and given amounts are parsed the same
    // way.
    const char* due = "0";
};

// A booking in room 12 with both stamps set, seen by role 100. The rows built on it vary just the
// billing facts and the siblings.
Inputs checkedOut(std::optional<FolioBillingSnapshot> billing, QList<FolioSibling> siblings = {}) {
    return Inputs{billing, std::nullopt, stamp, stamp, 100, 12, siblings, 1};
}

// Text that cannot be parsed becomes zero. The test with "nan" relies on this, but a mistyped
// amount in a row would also turn into 0 without a message.
Money amount(const char* text) {
    return Money::parse(QString::fromLatin1(text)).value_or(Money());
}

// The amounts as the backend wrote them: the rule weighs them exactly and the result carries them so.
FolioBillingSnapshot billing(std::optional<qint64> roomInvoice, std::optional<qint64> foodInvoice,
                             bool merged, const char* foodTotal, const char* due, bool settled) {
    return FolioBillingSnapshot{merged, roomInvoice, foodInvoice, amount(foodTotal), amount(due), settled};
}

const FolioBillingSnapshot unpaid = billing(std::nullopt, std::nullopt, false, "0", "80", false);
// A sibling is given by its room status and its check-out stamp. This one counts as in house; the
// three below do not, being cancelled, a no-show, or status 1 with a stamp.
const FolioSibling inHouse{1, std::nullopt};
const FolioSibling cancelledSibling{3, std::nullopt};
const FolioSibling noShowSibling{20, std::nullopt};
const FolioSibling checkedOutSibling{1, stamp};

using A = BookingAction;
using B = BookingActionBlocker;

const Case cases[] = {
    {"cancelled keeps the folio's due",
     {unpaid, std::nullopt, stamp, std::nullopt, 100, 12, {}, 3},
     A::none,
     B::none,
     0,
     1,
     "80"},
    {"no-show",
     {std::nullopt, amount("50.0"), std::nullopt, std::nullopt, 100, std::nullopt, {}, 20},
     A::none,
     B::none},
    {"on hold, admin accepts",
     {std::nullopt, amount("120.0"), std::nullopt, std::nullopt, 100, 12, {}, 10},
     A::confirmPayment,
     B::none},
    {"on hold, accountant accepts",
     {std::nullopt, amount("120.0"), std::nullopt, std::nullopt, 80, 12, {}, 10},
     A::confirmPayment,
     B::none},
    {"on hold, zero claim, role 60",
     {std::nullopt, amount("0.0"), std::nullopt, std::nullopt, 60, 12, {}, 10},
     A::confirmPayment,
     B::needsAccountant},
    {"on hold, role 90 is no lower bound",
     {std::nullopt, amount("5.0"), std::nullopt, std::nullopt, 90, 12, {}, 10},
     A::confirmPayment,
     B::needsAccountant},
    {"on hold without a session, with room and stamps",
     {std::nullopt, std::nullopt, stamp, stamp, 100, 12, {}, 10},
     A::none,
     B::none},
    {"no room",
     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 60, std::nullopt, {}, 1},
     A::assignRoom,
     B::none},
    {"room, not checked in",
     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 60, 12, {}, 1},
     A::checkIn,
     B::none},
    {"checked in",
     {unpaid, std::nullopt, stamp, std::nullopt, 60, 12, {}, 1},
     A::checkOut,
     B::none,
     0,
     1,
     "80"},
    {"checked out without billing facts", checkedOut(std::nullopt), A::generateRoomInvoice,
     B::balanceUnknown},
    {"invoiced without billing facts",
     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 60, std::nullopt, {}, 2},
     A::generateRoomInvoice,
     B::balanceUnknown},
    {"no room invoice, a sibling in house", checkedOut(unpaid, {inHouse}), A::generateRoomInvoice,
     B::siblingsInHouse, 1, 2, "80"},
    {"no room invoice, siblings gone",
     checkedOut(unpaid, {cancelledSibling, noShowSibling, checkedOutSibling}), A::generateRoomInvoice,
     B::none, 0, 4, "80"},
    {"food invoice due, a sibling in house",
     checkedOut(billing(7, std::nullopt, false, "12", "12", false), {inHouse}), A::generateFoodInvoice,
     B::siblingsInHouse, 1, 2, "12"},
    {"food total at the threshold, due above it",
     checkedOut(billing(7, std::nullopt, false, "0.005", "0.006", false)), A::settleInvoice, B::none, 0, 1,
     "0.006"},
    {"merged invoices skip the food step", checkedOut(billing(7, std::nullopt, true, "500", "0", false)),
     A::none, B::none},
    {"food invoice already made", checkedOut(billing(7, 8, false, "500", "40", false)), A::settleInvoice,
     B::none, 0, 1, "40"},
    {"settle is never blocked by siblings", checkedOut(billing(7, 8, false, "0", "40", false), {inHouse}),
     A::settleInvoice, B::none, 1, 2, "40"},
    {"due at the threshold", checkedOut(billing(7, 8, false, "0", "0.005", false)), A::none, B::none, 0, 1,
     "0.005"},
    {"settled with a due left", checkedOut(billing(7, 8, false, "0", "40", true)), A::none, B::none, 0, 1,
     "40"},
    {"invoiced, room invoice settled",
     {billing(7, std::nullopt, true, "0", "0", true),
      std::nullopt,
      std::nullopt,
      std::nullopt,
      60,
      12,
      {},
      2},
     A::none,
     B::none},
};

// The checks are non-fatal and carry the row's name, so one run reports all failing rows. The
// claimed amount must come back just as it was given, absent included.
TEST(NextActionForTest, FollowsTheRule) {
    for (const Case& c : cases) {
        const Inputs& in = c.in;
        const BookingNextAction result = nextActionFor(in.billing, in.claimedAmount, in.checkin, in.checkout,
                                                       in.role, in.room, in.siblings, in.statusRoom);
        EXPECT_EQ(result.action, c.action) << c.name;
        EXPECT_EQ(result.blocker, c.blocker) << c.name;
        EXPECT_EQ(result.siblingsInHouse, c.siblingsInHouse) << c.name;
        EXPECT_EQ(result.totalRooms, c.totalRooms) << c.name;
        EXPECT_EQ(result.due, amount(c.due)) << c.name;
        EXPECT_EQ(result.claimedAmount, in.claimedAmount) << c.name;
    }
}

// A text that is no amount never reaches the rule as one: it reads as none and passes no threshold.
TEST(NextActionForTest, NotANumberNeverPassesTheThresholds) {
    // Both amounts read as zero, so neither the food invoice nor the settlement is asked for,
    // although the room invoice exists and the folio is not settled.
    const auto food = nextActionFor(billing(7, std::nullopt, false, "nan", "nan", false), std::nullopt, stamp,
                                    stamp, 100, 12, {}, 1);
    EXPECT_EQ(food.action, BookingAction::none);
    EXPECT_TRUE(food.due.isZero());
}

// A cent is owed; half a cent is not, however the amount was built.
TEST(NextActionForTest, OneCentIsOwedHalfACentIsNot) {
    // Room invoice 7 exists and food for 0.01 has no invoice yet, so the food step comes first.
    FolioBillingSnapshot cents{false, 7, std::nullopt, 0.01_money, Money(), false};
    EXPECT_EQ(nextActionFor(cents, std::nullopt, stamp, stamp, 100, 12, {}, 1).action,
              BookingAction::generateFoodInvoice);
    // With the food total cleared and food invoice 8 in place, the due of 0.01 alone decides the
    // step. Clearing that too leaves nothing to do.
    cents.foodTotal = Money();
    cents.invoiceFoodFolio = 8;
    cents.due = 0.01_money;
    EXPECT_EQ(nextActionFor(cents, std::nullopt, stamp, stamp, 100, 12, {}, 1).action,
              BookingAction::settleInvoice);
    cents.due = Money();
    EXPECT_EQ(nextActionFor(cents, std::nullopt, stamp, stamp, 100, 12, {}, 1).action, BookingAction::none);
    // The comparison is strict: 0.0051 passes and exactly 0.005 does not. A negative amount, such
    // as a credit, is not owed either.
    EXPECT_TRUE(aboveHalfCent(0.0051_money));
    EXPECT_FALSE(aboveHalfCent(0.005_money));
    EXPECT_FALSE(aboveHalfCent(-1_money));
}

// The three invoice steps concern the folio as a whole; the others, none included, do not. Just
// the action is set here, so the answer must not depend on the remaining fields.
TEST(NextActionForTest, FolioScopedSteps) {
    for (BookingAction action : {A::confirmPayment, A::assignRoom, A::checkIn, A::checkOut, A::none}) {
        EXPECT_FALSE(BookingNextAction{action}.isFolioScoped());
    }
    for (BookingAction action : {A::generateRoomInvoice, A::generateFoodInvoice, A::settleInvoice}) {
        EXPECT_TRUE(BookingNextAction{action}.isFolioScoped());
    }
}

}  // namespace
