#pragma once

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <limits>
#include <optional>

// An amount of money, exact to the millionth of a unit: 0.1, 12.345 (a three-decimal currency) and 250.555
// (an amount typed with more decimals than the currency's) are held as given. Amounts are read from a JSON
// number or a decimal text, summed exactly and rounded by one rule, half away from zero, only where a screen,
// document or body fixes the decimals (toFixedText, roundedTo, formatCurrency). Doubles appear only at the
// edges: a JSON number is read through its shortest decimal text and written from the amount's decimal text,
// so 12.345 travels as 12.345.
//
// The amount is a 64-bit count of millionths: no heap, as cheap to copy and compare as an integer. Sums and
// products that would leave the range stop at its ends instead of wrapping.
class Money {
public:
    // Decimals held; a read text with more is rounded half away from zero at the last of them.
    static constexpr int maxDecimals = 6;
    static constexpr qint64 millionthsPerUnit = 1'000'000;
    // The largest magnitude read or typed, 10^12 units: far above any folio or yearly report, and small
    // enough that sums of a few thousand such amounts stay within 64 bits.
    static constexpr qint64 maxMillionths = 1'000'000'000'000'000'000;
    // A JSON number carries this many significant digits exactly (every decimal text with at most 15 digits
    // reads back from its nearest double).
    static constexpr int maxJsonNumberDigits = 15;

    constexpr Money() = default;
    static constexpr Money fromMillionths(qint64 millionths) { return Money(millionths); }
    static constexpr Money fromUnits(qint64 units) {
        return Money(saturatedProduct(units, millionthsPerUnit));
    }

    // A decimal text ("12", "-0.5", "12.345", "1e3", surrounding spaces allowed), digits past the sixth
    // decimal rounded half away from zero. None for anything else: empty text, "nan", "inf", grouping commas,
    // magnitudes above maxMillionths.
    static std::optional<Money> parse(QStringView text);
    // Like parse, but none for a text with a non-zero digit past the sixth decimal: what a user types is
    // kept exactly or refused, never rounded.
    static std::optional<Money> parseExact(QStringView text);
    // A double as its shortest decimal text, then as parse(). None for NaN, infinities and huge values.
    static std::optional<Money> fromDouble(double value);
    // A JSON number or decimal text; anything else throws JsonReadError naming the key.
    static Money fromJson(const QJsonValue& value, const QString& key);
    // Like fromJson, but null and absent read as none.
    static std::optional<Money> optionalFromJson(const QJsonValue& value, const QString& key);

    constexpr qint64 millionths() const { return millionths_; }
    constexpr bool isZero() const { return millionths_ == 0; }
    constexpr bool isNegative() const { return millionths_ < 0; }
    constexpr bool isPositive() const { return millionths_ > 0; }
    // For charts and ratios only: never summed or compared as money.
    double toDouble() const { return static_cast<double>(millionths_) / millionthsPerUnit; }
    // How many decimals the amount needs (0 for 12, 1 for 12.5, 3 for 12.345).
    int decimalPlaces() const;
    // How many significant digits the amount's decimal text has (1 for 0.005, 5 for 12.345).
    int significantDigits() const;

    // The exact amount with at least the given decimals and as many as it has: "12.50", "12.345",
    // "-0.000001" (minimumDecimals 2); "12.5", "12" (0).
    QString toDecimalText(int minimumDecimals = 2) const;
    // The amount rounded half away from zero to exactly the given decimals (0 to 6): "12.35" for 12.345
    // and 2.
    QString toFixedText(int decimals) const;
    // The exact amount as a JSON number: a whole number as an integer, any other from its decimal text, so
    // the number written is the amount itself (up to maxJsonNumberDigits significant digits).
    QJsonValue toJsonNumber() const;

    // The amount rounded half away from zero to the given decimals (0 to 6).
    Money roundedTo(int decimals) const;
    // The amount times a factor (a percentage, a nightly multiplier), taken through the factor's shortest
    // decimal text and rounded half away from zero to the millionth.
    Money multipliedBy(double factor) const;
    // The amount split into equal parts (a stay's total per night), rounded half away from zero to the
    // millionth. The divisor must not be zero.
    Money dividedBy(qint64 divisor) const;
    constexpr Money abs() const { return millionths_ < 0 ? -*this : *this; }

    constexpr Money operator-() const { return Money(millionths_ == minHeld ? maxHeld : -millionths_); }
    constexpr Money operator+(Money other) const {
        return Money(saturatedSum(millionths_, other.millionths_));
    }
    constexpr Money operator-(Money other) const { return *this + (-other); }
    constexpr Money operator*(qint64 count) const { return Money(saturatedProduct(millionths_, count)); }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    constexpr Money& operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    // The symmetric range of the stored count, so that negating never overflows.
    static constexpr qint64 maxHeld = std::numeric_limits<qint64>::max();
    static constexpr qint64 minHeld = -maxHeld;

    static constexpr qint64 saturatedSum(qint64 a, qint64 b) {
        qint64 sum = 0;
        if (__builtin_add_overflow(a, b, &sum) || sum < minHeld) {
            return a < 0 ? minHeld : maxHeld;
        }
        return sum;
    }
    static constexpr qint64 saturatedProduct(qint64 a, qint64 b) {
        qint64 product = 0;
        if (__builtin_mul_overflow(a, b, &product) || product < minHeld) {
            return (a < 0) != (b < 0) ? minHeld : maxHeld;
        }
        return product;
    }

    constexpr explicit Money(qint64 millionths) : millionths_(millionths) {}
    qint64 millionths_ = 0;
};

inline size_t qHash(Money amount, size_t seed = 0) noexcept {
    return qHash(amount.millionths(), seed);
}

// Amounts written in code as they read: 12.345_money, 100_money, -5_money (unary minus). A literal that is
// not an amount Money holds exactly does not compile.
consteval Money operator""_money(const char* text) {
    qint64 millionths = 0;
    int decimals = -1;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\'') {
            continue;
        }
        if (*c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*c < '0' || *c > '9' || decimals >= Money::maxDecimals) {
            throw "not an amount of money";
        }
        millionths = millionths * 10 + (*c - '0');
        if (decimals >= 0) {
            ++decimals;
        }
        if (millionths > Money::maxMillionths) {
            throw "not an amount of money";
        }
    }
    for (int i = decimals < 0 ? 0 : decimals; i < Money::maxDecimals; ++i) {
        millionths *= 10;
    }
    if (millionths > Money::maxMillionths) {
        throw "not an amount of money";
    }
    return Money::fromMillionths(millionths);
}

// The thresholds the screens weigh a due, a deposit or a total against: an amount above half a cent is money
// owed; one below it counts as nothing (exactly 0.005 is neither).
constexpr bool aboveHalfCent(Money amount) {
    return amount > 0.005_money;
}
constexpr bool belowHalfCent(Money amount) {
    return amount < 0.005_money;
}

// The lenient reading of amounts in lists and reports: a JSON number or a decimal text; anything else
// (absent, null, unreadable text) is zero rather than a failed read.
Money lenientAmount(const QJsonValue& value);
