#include "core/money.h"

#include "core/decimal_text.h"
#include "core/json_read.h"

#include <QLocale>

#include <cmath>

namespace {

// Digits of a decimal text as an integer scaled to hundredths, rounding half away from zero on the first
// dropped digit. The text is mantissa digits with an optional point and exponent, already trimmed of its
// sign.
std::optional<qint64> scaledToCents(QStringView text) {
    const std::optional<DecimalDigits> read = readDecimalDigits(text);
    if (!read) {
        return std::nullopt;
    }
    const QString& digits = read->digits;
    const int pointPosition = read->pointPosition;
    // Cents keep two digits past the point.
    const int centsEnd = pointPosition + 2;
    qint64 cents = 0;
    for (int i = 0; i < centsEnd; ++i) {
        const int digit = i < digits.size() && i >= 0 ? digits[i].digitValue() : 0;
        if (cents > (Money::maxCents - digit) / 10) {
            return std::nullopt;
        }
        cents = cents * 10 + digit;
    }
    if (centsEnd >= 0 && centsEnd < digits.size() && digits[centsEnd].digitValue() >= 5) {
        ++cents;
    }
    if (cents > Money::maxCents) {
        return std::nullopt;
    }
    return cents;
}

}  // namespace

std::optional<Money> Money::parse(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.sliced(1);
    }
    const std::optional<qint64> cents = scaledToCents(text);
    if (!cents) {
        return std::nullopt;
    }
    return Money(negative ? -*cents : *cents);
}

std::optional<Money> Money::fromDouble(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return parse(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

Money Money::fromJson(const QJsonValue& value, const QString& key) {
    return json::moneyOf(json::valueOf(value), key);
}

std::optional<Money> Money::optionalFromJson(const QJsonValue& value, const QString& key) {
    if (value.isNull() || value.isUndefined()) {
        return std::nullopt;
    }
    return fromJson(value, key);
}

QString Money::toText() const {
    const qint64 magnitude = cents_ < 0 ? -cents_ : cents_;
    return QStringLiteral("%1%2.%3")
        .arg(cents_ < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

Money Money::roundedTo(int decimals) const {
    if (decimals >= 2) {
        return *this;
    }
    const qint64 unit = decimals <= 0 ? 100 : 10;
    const qint64 magnitude = cents_ < 0 ? -cents_ : cents_;
    const qint64 rounded = (magnitude + unit / 2) / unit * unit;
    return Money(cents_ < 0 ? -rounded : rounded);
}

Money Money::multipliedBy(double factor) const {
    // The product is in cents; reading it through its shortest decimal text keeps 10.00 * 1.1 at 11.00, where
    // the binary product alone would round to 10.99.
    const std::optional<Money> hundredths = fromDouble(static_cast<double>(cents_) * factor);
    return hundredths ? Money(hundredths->roundedTo(0).cents_ / 100) : Money();
}

Money Money::dividedBy(qint64 divisor) const {
    Q_ASSERT(divisor != 0);
    const qint64 quotient = cents_ / divisor;
    const qint64 remainder = cents_ % divisor;
    const qint64 remainderSize = remainder < 0 ? -remainder : remainder;
    const qint64 divisorSize = divisor < 0 ? -divisor : divisor;
    if (remainderSize * 2 < divisorSize) {
        return Money(quotient);
    }
    // Half or more of a cent is left: one cent further from zero, in the direction of the exact result.
    const bool negative = (cents_ < 0) != (divisor < 0);
    return Money(quotient + (negative ? -1 : 1));
}

Money lenientAmount(const QJsonValue& value) {
    if (value.isDouble()) {
        return Money::fromDouble(value.toDouble()).value_or(Money());
    }
    return value.isString() ? Money::parse(value.toString()).value_or(Money()) : Money();
}
