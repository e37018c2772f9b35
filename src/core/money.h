#pragma once

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of money in integer minor units (cents). Amounts are read from a JSON number or a decimal text,
// summed exactly, rounded by one rule (half away from zero) and sent as the two-decimal text the backend
// expects ("12.50"). Doubles appear only at the edges: a JSON number is read through its shortest decimal
// text, so 1.005 is one cent more than 1.00, as users typed it.
class Money {
public:
    // The largest magnitude accepted, far above any folio, so that sums and products never overflow.
    static constexpr qint64 maxCents = 100'000'000'000'000'000;  // 10^15 units

    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }

    // A decimal text ("12", "-0.5", "1.005", "1e3", surrounding spaces allowed), rounded half away from zero
    // to cents. None for anything else: empty text, "nan", "inf", grouping commas, out-of-range magnitudes.
    static std::optional<Money> parse(QStringView text);
    // A double as its shortest decimal text, then as parse(). None for NaN, infinities and huge values.
    static std::optional<Money> fromDouble(double value);
    // A JSON number or decimal text; anything else throws JsonReadError naming the key.
    static Money fromJson(const QJsonValue& value, const QString& key);
    // Like fromJson, but null and absent read as none.
    static std::optional<Money> optionalFromJson(const QJsonValue& value, const QString& key);

    constexpr qint64 cents() const { return cents_; }
    constexpr bool isZero() const { return cents_ == 0; }
    constexpr bool isNegative() const { return cents_ < 0; }
    double toDouble() const { return static_cast<double>(cents_) / 100.0; }

    // "12.50", "-0.05": the text request bodies carry.
    QString toText() const;
    QJsonValue toJson() const { return toText(); }
    // The amount as a JSON number, for the records and bodies whose backend takes numbers. cents / 100.0 is
    // the double nearest the exact amount, so the number's shortest text is the amount itself (150.5).
    QJsonValue toJsonNumber() const { return toDouble(); }

    // The amount rounded half away from zero to the given decimals (0 to 2), still in cents.
    Money roundedTo(int decimals) const;
    // The amount times a factor (a percentage, a nightly multiplier), rounded half away from zero to cents.
    Money multipliedBy(double factor) const;
    // The amount split into equal parts (a stay's total per night), rounded half away from zero to cents. The
    // divisor must not be zero.
    Money dividedBy(qint64 divisor) const;
    Money abs() const { return Money(cents_ < 0 ? -cents_ : cents_); }

    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money operator+(Money other) const { return Money(cents_ + other.cents_); }
    constexpr Money operator-(Money other) const { return Money(cents_ - other.cents_); }
    constexpr Money operator*(qint64 count) const { return Money(cents_ * count); }
    Money& operator+=(Money other) {
        cents_ += other.cents_;
        return *this;
    }
    Money& operator-=(Money other) {
        cents_ -= other.cents_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 cents) : cents_(cents) {}
    qint64 cents_ = 0;
};

inline size_t qHash(Money amount, size_t seed = 0) noexcept {
    return qHash(amount.cents(), seed);
}

// The lenient reading of amounts in lists and reports: a JSON number or a decimal text; anything else
// (absent, null, unreadable text) is zero rather than a failed read.
Money lenientAmount(const QJsonValue& value);
