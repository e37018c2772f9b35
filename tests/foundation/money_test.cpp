/*
 * Exercises Money from input to output: parsing texts and JSON, arithmetic, and writing as JSON
 * numbers, plain texts and currency displays. An amount is held to six decimals, and rounding goes
 * half away from zero wherever it happens. Input outside the accepted range is refused, while
 * arithmetic that leaves the range stops at its end. Several amounts are chosen because doubles
 * hold them inexactly, so a detour through binary arithmetic would show up as a wrong last digit.
 */
#include "core/money.h"
#include "core/currency.h"
#include "core/json_read.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// The compact JSON text a request body carries for the value.
QByteArray writtenJson(const QJsonValue& value) {
    // A QJsonDocument takes an array or an object at its top, not a bare number, so the value is
    // wrapped; the expected texts therefore read [1500] and not 1500.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

}  // namespace

TEST(Money, ReadsDecimalTextsKeepingSixDecimals) {
    // The largest amount read is 1000000000000: one millionth more is refused, not clamped. Digits
    // past the sixth are rounded, so 0.30000000000000004 becomes 0.3. Exponents are accepted when
    // a digit follows (2.5E-1 is 0.25, 1e is refused), and group separators are not.
    const struct {
        const char* text;
        std::optional<Money> amount;  // none: not an amount
    } cases[] = {
        {"1.005", 1.005_money},
        {"-1.005", -1.005_money},
        {"12.345", 12.345_money},
        {"250.555", 250.555_money},
        {"0.1", 0.1_money},
        {"0.000001", 0.000001_money},
        {"12", 12_money},
        {" 0.5 ", 0.5_money},
        {"+3.10", 3.1_money},
        {"1e3", 1000_money},
        {"2.5E-1", 0.25_money},
        {"-0", 0_money},
        {"007.0100", 7.01_money},
        {".5", 0.5_money},
        // Past the sixth decimal, half a millionth rounds away from zero.
        {"0.0000005", 0.000001_money},
        {"-0.0000005", -0.000001_money},
        {"0.30000000000000004", 0.3_money},
        {"1000000000000", 1'000'000'000'000_money},
        {"1000000000000.000001", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e30", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e400", std::nullopt},
        {"", std::nullopt},
        {"1,000.00", std::nullopt},
        {"1.2.3", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::parse(QString::fromUtf8(c.text)), c.amount) << c.text;
    }
    // What a user types is kept exactly or refused, never rounded.
    EXPECT_EQ(Money::parseExact(u"12.345"), 12.345_money);
    // Seven decimals are written, but the last is a zero, so nothing is lost and the text is
    // accepted; a 7 in that place is refused.
    EXPECT_EQ(Money::parseExact(u"0.1234560"), 0.123456_money);
    EXPECT_FALSE(Money::parseExact(u"0.1234567").has_value());
}

TEST(Money, ReadsJsonNumbersThroughTheirShortestText) {
    const QJsonObject json = QJsonDocument::fromJson(
                                 R"({"a": 1.005, "b": "0.1", "c": 0.2, "d": null, "e": true, "f": 12.345,
                                     "g": 250.555, "h": 1e12})")
                                 .object();
    EXPECT_EQ(Money::fromJson(json.value("a"), "a"), 1.005_money);
    // One operand comes from a text and one from a number. As doubles 0.1 + 0.2 gives
    // 0.30000000000000004; here the sum is 0.3 exactly.
    EXPECT_EQ(Money::fromJson(json.value("b"), "b") + Money::fromJson(json.value("c"), "c"), 0.3_money);
    EXPECT_EQ(Money::fromJson(json.value("f"), "f"), 12.345_money);
    EXPECT_EQ(Money::fromJson(json.value("g"), "g"), 250.555_money);
    EXPECT_EQ(Money::fromJson(json.value("h"), "h"), 1'000'000'000'000_money);
    // Null and a missing key both mean no amount in the optional read, whereas a value of the
    // wrong type, infinity or 1e300 makes the required read throw.
    EXPECT_FALSE(Money::optionalFromJson(json.value("d"), "d").has_value());
    EXPECT_FALSE(Money::optionalFromJson(json.value("missing"), "missing").has_value());
    EXPECT_THROW(Money::fromJson(json.value("e"), "e"), JsonReadError);
    EXPECT_THROW(Money::fromJson(QJsonValue(HUGE_VAL), "f"), JsonReadError);
    EXPECT_THROW(Money::fromJson(QJsonValue(1e300), "f"), JsonReadError);
    EXPECT_FALSE(Money::fromDouble(std::nan("")).has_value());
}

