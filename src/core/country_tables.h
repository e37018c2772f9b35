#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Country tables keyed by ISO 3166 alpha-2 code. Codes are compared without regard to case and are not
// trimmed: a code with blanks around it finds no row.

// The currency the table gives for the country, or nothing when it has no row.
std::optional<QString> tableCurrencyForCountry(const QString& countryCode);

// The IANA time zone proposed for a new property in the country; "UTC" when the table has no row.
QString getDefaultTimezoneForCountry(const QString& countryCode);

// All (country code, calling code text) pairs, ordered by English country name. A calling code text may hold
// more than digits ("1-684", "1-809,1-829,1-849", "39-06") or be empty.
const QList<QPair<QString, QString>>& callingCodeTable();

// The calling code text of the first pair with the country's code, or nothing when no pair has it.
std::optional<QString> callingCodeForCountry(const QString& countryCode);
