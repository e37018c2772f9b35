/*
 * Reads, rounds, scales and prints amounts held as a signed 64-bit count of millionths, working on
 * integers so that binary fractions do not creep into the arithmetic. Text goes through
 * moneyOfText, which strips spaces and the sign, and then millionthsOfDigits; a fractional double
 * is first written as its shortest text and takes the same path. The two directions treat overflow
 * differently: reading gives no amount, while rounding, multiplying and dividing end in
 * signedMillionths, which clamps to the 64-bit range. Magnitudes are kept unsigned and the sign is
 * put back last, which makes rounding symmetrical around zero.
 */
#include "core/money.h"

#include "core/json_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace {

// Entry n is 10^n. Callers index it with maxDecimals minus a number of decimals, so that number
// must already lie between 0 and maxDecimals.
constexpr quint64 kMoneyPowersOfTen[] = {1,
                                         10,
                                         100,
                                         1'000,
                                         10'000,
                                         100'000,
                                         1'000'000,
                                         10'000'000,
                                         100'000'000,
                                         1'000'000'000,
                                         10'000'000'000,
                                         100'000'000'000,
                                         1'000'000'000'000,
                                         10'000'000'000'000,
                                         100'000'000'000'000,
                                         1'000'000'000'000'000,
                                         10'000'000'000'000'000,
                                         100'000'000'000'000'000,
                                         1'000'000'000'000'000'000};

// What to do with non-zero digits past the sixth decimal.
enum class ExcessDigits { round, refuse };

template <typename View>
char16_t moneyCharAt(const View& view, qsizetype index) {
    if constexpr (std::is_same_v<View, QStringView>) {
        return view[index].unicode();
    } else {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended; it
        // then matches no digit, sign or space.
        return static_cast<char16_t>(static_cast<unsigned char>(view[index]));
    }
}

// ASCII digits only, because the callers compute the value as c minus '0'.
bool isMoneyDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// An exponent's text ("5", "+2", "-3"): none for anything else or a size no amount needs.
template <typename View>
std::optional<int> moneyExponentOf(const View& text, qsizetype from) {
    const auto size = static_cast<qsizetype>(text.size());
    bool negative = false;
    if (from < size && (moneyCharAt(text, from) == u'+' || moneyCharAt(text, from) == u'-')) {
        negative = moneyCharAt(text, from) == u'-';
        ++from;
    }
    if (from >= size) {
        return std::nullopt;
    }
    int exponent = 0;
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = moneyCharAt(text, i);
        // The size is tested before the multiplication, so a very long run of digits is refused
        // long before the int could overflow.
        if (!isMoneyDigit(c) || exponent > 10'000) {
            return std::nullopt;
        }
        exponent = exponent * 10 + (c - u'0');
    }
    exponent = negative ? -exponent : exponent;
    if (exponent > 40 || exponent < -400) {
        return std::nullopt;
    }
    return exponent;
}

