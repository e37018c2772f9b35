/*
 * Checks a decimal type that keeps a number's digits as written, with no rounding to cents. Texts,
 * JSON values and Money all lead into the same form, in which trailing and leading zeros and
 * exponents no longer matter. Comparison and addition are then checked on that form, across
 * different scales and signs.
 */
#include "core/exact_decimal.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

TEST(ExactDecimal, ReadsDecimalTextsAsWritten) {
    const struct {
        const char* text;
        const char* exact;  // null: not a number
    } cases[] = {
        {"0.005", "0.005"}, {" -12.50 ", "-12.5"}, {"+3", "3"},    {"5e-3", "0.005"}, {"1.5E2", "150"},
        {"-0.000", "0"},    {"007.0100", "7.01"},  {".5", "0.5"},  {"", nullptr},     {"1,000", nullptr},
        {"1.2.3", nullptr}, {"abc", nullptr},      {"-", nullptr}, {"1e", nullptr},   {"nan", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<ExactDecimal> read = ExactDecimal::parse(QString::fromUtf8(c.text));
        // Stops the test at the first text that is wrongly accepted or refused; refused texts have
        // no value to compare.
        ASSERT_EQ(read.has_value(), c.exact != nullptr) << c.text;
        if (read) {
            EXPECT_EQ(read->toText(), QString::fromUtf8(c.exact)) << c.text;
        }
    }
    const QJsonObject json = QJsonDocument::fromJson(R"({"n": 0.005, "t": "0.0050", "b": true})").object();
    // A JSON number arrives as a double, yet must equal the decimal 0.005 and not its binary
    // neighbour.
    EXPECT_EQ(ExactDecimal::fromJson(json.value("n")), ExactDecimal::parse(u"0.005"));
    EXPECT_EQ(ExactDecimal::fromJson(json.value("t")), ExactDecimal::parse(u"0.005"));
    EXPECT_FALSE(ExactDecimal::fromJson(json.value("b")).has_value());
    EXPECT_EQ(ExactDecimal::fromMoney(Money::fromCents(-1250)).toText(), "-12.5");
}

TEST(ExactDecimal, ComparesAndSumsWithoutRoundingToCents) {
    // For texts that parse: the optional is dereferenced without a check.
    const auto exact = [](const char* text) { return *ExactDecimal::parse(QString::fromUtf8(text)); };
    const ExactDecimal halfCent = exact("0.005");
    EXPECT_LT(exact("0.004"), halfCent);
    EXPECT_EQ(exact("0.0050"), halfCent);
    EXPECT_GT(exact("0.006"), halfCent);
    EXPECT_GT(exact("0.01"), halfCent);
    EXPECT_LT(exact("-5"), halfCent);
    EXPECT_LT(exact("-0.01"), exact("-0.005"));
    // More digits do not mean a larger number, so scales must be aligned before comparing.
    EXPECT_GT(exact("10"), exact("9.999"));
    EXPECT_EQ(ExactDecimal(), exact("0"));

    const struct {
        const char* a;
        const char* b;
        const char* sum;
    } sums[] = {
        {"0.0025", "0.0025", "0.005"}, {"0.003", "0.003", "0.006"}, {"99.99", "0.01", "100"},
        {"5", "-7.25", "-2.25"},       {"-0.5", "0.5", "0"},        {"-1.5", "-2.75", "-4.25"},
        {"0.1", "-0.01", "0.09"},
    };
    for (const auto& c : sums) {
        // The text shows that a sum is normalised too: 99.99 + 0.01 gives 100, not 100.00.
        EXPECT_EQ((exact(c.a) + exact(c.b)).toText(), QString::fromUtf8(c.sum)) << c.a << " + " << c.b;
        EXPECT_EQ(exact(c.a) + exact(c.b), exact(c.sum)) << c.a << " + " << c.b;
    }
}