// The number a body carries is the amount itself, at 0, 2, 3 and 6 decimals and up to 15 digits; the texts
// keep what the amount has or round it half away from zero to the decimals asked.
TEST(Money, WritesTheExactAmountAsNumberAndText) {
    // Each amount has three written forms. The JSON number is the shortest one, even as 1e-06; the
    // decimal text has at least two decimals and keeps further ones; the fixed text rounds to
    // exactly two. So 12.345 gives 12.345, 12.345 and 12.35, and -0.004 rounds to 0.00 without a
    // minus.
    const struct {
        Money amount;
        const char* number;
        const char* decimalText;
        const char* twoDecimals;
    } cases[] = {
        {1500_money, "[1500]", "1500.00", "1500.00"},
        {150.5_money, "[150.5]", "150.50", "150.50"},
        {0.1_money, "[0.1]", "0.10", "0.10"},
        {12.345_money, "[12.345]", "12.345", "12.35"},
        {250.555_money, "[250.555]", "250.555", "250.56"},
        {1.005_money, "[1.005]", "1.005", "1.01"},
        {-1.005_money, "[-1.005]", "-1.005", "-1.01"},
        {0.000001_money, "[1e-06]", "0.000001", "0.00"},
        {123456789.123456_money, "[123456789.123456]", "123456789.123456", "123456789.12"},
        {999999999999.999_money, "[999999999999.999]", "999999999999.999", "1000000000000.00"},
        {1'000'000'000'000_money, "[1000000000000]", "1000000000000.00", "1000000000000.00"},
        {-0.004_money, "[-0.004]", "-0.004", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimalText);
        EXPECT_EQ(writtenJson(c.amount.toJsonNumber()), c.number);
        EXPECT_EQ(c.amount.toDecimalText(), c.decimalText);
        EXPECT_EQ(c.amount.toFixedText(2), c.twoDecimals);
        // Reading the written number back must give the same amount, so a request and its echo
        // agree.
        EXPECT_EQ(Money::fromJson(QJsonDocument::fromJson(c.number).array().at(0), "n"), c.amount);
    }
    EXPECT_EQ((12.345_money).toFixedText(3), "12.345");
    EXPECT_EQ((12.3456_money).toFixedText(3), "12.346");
    EXPECT_EQ((2.5_money).toFixedText(0), "3");
    // The argument is a minimum, not a rounding: 12.5 keeps its decimal when 0 are asked, and 12
    // is padded to 12.0 when 1 is.
    EXPECT_EQ((12.5_money).toDecimalText(0), "12.5");
    EXPECT_EQ((12_money).toDecimalText(1), "12.0");
    EXPECT_EQ((12.345_money).decimalPlaces(), 3);
    EXPECT_EQ((12.345_money).significantDigits(), 5);
    // Leading zeros do not count: 0.005 has one significant digit, 12.345 has five.
    EXPECT_EQ((0.005_money).significantDigits(), 1);
}