// The magnitude of an unsigned decimal text ("12.5", "5e-3", "1.5E+2") in millionths, read digit by digit
// without allocating. Digits past the sixth decimal are rounded half away from zero (the first dropped digit
// decides) or refused.
template <typename View>
std::optional<quint64> millionthsOfDigits(const View& text, ExcessDigits excess) {
    const auto size = static_cast<qsizetype>(text.size());
    qsizetype mantissaEnd = size;
    for (qsizetype i = 0; i < size; ++i) {
        if (moneyCharAt(text, i) == u'e' || moneyCharAt(text, i) == u'E') {
            mantissaEnd = i;
            break;
        }
    }
    int exponent = 0;
    if (mantissaEnd < size) {
        const std::optional<int> read = moneyExponentOf(text, mantissaEnd + 1);
        if (!read) {
            return std::nullopt;
        }
        exponent = *read;
    }
    // This first pass checks every character and counts the digits, so the second pass can take
    // anything but a point as a digit. A second point is refused; "5." and ".5" both pass, a lone
    // "." has no digits and does not.
    int digitCount = 0;
    int pointAt = -1;
    for (qsizetype i = 0; i < mantissaEnd; ++i) {
        const char16_t c = moneyCharAt(text, i);
        if (c == u'.' && pointAt < 0) {
            pointAt = digitCount;
        } else if (isMoneyDigit(c)) {
            ++digitCount;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0) {
        return std::nullopt;
    }
    // The digit at index i stands for 10^(pointPosition - 1 - i); those down to the millionth are kept, the
    // one just below decides the rounding.
    const int pointPosition = (pointAt < 0 ? digitCount : pointAt) + exponent;
    // For "12.5" the point position is 2 and kept is 8: the digits give 125 and five zeros are
    // added, 12500000. For "5e-3" the position is -2 and kept is 4, giving 5000. A very small
    // number makes kept zero or negative, so all its digits are dropped.
    const int kept = pointPosition + Money::maxDecimals;
    const quint64 limit = static_cast<quint64>(Money::maxMillionths);
    quint64 value = 0;
    bool roundUp = false;
    bool droppedAny = false;
    int index = 0;
    for (qsizetype i = 0; i < mantissaEnd; ++i) {
        const char16_t c = moneyCharAt(text, i);
        if (c == u'.') {
            continue;
        }
        const int digit = c - u'0';
        if (index < kept) {
            // Tested before multiplying, so value * 10 + digit can neither pass the limit nor
            // wrap.
            if (value > (limit - digit) / 10) {
                return std::nullopt;
            }
            value = value * 10 + digit;
        } else {
            // "5e-7" has kept 0, so its 5 sits just below the millionth and rounds up to 1. "5e-8"
            // has kept -1, which no index equals, and gives 0.
            roundUp = roundUp || (index == kept && digit >= 5);
            droppedAny = droppedAny || digit != 0;
        }
        ++index;
    }
    // Places above the millionth that the text did not write out: "2e3" has one digit and kept 10,
    // so nine zeros follow.
    for (int i = digitCount; i < kept; ++i) {
        if (value > limit / 10) {
            return std::nullopt;
        }
        value *= 10;
    }
    // Only non-zero digits count as excess: "1.5000000" is still exact, "1.0000001" is not.
    if (droppedAny && excess == ExcessDigits::refuse) {
        return std::nullopt;
    }
    value += roundUp ? 1 : 0;
    // Rounding up can step past the limit after the checks in the loops, so it is tested once
    // more.
    if (value > limit) {
        return std::nullopt;
    }
    return value;
}

bool isMoneySpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The result refers to the same characters without copying them; the end index is exclusive.
template <typename View>
View moneySubView(const View& view, qsizetype from, qsizetype to) {
    if constexpr (std::is_same_v<View, QStringView>) {
        return view.sliced(from, to - from);
    } else {
        return view.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
}

// One sign is taken here, after the outer spaces. A second sign or a space behind it reaches
// millionthsOfDigits and is refused there, as is a text with nothing left.
template <typename View>
std::optional<Money> moneyOfText(const View& text, ExcessDigits excess) {
    qsizetype from = 0;
    qsizetype to = static_cast<qsizetype>(text.size());
    while (from < to && isMoneySpace(moneyCharAt(text, from))) {
        ++from;
    }
    while (to > from && isMoneySpace(moneyCharAt(text, to - 1))) {
        --to;
    }
    bool negative = false;
    if (from < to && (moneyCharAt(text, from) == u'-' || moneyCharAt(text, from) == u'+')) {
        negative = moneyCharAt(text, from) == u'-';
        ++from;
    }
    const std::optional<quint64> magnitude = millionthsOfDigits(moneySubView(text, from, to), excess);
    if (!magnitude) {
        return std::nullopt;
    }
    const qint64 millionths = static_cast<qint64>(*magnitude);
    return Money::fromMillionths(negative ? -millionths : millionths);
}

// The shortest text that reads back as the same double, without allocating.
std::string_view shortestTextOf(double value, char (&buffer)[40]) {
    // The longest shortest form of a double has 24 characters, so 40 are enough and the error code
    // needs no test. The returned view points into the caller's buffer and must not outlive it.
    const std::to_chars_result written = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer));
}

// A finite double as digits and a power of ten: 1.1 is 11 and -1, 2e20 is 2 and 20.
struct DecimalFactor {
    quint64 digits = 0;
    int exponent = 0;
    bool negative = false;
};

