#pragma once

#include "core/money.h"

#include <QString>

// The shortest decimal text that reads back as the same real, with ".0" after a whole number
// (5 gives "5.0", two and a half "2.5").
QString shortestDecimalText(double value);
// The same text for an amount, exact: 1000 gives "1000.0", 150.50 "150.5", 70.05 "70.05", 12.345 "12.345".
QString shortestDecimalText(Money amount);
// The start text of a field filled "with two decimals" from a stored number: two decimals, or all of them
// when it has more (1.125 stays 1.125), so that saving the form unchanged sends the number it holds. An
// amount's field takes propertyAmountFieldText() (core/currency.h), which follows the same rule with a
// currency's own three decimals where it has them.
QString fieldDecimalText(double value);
