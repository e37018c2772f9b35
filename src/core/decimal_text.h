#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The digits of an unsigned decimal text ("12.5", "5e-3", "1.5E+2") and where its point stands once the
// exponent is applied, counted in digits from the left (may lie before the first digit or past the last).
// Money and ExactDecimal read amounts through it, so both accept exactly the same texts.
struct DecimalDigits {
    QString digits;
    int pointPosition = 0;
};

// None for anything but digits with at most one point and an optional exponent of modest size.
std::optional<DecimalDigits> readDecimalDigits(QStringView unsignedText);
