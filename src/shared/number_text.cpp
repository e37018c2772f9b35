#include "shared/number_text.h"

#include <QLocale>

#include <cmath>

QString shortestDecimalText(double value) {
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
    QString text = amount.toText();
    if (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    return text;
}