// The value must be finite, since the letters of "inf" would be taken for digits. "1.5e-07" gives
// digits 15 and exponent -1 from the point, then -8 with the written exponent.
DecimalFactor decimalFactorOf(double value) {
    char buffer[40];
    const std::string_view text = shortestTextOf(value, buffer);
    DecimalFactor factor;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '-') {
            factor.negative = true;
        } else if (c == '.') {
            afterPoint = true;
        } else {
            factor.digits = factor.digits * 10 + static_cast<quint64>(c - '0');
            factor.exponent -= afterPoint ? 1 : 0;
        }
    }
    if (i < text.size()) {
        int exponent = 0;
        // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
        std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(),
                        exponent);
        factor.exponent += exponent;
    }
    return factor;
}

// Half away from zero: the quotient of two magnitudes, one further when the remainder is half or more.
unsigned __int128 roundedQuotient(unsigned __int128 dividend, unsigned __int128 divisor) {
    // 25 by 10 leaves 5, and twice that reaches the divisor, so the result is 3; 24 by 10 stays 2.
    // The divisor must not be zero and the doubled remainder must fit 128 bits.
    const unsigned __int128 quotient = dividend / divisor;
    const unsigned __int128 remainder = dividend % divisor;
    return remainder * 2 >= divisor ? quotient + 1 : quotient;
}

// Clamping the magnitude before the sign is applied means the negation cannot overflow.
Money signedMillionths(unsigned __int128 magnitude, bool negative) {
    const auto limit = static_cast<unsigned __int128>(std::numeric_limits<qint64>::max());
    const qint64 held = static_cast<qint64>(magnitude > limit ? limit : magnitude);
    return Money::fromMillionths(negative ? -held : held);
}

quint64 magnitudeOf(qint64 millionths) {
    // Subtracting as unsigned also works for the lowest qint64, whose plain negation would
    // overflow.
    return millionths < 0 ? 0 - static_cast<quint64>(millionths) : static_cast<quint64>(millionths);
}

}  // namespace

std::optional<Money> Money::parse(QStringView text) {
    return moneyOfText(text, ExcessDigits::round);
}

std::optional<Money> Money::parseExact(QStringView text) {
    return moneyOfText(text, ExcessDigits::refuse);
}

std::optional<Money> Money::fromDouble(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Whole numbers up to 1e12 skip the text; in millionths they reach at most 1e18, which fits 64
    // bits. Larger ones go through the text, where the limit is checked.
    if (value == std::trunc(value) && std::abs(value) <= 1e12) {
        return fromUnits(static_cast<qint64>(value));
    }
    char buffer[40];
    return moneyOfText(shortestTextOf(value, buffer), ExcessDigits::round);
}

Money Money::fromJson(const QJsonValue& value, const QString& key) {
    return json::moneyOf(json::valueOf(value), key);
}

std::optional<Money> Money::optionalFromJson(const QJsonValue& value, const QString& key) {
    // Only an absent value gives none here; anything present is held to the rules of fromJson.
    if (value.isNull() || value.isUndefined()) {
        return std::nullopt;
    }
    return fromJson(value, key);
}

int Money::decimalPlaces() const {
    quint64 fraction = magnitudeOf(millionths_) % millionthsPerUnit;
    // Zero must leave before the loop, which would never end on it. For 12.5 the fraction 500000
    // loses five zeros, leaving one place.
    if (fraction == 0) {
        return 0;
    }
    int places = maxDecimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    return places;
}

int Money::significantDigits() const {
    // 12.5 becomes 125 and counts three digits, 0.05 becomes 5 and counts one. Zeros ending a
    // whole amount count, so 1200 has four; zero itself has none.
    quint64 digits = magnitudeOf(millionths_) / kMoneyPowersOfTen[maxDecimals - decimalPlaces()];
    int count = 0;
    while (digits != 0) {
        digits /= 10;
        ++count;
    }
    return count;
}

