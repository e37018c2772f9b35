#pragma once

#include "core/money.h"

#include <QString>

// The shortest decimal text that reads back as the same real, with ".0" after a whole number
// (5 gives "5.0", two and a half "2.5").
QString shortestDecimalText(double value);
// The same text for an amount, exact from its cents: 1000.00 gives "1000.0", 150.50 "150.5", 70.05 "70.05".
QString shortestDecimalText(Money amount);
