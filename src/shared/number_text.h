#pragma once

#include <QString>

// The shortest decimal text that reads back as the same real, with ".0" after a whole number
// (5 gives "5.0", two and a half "2.5").
QString shortestDecimalText(double value);
