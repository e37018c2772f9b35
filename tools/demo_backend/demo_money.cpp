/*
 * Converts amounts between decimal text, JSON numbers and whole minor units. Each conversion takes
 * its scale from the currency of the property current at the time of the call, so a stored count
 * of minor units keeps its value only while that currency stays the same.
 */
#include "demo_money.h"

#include "demo_areas.h"

#include <QLocale>

#include <cmath>

qint64 demoMinorPerUnit() {
    return demoAmountDecimals() == 3 ? 1000 : 100;
}

int demoAmountDecimals() {
    return demoPropertyCurrency() == QLatin1String("KWD") ? 3 : 2;
}

// Works on the digits, not on a double, so sent decimals stay exact. The padding of decimals + 1
// zeros ensures that a rounding digit exists: with two decimals "12.345" becomes 12 and "345000",
// giving 1234, and the 5 lifts it to 1235.
qint64 demoMinor(const QJsonValue& value) {
    const QString text = value.isString()
                             ? value.toString().trimmed()
                             : QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringList parts = text.mid(negative ? 1 : 0).split(QLatin1Char('.'));
    const int decimals = demoAmountDecimals();
    const QString fraction = parts.value(1) + QString(decimals + 1, QLatin1Char('0'));
    qint64 minor = parts.value(0).toLongLong() * demoMinorPerUnit() + fraction.left(decimals).toLongLong();
    if (fraction.at(decimals) >= QLatin1Char('5')) {
        ++minor;
    }
    return negative ? -minor : minor;
}

QString demoMinorText(qint64 minor) {
    // The sign is written apart because -50 / 100 is 0, which would lose it; -50 gives "-0.50".
    const QString sign = minor < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = minor < 0 ? -minor : minor;
    const qint64 perUnit = demoMinorPerUnit();
    return sign + QString::number(magnitude / perUnit) + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % perUnit, demoAmountDecimals(), 10, QLatin1Char('0'));
}

QString demoAmountText(const QJsonValue& value) {
    return demoMinorText(demoMinor(value));
}

QString demoAmountText(double units) {
    return demoMinorText(std::llround(units * static_cast<double>(demoMinorPerUnit())));
}

double demoRoundedUnits(double units) {
    const double perUnit = static_cast<double>(demoMinorPerUnit());
    return static_cast<double>(std::llround(units * perUnit)) / perUnit;
}
