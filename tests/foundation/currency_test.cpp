/*
 * Pins down how a country code and an amount become display text, and which currency, decimals,
 * time zone and calling code a country gets. setOrgCurrency remembers one country and currency
 * pair for the whole process; currencyCodeFor checks that pair before its own table, and
 * formatCurrency and the amount texts build on the result. The fixture clears the pair around its
 * tests, so a body that sets it cannot change the outcome of another. The table tests at the end
 * read no remembered state and run without the fixture.
 */
#include "core/currency.h"
#include "core/country_tables.h"
#include "core/money.h"

#include <gtest/gtest.h>

namespace {

// The remembered property currency is process-wide; every test starts and ends without one.
class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override { setOrgCurrency({}, {}); }
    void TearDown() override { setOrgCurrency({}, {}); }
};

TEST_F(CurrencyTest, FormatsInUsEnglishWithRoundingHalfAwayFromZero) {
    // An empty decimals leaves the choice to the currency: 12.3456 in KW gives KWD12.346. In the
    // rows without a symbol the currency's own decimals win even over a requested 2, so 1234.5 in
    // JP gives JPY1,235.
    struct Case {
        const char* country;
        bool symbol;
        std::optional<int> decimals;
        double amount;
        const char* expected;
    };
    // Ties are judged on the decimal text of the amount: the double nearest 1.005 lies just below
    // it, yet the result is $1.01. Rounding may carry into a new digit group (999999.995 gives
    // $1,000,000.00), and an amount that rounds to zero loses its minus (-0.001 gives $0.00).
    for (const Case& c : {
             Case{"US", true, 2, 1234.5, "$1,234.50"},
             Case{"US", true, 0, 1234.5, "$1,235"},
             Case{"US", true, std::nullopt, 1234.5, "$1,234.50"},
             Case{"US", true, 0, -1234.5, "-$1,235"},
             Case{"US", true, 0, 2.5, "$3"},
             Case{"US", true, 0, -2.5, "-$3"},
             Case{"US", true, 2, 1.005, "$1.01"},
             Case{"US", true, 2, 0.125, "$0.13"},
             Case{"US", true, 2, 999999.995, "$1,000,000.00"},
             Case{"US", true, 2, -0.001, "$0.00"},
             Case{"US", true, 2, 0, "$0.00"},
             Case{"US", true, 2, 1234567.891, "$1,234,567.89"},
             Case{"US", false, 2, 1234.5, "USD1,234.50"},
             Case{"JP", false, 2, 1234.5, "JPY1,235"},
             Case{"JP", true, 0, 1234.5, "¥1,235"},
             Case{"KW", false, std::nullopt, 12.3456, "KWD12.346"},
             Case{"DE", true, 2, 99.9, "€99.90"},
             Case{"gb", true, 2, 5, "£5.00"},
             Case{"TH", true, 2, 5, "$5.00"},
             Case{"AE", true, 2, 5, "AED5.00"},
         }) {
        // The expected texts hold multi-byte symbols such as € and ¥, so they must be decoded as
        // UTF-8; the country codes are plain ASCII.
        EXPECT_EQ(formatCurrency(QLatin1String(c.country), c.symbol, c.decimals, c.amount),
                  QString::fromUtf8(c.expected))
            << c.country << " " << c.amount;
    }
}

TEST_F(CurrencyTest, ConfiguredCurrencyWinsForThePropertysCountryOnly) {
    // With nothing remembered AL falls to the table's EUR. Once the pair is set, the country
    // matches in either case and the code comes back in capitals, while DE keeps its table entry.
    EXPECT_EQ(currencyCodeFor("AL"), "EUR");
    setOrgCurrency("al", "all");
    EXPECT_EQ(currencyCodeFor("AL"), "ALL");
    EXPECT_EQ(currencyCodeFor("al"), "ALL");
    EXPECT_EQ(currencyCodeFor("DE"), "EUR");

    // An empty currency counts as none remembered, so TH drops back to the USD fallback.
    setOrgCurrency("TH", "");
    EXPECT_EQ(currencyCodeFor("TH"), "USD");
    setOrgCurrency("TH", "THB");
    EXPECT_EQ(currencyCodeFor("TH"), "THB");
    EXPECT_EQ(formatCurrency("TH", false, std::nullopt, 1500), "THB1,500.00");
}

