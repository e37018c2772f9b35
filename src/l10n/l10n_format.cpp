/*
 * Turns placeholder values into text and picks plural forms without consulting a locale.
 * formatObject sends reals to formatDouble, which takes the digits from std::to_chars and places
 * the decimal point itself.
 */
#include "l10n_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace l10n {

QString formatInt(qint64 value) {
    return QString::number(value);
}

QString formatDouble(double value) {
    // NaN and the infinities must leave here, since their text has no exponent part for the
    // parsing below to find.
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Shortest round-trip digits and exponent, then laid out by hand.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // to_chars writes no terminating zero, so the end pointer bounds the text.
    std::string text(buffer, result.ptr);
    const bool negative = text.front() == '-';
    if (negative) {
        text.erase(0, 1);
    }
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, e);
    // Removes the point after the first digit: "1.25e+01" leaves digits "125" and exponent 1.
    if (digits.size() > 1) {
        digits.erase(1, 1);
    }
    std::string out;
    const double magnitude = std::fabs(value);
    // Zero is below 1e-6 too, so it is excluded here and comes out as "0.0".
    if (magnitude != 0 && (magnitude >= 1e21 || magnitude < 1e-6)) {
        out = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "e" +
              (exponent >= 0 ? "+" : "-") + std::to_string(std::abs(exponent));
    } else {
        // The number of digits before the decimal point. 12.5 has digits "125" and point 2, giving
        // "12.5"; 1500 has "15" and 4, giving "1500.0"; 0.05 has "5" and -1, giving "0.05".
        const int point = exponent + 1;
        if (point <= 0) {
            out = "0." + std::string(-point, '0') + digits;
        } else if (point >= int(digits.size())) {
            out = digits + std::string(point - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, point) + "." + digits.substr(point);
        }
    }
    return QString::fromLatin1((negative ? "-" : "") + out);
}

QString formatObject(const QVariant& value) {
    switch (value.typeId()) {
        // Reals need their own path because QVariant would write 2.0 as "2", without the decimal
        // point.
        case QMetaType::Double:
        case QMetaType::Float:
            return formatDouble(value.toDouble());
        case QMetaType::UnknownType:
            return QStringLiteral("null");
        default:
            return value.toString();
    }
}

QString concat(std::initializer_list<QStringView> pieces) {
    qsizetype size = 0;
    for (const QStringView piece : pieces) {
        size += piece.size();
    }
    QString text;
    text.reserve(size);
    for (const QStringView piece : pieces) {
        text.append(piece);
    }
    return text;
}

// A count of 0 or 1 whose form the message lacks falls through to Other, as do negative counts.
PluralForm selectPluralForm(qint64 count, bool hasZeroForm, bool hasOneForm) {
    if (count == 0 && hasZeroForm) {
        return PluralForm::Zero;
    }
    if (count == 1 && hasOneForm) {
        return PluralForm::One;
    }
    return PluralForm::Other;
}

}  // namespace l10n
