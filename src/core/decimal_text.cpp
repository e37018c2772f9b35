/*
 * Splits a decimal text into its bare digits and the position of its point, without going through
 * a floating-point number. Signs and blanks are refused, so callers strip them first.
 */
#include "core/decimal_text.h"

std::optional<DecimalDigits> readDecimalDigits(QStringView text) {
    const qsizetype exponentAt = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QStringView mantissa = exponentAt < 0 ? text : text.first(exponentAt);
    int exponent = 0;
    if (exponentAt >= 0) {
        QStringView exponentText = text.sliced(exponentAt + 1);
        if (exponentText.startsWith(QLatin1Char('+'))) {
            exponentText = exponentText.sliced(1);
        }
        bool ok = false;
        exponent = exponentText.toInt(&ok);
        // An exponent mark with nothing after it is refused. The limits matter because
        // ExactDecimal writes the exponent out as zeros: "1e40" already takes 41 digits.
        if (!ok || exponentText.isEmpty() || !exponentText.back().isDigit() || exponent > 40 ||
            exponent < -400) {
            return std::nullopt;
        }
    }
    DecimalDigits read;
    int pointAt = -1;
    for (const QChar c : mantissa) {
        if (c == QLatin1Char('.') && pointAt < 0) {
            pointAt = static_cast<int>(read.digits.size());
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            read.digits.append(c);
        } else {
            return std::nullopt;
        }
    }
    if (read.digits.isEmpty()) {
        return std::nullopt;
    }
    // "1.5E+2" has its point after 1 digit and ends at 3, meaning 150; "5e-3" goes from 1 to -2,
    // meaning 0.005.
    read.pointPosition = (pointAt < 0 ? static_cast<int>(read.digits.size()) : pointAt) + exponent;
    return read;
}
