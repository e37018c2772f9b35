#pragma once

#include <QString>

// True unless the text is exactly six digits 0 to 9.
bool pinIsWrongShape(const QString& pin);

// True for a PIN made of one repeated character or one of the well-known PINs people pick first.
bool pinIsGuessable(const QString& pin);