TEST(Money, SumsExactlyAndRoundsOnlyWhenAsked) {
    EXPECT_EQ(0.1_money + 0.2_money, 0.3_money);
    EXPECT_EQ(12.345_money + 45.125_money, 57.47_money);
    EXPECT_EQ(12.345_money * 3, 37.035_money);
    EXPECT_EQ(100_money - 12.345_money, 87.655_money);
    EXPECT_EQ((10.5_money).roundedTo(0), 11_money);
    EXPECT_EQ((-10.5_money).roundedTo(0), -11_money);
    EXPECT_EQ((10.49_money).roundedTo(1), 10.5_money);
    EXPECT_EQ((12.345_money).roundedTo(2), 12.35_money);
    EXPECT_EQ((12.345_money).roundedTo(6), 12.345_money);
    // The double 1.1 is slightly more than 1.1, yet the product must be 11 with no stray
    // millionth.
    EXPECT_EQ((10_money).multipliedBy(1.1), 11_money);
    EXPECT_EQ((3.33_money).multipliedBy(0.5), 1.665_money);
    EXPECT_EQ((-3.33_money).multipliedBy(0.5), -1.665_money);
    EXPECT_EQ((12.345_money).multipliedBy(1.5), 18.5175_money);
    // The factor must not be cut to six decimals first: 0.0000015 would become 0.000002 and the
    // product 0.0002 instead of 0.00015.
    EXPECT_EQ((100_money).multipliedBy(0.0000015), 0.00015_money);
    EXPECT_EQ((1_money).multipliedBy(0.0000005), 0.000001_money);
    // A quotient that does not end is rounded at the sixth decimal: 100 / 3 ends in 3, 2 / 3 ends
    // in 7.
    EXPECT_EQ((100_money).dividedBy(3), 33.333333_money);
    EXPECT_EQ((2_money).dividedBy(3), 0.666667_money);
    EXPECT_EQ((-2_money).dividedBy(3), -0.666667_money);
    EXPECT_LT(0.001_money, 0.002_money);
    EXPECT_GT(0.006_money, 0.005_money);
}

// A sum or product past the range stops at its end instead of wrapping into a wrong sign (undefined
// behaviour on 64-bit integers).
TEST(Money, SumsBeyondTheRangeStopAtItsEnds) {
    Money total;
    // Counted in millionths, each step adds 10^18. Nine steps fit below the 64-bit limit of about
    // 9.22 * 10^18; the tenth would pass it, so the total stays at the end from there on.
    for (int i = 0; i < 20; ++i) {
        total += 1'000'000'000'000_money;
    }
    EXPECT_TRUE(total.isPositive());
    // At the end of the range a further addition changes nothing.
    EXPECT_EQ(total + 1_money, total);
    EXPECT_TRUE((-total - 1'000'000'000'000_money).isNegative());
    EXPECT_TRUE(((1'000'000'000'000_money) * 1'000'000).isPositive());
    EXPECT_TRUE(((1'000'000'000'000_money).multipliedBy(1e20)).isPositive());
}

TEST(Money, DisplaysWithTheCurrencysDecimalsOrTheCallers) {
    // This test has no fixture to clear the process-wide property currency, and a remembered one
    // for KW, JP or US would change the texts below.
    setOrgCurrency({}, {});
    EXPECT_EQ(formatCurrency("KW", false, std::nullopt, 12.345_money), "KWD12.345");
    EXPECT_EQ(formatCurrency("KW", false, 2, 12.3456_money), "KWD12.346");
    // Two decimals asked of a three-decimal currency are its own three: no fils is lost.
    EXPECT_EQ(formatCurrency("KW", true, std::nullopt, 12.345_money), "KWD12.345");
    EXPECT_EQ(formatCurrency("KW", true, 2, 12.3456_money), "KWD12.346");
    EXPECT_EQ(formatCurrency("KW", true, 0, 12.5_money), "KWD13");
    // With a symbol the caller's 2 decimals apply even to the yen; without one, further down, the
    // yen's own none do.
    EXPECT_EQ(formatCurrency("JP", true, 2, 1234.5_money), "¥1,234.50");
    EXPECT_EQ(formatCurrency("KW", true, 3, 1234.5_money), "KWD1,234.500");
    EXPECT_EQ(formatCurrency("JP", false, 2, 1234.5_money), "JPY1,235");
    EXPECT_EQ(formatCurrency("US", true, 2, 1.005_money), "$1.01");
    EXPECT_EQ(formatCurrency("US", true, 2, -1234.5_money), "-$1,234.50");
    EXPECT_EQ(formatCurrency("US", true, 2, -0.004_money), "$0.00");
    EXPECT_EQ(formatCurrency("US", true, 0, 999999.5_money), "$1,000,000");
    EXPECT_EQ(formatCurrency("US", true, 6, 0.000001_money), "$0.000001");
}
