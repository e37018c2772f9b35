/*
 * Pins down how cashier-shift JSON becomes model objects and what those objects compute. A typical
 * test takes a body from shift_fixtures, overwrites or removes the keys under test, parses it with
 * fromJson and checks fields or sums. Unreadable amounts and absent optional keys fall back to an
 * empty value, zero or a default, while a missing require_open_shift or a shift name that is not
 * text must throw JsonReadError.
 */
#include "features/cashier_shift/cashier_shift_models.h"
#include "core/json_read.h"
#include "shift_fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(CashierShiftModels, MoneyIsANumberOrADecimalTextAndNeverFailsAReading) {
    struct Case {
        const char* name;
        QJsonValue value;
        std::optional<Money> expected;
    };
    const std::vector<Case> cases{
        {"whole number", 12, 12_money},
        {"real number", 12.5, 12.50_money},
        {"text with blanks", " 12.50 ", 12.50_money},
        {"empty text", "", std::nullopt},
        {"not a number", "x", std::nullopt},
        {"null", QJsonValue(), std::nullopt},
        {"boolean", true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shiftMoneyOrNull(c.value), c.expected) << c.name;
        // Here the empty result is folded into zero: "x" gives nullopt above and 0.00 in this
        // form. The bag below shows both, with an unreadable variance staying unknown and an
        // unreadable opening float becoming zero.
        EXPECT_EQ(shiftMoney(c.value), c.expected.value_or(Money())) << c.name;
    }
    QJsonObject bag = shiftfx::shift();
    bag.insert("variance", "x");
    bag.insert("opening_float", "");
    const CashierShift read = CashierShift::fromJson(bag);
    EXPECT_FALSE(read.variance.has_value());
    EXPECT_EQ(read.openingFloat, Money());
}

TEST(CashierShiftModels, DidNotBalanceOnlyForANonZeroVariance) {
    // An unknown variance counts as balanced, and zero is zero as a number or as text. One cent
    // either way is out of balance.
    const std::vector<std::pair<QJsonValue, bool>> cases{
        {QJsonValue(), false}, {0, false}, {"0.00", false}, {-0.01, true}, {"0.01", true}};
    for (const auto& [variance, expected] : cases) {
        QJsonObject bag = shiftfx::shift();
        bag.insert("variance", variance);
        EXPECT_EQ(CashierShift::fromJson(bag).didNotBalance(), expected)
            << variance.toVariant().toString().toStdString();
    }
}

TEST(CashierShiftModels, CurrentShiftDefaultsAndItsOneStrictKey) {
    const CurrentShift bare =
        CurrentShift::fromJson({{"require_open_shift", false}, {"suggested_label", QJsonValue()}});
    EXPECT_FALSE(bare.shift.has_value());
    EXPECT_FALSE(bare.totals.has_value());
    EXPECT_TRUE(bare.shifts.isEmpty());
    EXPECT_EQ(bare.suggestedLabel, QString());
    // The list is fine here; what is missing is require_open_shift, which has no default. The next
    // call has that key and fails on the number inside shifts.
    EXPECT_THROW(CurrentShift::fromJson({{"shifts", QJsonArray{"Morning"}}}), JsonReadError);
    EXPECT_THROW(CurrentShift::fromJson({{"require_open_shift", true}, {"shifts", QJsonArray{1}}}),
                 JsonReadError);
    // An integer keeps its integer part.
    QJsonObject bag = shiftfx::shift();
    bag.insert("id", 42.9);
    EXPECT_EQ(CashierShift::fromJson(bag).id, 42);
}

TEST(CashierShiftModels, NonCashReceivedLeavesOutCashAndModesThatTookNothing) {
    QJsonObject json = shiftfx::totals();
    json.insert(
        "by_mode",
        QJsonArray{shiftfx::mode(1, "Cash", "drawer", 900), shiftfx::mode(2, "Card", "electronic", 300),
                   shiftfx::mode(3, "QR", "electronic", 0), shiftfx::mode(4, "Refund", "electronic", -5),
                   shiftfx::mode(5, "Transfer", "electronic", "12.50")});
    // Two of the five rows survive: the drawer row goes despite its 900, 0 and -5 go because
    // nothing was received, and the text "12.50" counts like a number.
    const QList<ShiftModeTotal> other = ShiftTotals::fromJson(json).nonCashReceived();
    ASSERT_EQ(other.size(), 2);
    EXPECT_EQ(other[0].label, "Card");
    EXPECT_EQ(other[1].label, "Transfer");
}

TEST(CashierShiftModels, CustodialAndCollectedSums) {
    QJsonObject totals = shiftfx::totals();
    totals.insert("custodial_held", -5);
    EXPECT_TRUE(ShiftTotals::fromJson(totals).hasCustodial());
    totals.insert("custodial_held", 0);
    // With the held sum at zero, one row in custodial_by_mode is enough, even with an amount of 0.
    // Once the row is gone too, the answer is false.
    totals.insert("custodial_by_mode", QJsonArray{shiftfx::mode(1, "Cash", "drawer", 0)});
    EXPECT_TRUE(ShiftTotals::fromJson(totals).hasCustodial());
    totals.remove("custodial_by_mode");
    EXPECT_FALSE(ShiftTotals::fromJson(totals).hasCustodial());

    QJsonObject json = shiftfx::report();
    json.insert("custodial_by_mode", QJsonArray{shiftfx::mode(1, "Cash", "drawer", 100, 30),
                                                shiftfx::mode(2, "Card", "electronic", 50)});
    json.insert("by_mode", QJsonArray{shiftfx::mode(1, "Cash", "drawer", "200.10"),
                                      shiftfx::mode(9, "Petty", "drawer", 0.2),
                                      shiftfx::mode(2, "Card", "electronic", 500)});
    json.remove("shows_all_bags");
    const ShiftReport report = ShiftReport::fromJson(json);
    // Cash gives 100 - 30 = 70 and Card gives 50, together 120. The next sum adds both drawer
    // rows, 200.10 + 0.2 = 200.30, and leaves out the 500 on Card.
    EXPECT_EQ(report.custodialHeld(), 120_money);
    EXPECT_EQ(report.cashCollected(), 200.30_money);
    EXPECT_TRUE(report.showsAllBags);
    EXPECT_FALSE(report.staffSplitIncomplete);
    EXPECT_TRUE(report.isProvisional());

    // A row that gives no kind belongs to no group; it must not default to cash.
    const ShiftModeTotal unknown = ShiftModeTotal::fromJson({{"mode", 3}, {"label", "Other"}});
    EXPECT_FALSE(unknown.isCash() || unknown.isElectronic() || unknown.isCollected());
}

}  // namespace
