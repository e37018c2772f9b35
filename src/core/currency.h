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

// The decimals of an amount written with a fixed two of them, in a screen, a document, a CSV cell or a body:
// 2, or the currency's own when it has more (3 for KWD, BHD, OMR, JOD, TND, LYD, IQD), so that no fils is
// lost and a printed total is the sum of its printed lines. Currencies with fewer (JPY) keep 2.
int amountDecimals(const QString& countryCode);
// The amount at amountDecimals, fixed point without grouping, rounded half away from zero: "12.50", and
// "12.345" for a Kuwaiti property.
class Money;
QString fixedAmountText(const QString& countryCode, Money amount);
// The same for the property remembered by setOrgCurrency, for writers that are handed no country (a request
// body); 2 before any property is remembered.
int propertyAmountDecimals();
QString propertyAmountText(Money amount);
// The start text of an amount's field: at least those decimals and all the amount has ("12.50", "12.345",
// "12.3456"), so that saving the form unchanged sends the amount it holds.
QString propertyAmountFieldText(Money amount);

// The money text of an amount, in US English whatever the screens' language. With the symbol: "-$1,234.50"
// with the given decimals (2 when none; two or more widen to a currency's own three, "KWD12.345"). Without
// it: the code directly before the number with the currency's own decimals ("JPY1,235"); decimalPlaces is
// then not used. Amounts are rounded half away from zero.
QString formatCurrency(const QString& countryCode, bool useSymbol, std::optional<int> decimalPlaces,
                       double amount);

// The amount rounded half away from zero to the decimals and written with comma groups and a point, without
// sign ("1,234.50"); the sign is reported separately so callers can put it before a symbol.
QString formatGroupedAmount(double amount, int decimals, bool* negative = nullptr);

// The money text of an exact amount, by the same rules.
QString formatCurrency(const QString& countryCode, bool useSymbol, std::optional<int> decimalPlaces,
                       Money amount);
