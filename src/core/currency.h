#pragma once

#include <QString>

#include <optional>

// Remembers the property's country and currency; the session state calls it each time the configuration
// loads. An empty currency leaves amounts of that country to the country table.
void setOrgCurrency(const QString& countryCode, const QString& currencyCode);

// The currency of amounts for the country: the property's configured currency when the country is the
// property's own, else the country table's, else "USD".
QString currencyCodeFor(const QString& countryCode);

// The usual symbol of a currency in US English texts ("$", "€", "£"...), or the code itself when it has none.
QString currencySymbol(const QString& currencyCode);

// The number of decimals a currency is usually written with (2 for USD, 0 for JPY, 3 for KWD).
int currencyDecimalDigits(const QString& currencyCode);

// The money text of an amount, in US English whatever the screens' language. With the symbol: "-$1,234.50"
// with the given decimals (2 when none). Without it: the code directly before the number with the currency's
// own decimals ("JPY1,235"); decimalPlaces is then not used. Amounts are rounded half away from zero.
QString formatCurrency(const QString& countryCode, bool useSymbol, std::optional<int> decimalPlaces,
                       double amount);

// The amount rounded half away from zero to the decimals and written with comma groups and a point, without
// sign ("1,234.50"); the sign is reported separately so callers can put it before a symbol.
QString formatGroupedAmount(double amount, int decimals, bool* negative = nullptr);

class Money;
// The money text of an exact amount, by the same rules.
QString formatCurrency(const QString& countryCode, bool useSymbol, std::optional<int> decimalPlaces,
                       Money amount);