QString Money::toDecimalText(int minimumDecimals) const {
    // The minimum only adds zeros; an amount with more decimals keeps them all, so nothing is
    // rounded here.
    const int decimals = std::clamp(std::max(minimumDecimals, decimalPlaces()), 0, maxDecimals);
    const quint64 magnitude = magnitudeOf(millionths_);
    QString text;
    // The sign is written separately because the whole part of -0.5 is 0 and would lose it.
    if (millionths_ < 0) {
        text += QLatin1Char('-');
    }
    text += QString::number(magnitude / millionthsPerUnit);
    if (decimals > 0) {
        const quint64 fraction = magnitude % millionthsPerUnit / kMoneyPowersOfTen[maxDecimals - decimals];
        text += QLatin1Char('.');
        // The padding keeps leading zeros: 0.05 with two decimals has fraction 5 and must print as
        // "05".
        text += QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    }
    return text;
}

QString Money::toFixedText(int decimals) const {
    decimals = std::clamp(decimals, 0, maxDecimals);
    // Rounding comes first so that toDecimalText finds no further decimals to show. -0.004 at two
    // decimals becomes zero and prints as "0.00" without a minus.
    return roundedTo(decimals).toDecimalText(decimals);
}

QJsonValue Money::toJsonNumber() const {
    if (decimalPlaces() == 0) {
        // The division leaves no remainder here, and the amount goes out as an integer without
        // passing through a double.
        return QJsonValue(millionths_ / millionthsPerUnit);
    }
    // The nearest double to the decimal text: its shortest text, which the JSON writer uses, is that text.
    return QJsonValue(toDecimalText(0).toDouble());
}

Money Money::roundedTo(int decimals) const {
    decimals = std::clamp(decimals, 0, maxDecimals);
    const quint64 unit = kMoneyPowersOfTen[maxDecimals - decimals];
    const unsigned __int128 magnitude = magnitudeOf(millionths_);
    // 12.345 to two decimals: 12345000 by 10000 rounds to 1235, which times the unit is 12350000.
    return signedMillionths(roundedQuotient(magnitude, unit) * unit, millionths_ < 0);
}

Money Money::multipliedBy(double factor) const {
    if (!std::isfinite(factor)) {
        return Money();
    }
    const DecimalFactor decimal = decimalFactorOf(factor);
    // 12.5 times 1.1 is 12500000 * 11 with exponent -1: 137500000 by 10 gives 13750000, or 13.75.
    // Two 64-bit magnitudes always fit in the 128-bit product.
    unsigned __int128 product = static_cast<unsigned __int128>(magnitudeOf(millionths_)) * decimal.digits;
    const bool negative = (millionths_ < 0) != decimal.negative;
    if (decimal.exponent < 0) {
        const int places = -decimal.exponent;
        // Up to 10^36 the divisor and the doubled remainder in roundedQuotient fit 128 bits. A
        // factor with more places gives a default amount.
        if (places > 36) {
            return Money();
        }
        unsigned __int128 divisor = 1;
        for (int i = 0; i < places; ++i) {
            divisor *= 10;
        }
        return signedMillionths(roundedQuotient(product, divisor), negative);
    }
    const auto limit = static_cast<unsigned __int128>(std::numeric_limits<qint64>::max());
    // Stops as soon as the product passes the 64-bit limit, since signedMillionths will clamp it
    // anyway; going on with a factor such as 1e300 would wrap.
    for (int i = 0; i < decimal.exponent && product <= limit; ++i) {
        product *= 10;
    }
    return signedMillionths(product, negative);
}

Money Money::dividedBy(qint64 divisor) const {
    Q_ASSERT(divisor != 0);
    // Where asserts are compiled out, a zero divisor gives a default amount instead of a division
    // by zero.
    if (divisor == 0) {
        return Money();
    }
    const bool negative = (millionths_ < 0) != (divisor < 0);
    // The divisor is a plain count, so the quotient stays in millionths: 20 by 3 is 6666666 with
    // remainder 2, rounded to 6.666667.
    return signedMillionths(roundedQuotient(magnitudeOf(millionths_), magnitudeOf(divisor)), negative);
}

// Never reports an error: another kind, an unreadable text or a number out of range all become a
// default amount, so a caller cannot tell them apart.
Money lenientAmount(const QJsonValue& value) {
    if (value.isDouble()) {
        return Money::fromDouble(value.toDouble()).value_or(Money());
    }
    return value.isString() ? Money::parse(value.toString()).value_or(Money()) : Money();
}