// Amounts written with a fixed two decimals keep every fils of a three-decimal currency; every other currency
// keeps its two, the ones without decimals (yen) included.
TEST_F(CurrencyTest, FixedDecimalAmountsWidenOnlyForThreeDecimalCurrencies) {
    for (const char* country : {"KW", "BH", "OM", "JO", "TN", "LY", "IQ"}) {
        EXPECT_EQ(amountDecimals(QLatin1String(country)), 3) << country;
        EXPECT_EQ(fixedAmountText(QLatin1String(country), 40.125_money), "40.125") << country;
    }
    for (const char* country : {"DE", "US", "JP", "GB", "CL", "XX"}) {
        EXPECT_EQ(amountDecimals(QLatin1String(country)), 2) << country;
        EXPECT_EQ(fixedAmountText(QLatin1String(country), 40.125_money), "40.13") << country;
    }
    EXPECT_EQ(fixedAmountText("KW", -1234.5_money), "-1234.500");
    // A request for 2 decimals widens to the dinar's 3, but a request for 0 is an explicit whole
    // amount and stays: 96.578 gives BHD97.
    EXPECT_EQ(formatCurrency("BH", true, 2, 96.578_money), "BHD96.578");
    EXPECT_EQ(formatCurrency("BH", true, 0, 96.578_money), "BHD97");

    // Writers handed no country follow the remembered property: two decimals until one is remembered.
    EXPECT_EQ(propertyAmountText(12.5_money), "12.50");
    setOrgCurrency("KW", "KWD");
    EXPECT_EQ(propertyAmountDecimals(), 3);
    EXPECT_EQ(propertyAmountText(12.5_money), "12.500");
    // The field text treats the currency's decimals as a minimum and keeps further digits, so
    // editing does not round the stored amount: 12.3456 stays whole under KWD, while 1.5 under USD
    // is padded to 1.50.
    EXPECT_EQ(propertyAmountFieldText(12.3456_money), "12.3456");
    // A property abroad whose settings name a currency of its own follows that currency.
    setOrgCurrency("DE", "OMR");
    EXPECT_EQ(propertyAmountText(1_money), "1.000");
    // The remembered currency decides the decimals, not the country: KW with USD writes two.
    setOrgCurrency("KW", "USD");
    EXPECT_EQ(propertyAmountText(1_money), "1.00");
    EXPECT_EQ(propertyAmountFieldText(1.5_money), "1.50");
}

TEST_F(CurrencyTest, CountryCodesIgnoreCaseButNotBlanks) {
    EXPECT_EQ(currencyCodeFor("gb"), "GBP");
    EXPECT_EQ(currencyCodeFor("GB"), "GBP");
    // Blanks are not trimmed, so " GB " matches no entry and gets the fallback.
    EXPECT_EQ(currencyCodeFor(" GB "), "USD");
    EXPECT_EQ(currencyCodeFor("VE"), "VEF");
    EXPECT_EQ(currencyCodeFor("CW"), "XCG");
    EXPECT_EQ(currencyCodeFor("ZW"), "ZWL");
}

TEST(CountryTablesTest, TimeZonesAndCallingCodes) {
    EXPECT_EQ(getDefaultTimezoneForCountry("in"), "Asia/Kolkata");
    EXPECT_EQ(getDefaultTimezoneForCountry("US"), "America/New_York");
    EXPECT_EQ(getDefaultTimezoneForCountry("XX"), "UTC");
    EXPECT_EQ(getDefaultTimezoneForCountry(" IN"), "UTC");

    EXPECT_EQ(callingCodeTable().size(), 249);
    EXPECT_EQ(callingCodeTable().first(), (QPair<QString, QString>{"AF", "93"}));
    EXPECT_EQ(callingCodeForCountry("IN"), "91");
    EXPECT_EQ(callingCodeForCountry("de"), "49");
    EXPECT_EQ(callingCodeForCountry("AS"), "1-684");
    EXPECT_EQ(callingCodeForCountry("DO"), "1-809,1-829,1-849");
    EXPECT_EQ(callingCodeForCountry("VA"), "39-06");
    EXPECT_EQ(callingCodeForCountry("CA"), "1");
    EXPECT_EQ(callingCodeForCountry("SH"), "290");
    EXPECT_EQ(callingCodeForCountry("RS"), "381");
    // UM has an entry with an empty code, whereas XX has no entry at all; the optional keeps the
    // two apart.
    EXPECT_EQ(callingCodeForCountry("UM"), "");
    EXPECT_FALSE(callingCodeForCountry("XX").has_value());
    // Every country with a currency or a time zone also has a calling code.
    for (const char* code : {"AX", "AQ", "BQ", "PS", "TF", "VI", "BV", "HM"}) {
        EXPECT_TRUE(callingCodeForCountry(QLatin1String(code)).has_value()) << code;
    }
}

}  // namespace
