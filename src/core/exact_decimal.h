#pragma once

#include "core/money.h"

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

// A decimal number exactly as the backend wrote it ("0.005", "-12.5", "5e-3"), for the few rules that weigh
// an amount before it is rounded to cents: a due of exactly half a cent is no due, one of 0.006 is, although
// both are one cent as Money. Money stays the type of every amount shown, summed for display and sent.
class ExactDecimal {
public:
    ExactDecimal() = default;  // zero

    // The texts Money::parse reads (sign, digits, point, exponent, surrounding spaces) at any magnitude; none
    // for others.
    static std::optional<ExactDecimal> parse(QStringView text);
    // A decimal text, or a JSON number through its shortest text; none for anything else.
    static std::optional<ExactDecimal> fromJson(const QJsonValue& value);
    static ExactDecimal fromMoney(Money amount);

    ExactDecimal operator+(const ExactDecimal& other) const;
    std::strong_ordering operator<=>(const ExactDecimal& other) const;
    bool operator==(const ExactDecimal& other) const = default;

    // The shortest plain text: "0.005", "-12.5", "0".
    QString toText() const;

private:
    ExactDecimal(bool negative, QString digits, int scale);

    bool negative_ = false;
    QString digits_;  // the magnitude's digits without leading zeros; empty for zero
    int scale_ = 0;   // how many of them stand after the point, never ending in a zero
};
