#include "core/money.h"
#include "core/currency.h"
#include "core/json_read.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

TEST(Money, ReadsDecimalTextsAndRoundsHalfAwayFromZero) {
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"1.005", 101}, {"-1.005", -101}, {"12", 1200},    {" 0.5 ", 50},  {"+3.10", 310},
        {"1.004", 100}, {"0.125", 13},    {"1e3", 100000}, {"2.5E-1", 25}, {"-0", 0},
        {"nan", {}},    {"inf", {}},      {"1e400", {}},   {"", {}},       {"1,000.00", {}},
        {"1.2.3", {}},  {"abc", {}},      {"-", {}},       {"1e", {}},     {"99999999999999999999", {}},
    };
    for (const auto& c : cases) {
        const std::optional<Money> money = Money::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(money.has_value(), c.cents.has_value()) << c.text;
        if (money) {
            EXPECT_EQ(money->cents(), *c.cents) << c.text;
        }
    }
}

TEST(Money, ReadsJsonNumbersThroughTheirShortestText) {
    const QJsonObject json =
        QJsonDocument::fromJson(R"({"a": 1.005, "b": "0.1", "c": 0.2, "d": null, "e": true})").object();
    EXPECT_EQ(Money::fromJson(json.value("a"), "a").toText(), "1.01");
    EXPECT_EQ((Money::fromJson(json.value("b"), "b") + Money::fromJson(json.value("c"), "c")).toText(),
              "0.30");
    EXPECT_FALSE(Money::optionalFromJson(json.value("d"), "d").has_value());
    EXPECT_FALSE(Money::optionalFromJson(json.value("missing"), "missing").has_value());
    EXPECT_THROW(Money::fromJson(json.value("e"), "e"), JsonReadError);
    EXPECT_THROW(Money::fromJson(QJsonValue(HUGE_VAL), "f"), JsonReadError);
    EXPECT_FALSE(Money::fromDouble(std::nan("")).has_value());
}

TEST(Money, WritesTheBodyTextAndTheScreenTextAlike) {
    const Money money = *Money::parse(u"1.005");
    EXPECT_EQ(money.toText(), "1.01");
    EXPECT_EQ(money.toJson().toString(), "1.01");
    EXPECT_EQ(formatCurrency("US", true, 2, money), "$1.01");
    EXPECT_EQ(Money::fromCents(-5).toText(), "-0.05");
    EXPECT_EQ(formatCurrency("US", true, 2, Money::fromCents(-123450)), "-$1,234.50");
}

TEST(Money, RoundsAndMultiplies) {
    EXPECT_EQ(Money::fromCents(1050).roundedTo(0).toText(), "11.00");
    EXPECT_EQ(Money::fromCents(-1050).roundedTo(0).toText(), "-11.00");
    EXPECT_EQ(Money::fromCents(1049).roundedTo(1).toText(), "10.50");
    EXPECT_EQ(Money::fromCents(1000).multipliedBy(1.1).toText(), "11.00");
    EXPECT_EQ(Money::fromCents(333).multipliedBy(0.5).toText(), "1.67");
    EXPECT_EQ(Money::fromCents(-333).multipliedBy(0.5).toText(), "-1.67");
    EXPECT_EQ((Money::fromCents(250) * 3).toText(), "7.50");
    EXPECT_LT(Money::fromCents(1), Money::fromCents(2));
}
