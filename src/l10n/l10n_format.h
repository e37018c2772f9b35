#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <initializer_list>

// How the catalogue writes placeholder values and picks plural forms, the same in every language.
namespace l10n {

// Decimal digits, "-" for negative values, no grouping: 1500 -> "1500".
QString formatInt(qint64 value);

// Shortest text that reads back as the same value, always with a decimal point: 2 -> "2.0", 0.1 -> "0.1";
// exponent form only from 1e21 up and below 1e-6.
QString formatDouble(double value);

// A value of any kind by its own text: whole numbers as formatInt, reals as formatDouble, texts unchanged.
QString formatObject(const QVariant& value);

// Joins the pieces of a message with one allocation.
QString concat(std::initializer_list<QStringView> pieces);

enum class PluralForm { Zero, One, Other };

// By the exact count, never by a language's plural rules: 0 takes the zero form where the message has one,
// 1 the one form where it has one, everything else the other form.
PluralForm selectPluralForm(qint64 count, bool hasZeroForm, bool hasOneForm);

}  // namespace l10n
