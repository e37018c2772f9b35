/*
 * Runs a table of request and record bodies under several pairs of country and currency, and
 * compares the text of one key with its two-decimal or three-decimal form. The currency is shared
 * state set through setOrgCurrency, and the bodies follow it at the moment they are written. The
 * table therefore holds functions that are called after each change of currency, and the test
 * clears the setting at the end.
 */
#include "core/currency.h"
#include "core/money.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/credit/credit_service.h"
#include "features/expense/expense_models.h"
#include "features/folios/folio_service.h"
#include "shared/models/folio_models.h"
#include "shared/models/price_calendar_models.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// Text that is not valid JSON gives an empty object. The key looked up later is then undefined, so
// the comparison fails.
QJsonObject objectOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The bodies that carry an amount as a text with a fixed count of decimals. They are written with two, as
// ever, for a property whose currency has two or none; with the currency's three for a property in Kuwait
// (or one whose settings name a three-decimal currency), so that no fils is rounded away on the wire.
TEST(FixedDecimalBodies, CarryEveryDecimalOfAThreeDecimalCurrency) {
    struct Case {
        const char* body;
        // Called anew for each property; a body built once would keep the decimals of the currency
        // set at that time.
        std::function<QJsonObject()> written;
        const char* key;
        const char* twoDecimals;
        const char* threeDecimals;
    };
    // The table's functions capture these records by reference, so they have to live until the
    // last loop ends.
    Expense expense;
    expense.amount = 40.125_money;
    expense.date = QDate(2025, 3, 4);
    PriceOverrideChange change;
    change.roomTypeId = 7;
    change.dateFrom = change.dateTo = QDate(2025, 3, 4);
    change.price = 45.125_money;
    NightlyRateRead night;
    night.date = QDateTime(QDate(2025, 3, 4), QTime(0, 0));
    // The fourth decimal makes the three-decimal form round too: 45.1254 gives "45.125", and
    // "45.13" with two.
    night.calculatedPrice = 45.1254_money;
    // Most amounts end in a 5 at the third decimal, so the two-decimal form shows a half going up:
    // 40.125 becomes "40.13". For 1000.0005 the half falls one place later, giving "1000.00" and
    // "1000.001". The closing float shows padding: 0.5 becomes "0.50" or "0.500".
    const std::vector<Case> cases{
        {"expense", [&] { return expense.toJson(); }, "amount", "40.13", "40.125"},
        {"shift open",
         [] {
             return objectOf(
                 CashierShiftService::openPayload(QStringLiteral("Morning"), 12.505_money).toJson());
         },
         "opening_float", "12.51", "12.505"},
        {"shift close",
         [] {
             return objectOf(
                 CashierShiftService::closePayload(12.345_money, 0.5_money, QString(), QString()).toJson());
         },
         "declared_cash", "12.35", "12.345"},
        {"shift close",
         [] {
             return objectOf(
                 CashierShiftService::closePayload(12.345_money, 0.5_money, QString(), QString()).toJson());
         },
         "closing_float", "0.50", "0.500"},
        {"price override", [&] { return objectOf(change.toJson().toJson()); }, "price", "45.13", "45.125"},
        {"deposit close", [] { return FolioService::depositCloseBody(87.655_money, 12.345_money); },
         "returned", "87.66", "87.655"},
        {"deposit close", [] { return FolioService::depositCloseBody(87.655_money, 12.345_money); },
         "forfeited", "12.35", "12.345"},
        {"payment on account", [] { return CreditService::paymentBody(1, QString(), 1000.0005_money); },
         "amount", "1000.00", "1000.001"},
        {"nightly rate", [&] { return night.toJson(); }, "calculated_price", "45.13", "45.125"},
    };
    // A named currency wins over the country, as DE with OMR shows; without one the country
    // decides, as BH shows. With neither, two decimals are used.
    const struct {
        const char* country;
        const char* currency;
        bool three;
    } properties[] = {{"", "", false},     {"DE", "EUR", false}, {"JP", "JPY", false},
                      {"KW", "KWD", true}, {"BH", "", true},     {"DE", "OMR", true}};
    for (const auto& property : properties) {
        setOrgCurrency(QLatin1String(property.country), QLatin1String(property.currency));
        for (const Case& c : cases) {
            EXPECT_EQ(c.written().value(QLatin1String(c.key)),
                      QJsonValue(QLatin1String(property.three ? c.threeDecimals : c.twoDecimals)))
                << c.body << " " << c.key << " on " << property.country << " " << property.currency;
        }
    }
    // The last pair leaves a three-decimal currency behind, which later tests in the same program
    // would inherit. The checks above do not leave the test when they fail, so this line is still
    // reached.
    setOrgCurrency({}, {});
}

}  // namespace
