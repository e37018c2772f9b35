/*
 * Does decimal arithmetic of any length on digit strings, so that sums and comparisons carry no
 * binary rounding. A value is a sign, its digits and a scale, the count of digits after the point.
 * Parsing, JSON values and Money all arrive through parse(), and results pass through the
 * constructor, which brings them to one normal form. Addition and comparison first align both
 * operands to equal scale and length.
 */
#include "core/exact_decimal.h"

#include "core/decimal_text.h"

#include <QLocale>

#include <algorithm>

namespace {

// Two magnitudes written with the same digits after the point, padded on the left to the same length, so
// that their texts compare and add digit by digit.
std::pair<QString, QString> alignedDecimalDigits(const QString& a, int aScale, const QString& b, int bScale) {
    // For 1.5 and 0.25 the digits "15" and "25" become "150" and "025", both at scale 2.
    const int scale = std::max(aScale, bScale);
    QString left = a + QString(scale - aScale, QLatin1Char('0'));
    QString right = b + QString(scale - bScale, QLatin1Char('0'));
    const qsizetype length = std::max(left.size(), right.size());
    return {left.rightJustified(length, QLatin1Char('0')), right.rightJustified(length, QLatin1Char('0'))};
}

QString addDecimalDigits(const QString& a, const QString& b) {
    // One place more than the operands, for a last carry: "99" + "01" gives "100". Without a carry
    // the extra zero is stripped by the constructor.
    QString sum(a.size() + 1, QLatin1Char('0'));
    int carry = 0;
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        const int digit = a[i].digitValue() + b[i].digitValue() + carry;
        sum[i + 1] = QChar(u'0' + digit % 10);
        carry = digit / 10;
    }
    sum[0] = QChar(u'0' + carry);
    return sum;
}

// larger - smaller, both aligned and larger not below smaller.
QString subtractDecimalDigits(const QString& larger, const QString& smaller) {
    QString difference(larger.size(), QLatin1Char('0'));
    int borrow = 0;
    for (qsizetype i = larger.size() - 1; i >= 0; --i) {
        // A negative digit borrows ten from the next place: "100" - "001" gives "099". As larger
        // is not below smaller, no borrow is left over at the end.
        int digit = larger[i].digitValue() - smaller[i].digitValue() - borrow;
        borrow = digit < 0 ? 1 : 0;
        digit += borrow * 10;
        difference[i] = QChar(u'0' + digit);
    }
    return difference;
}

}  // namespace

// Normal form has no leading zeros and no trailing zeros after the point: "050" at scale 2 becomes
// "5" at scale 1. Zeros of a whole number stay, as they carry value. Zero itself is an empty digit
// string with scale 0 and no minus sign, which the sign test in operator<=> relies on.
ExactDecimal::ExactDecimal(bool negative, QString digits, int scale)
    : digits_(std::move(digits)), scale_(scale) {
    qsizetype leading = 0;
    while (leading < digits_.size() && digits_[leading] == QLatin1Char('0')) {
        ++leading;
    }
    digits_.remove(0, leading);
    while (scale_ > 0 && digits_.endsWith(QLatin1Char('0'))) {
        digits_.chop(1);
        --scale_;
    }
    if (digits_.isEmpty()) {
        scale_ = 0;
    }
    negative_ = negative && !digits_.isEmpty();
}

std::optional<ExactDecimal> ExactDecimal::parse(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.sliced(1);
    }
    std::optional<DecimalDigits> read = readDecimalDigits(text);
    if (!read) {
        return std::nullopt;
    }
    QString digits = std::move(read->digits);
    // "12.5" has 3 digits with the point after 2, so scale 1. "5e2" gives 1 - 3 = -2, and two
    // zeros are appended to make "500" at scale 0.
    int scale = static_cast<int>(digits.size()) - read->pointPosition;
    if (scale < 0) {
        digits.append(QString(-scale, QLatin1Char('0')));
        scale = 0;
    }
    return ExactDecimal(negative, std::move(digits), scale);
}

std::optional<ExactDecimal> ExactDecimal::fromJson(const QJsonValue& value) {
    if (value.isString()) {
        return parse(value.toString());
    }
    if (value.isDouble()) {
        // The shortest text that reads back as the same double turns 0.1 into "0.1" instead of its
        // long binary expansion. It may have an exponent, which parse() accepts.
        return parse(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    }
    return std::nullopt;
}

ExactDecimal ExactDecimal::fromMoney(Money amount) {
    return parse(amount.toText()).value_or(ExactDecimal());
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal& other) const {
    const int scale = std::max(scale_, other.scale_);
    const auto [mine, theirs] = alignedDecimalDigits(digits_, scale_, other.digits_, other.scale_);
    if (negative_ == other.negative_) {
        return ExactDecimal(negative_, addDecimalDigits(mine, theirs), scale);
    }
    // With opposite signs the smaller magnitude is taken from the larger, whose sign the result
    // keeps. Equal magnitudes leave only zeros, and the constructor then drops the sign.
    if (mine.compare(theirs) >= 0) {
        return ExactDecimal(negative_, subtractDecimalDigits(mine, theirs), scale);
    }
    return ExactDecimal(other.negative_, subtractDecimalDigits(theirs, mine), scale);
}

std::strong_ordering ExactDecimal::operator<=>(const ExactDecimal& other) const {
    if (negative_ != other.negative_) {
        return negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const auto [mine, theirs] = alignedDecimalDigits(digits_, scale_, other.digits_, other.scale_);
    // Text order equals numeric order only because both have the same length: 9 against 10 is
    // compared as "09" and "10". Between two negatives the order is reversed.
    const int order = mine.compare(theirs);
    return (negative_ ? -order : order) <=> 0;
}

QString ExactDecimal::toText() const {
    if (digits_.isEmpty()) {
        return QStringLiteral("0");
    }
    // Padding to one digit more than the scale guarantees a digit before the point: "5" at scale 2
    // becomes "005", then "0.05".
    QString text = digits_.rightJustified(scale_ + 1, QLatin1Char('0'));
    if (scale_ > 0) {
        text.insert(text.size() - scale_, QLatin1Char('.'));
    }
    if (negative_) {
        text.prepend(QLatin1Char('-'));
    }
    return text;
}
