/*
 * Formats numbers as decimal text, in one form as short as possible and in another for input
 * fields.
 */
#include "shared/number_text.h"

#include <QLocale>

#include <cmath>

QString shortestDecimalText(double value) {
    // Infinity and NaN leave here, or ".0" would be appended to them.
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString shortestDecimalText(Money amount) {
    return amount.toDecimalText(1);
}

QString fieldDecimalText(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    const QString shortest = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    // 0.5 has one decimal and becomes "0.50"; 1.125 has 5 - 1 - 1 = 3 and stays whole.
    return point >= 0 && shortest.size() - point - 1 > 2 ? shortest : QString::number(value, 'f', 2);
}
