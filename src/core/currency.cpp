/*
 * Turns amounts into money text by country. The country leads to a currency code, either the
 * remembered one or the table's, and the code to a symbol and a number of decimals. Exact amounts
 * are rounded by Money; a double takes that path too when Money can hold it, and otherwise its own
 * decimal digits are rounded as text. The remembered country and currency are process-wide state,
 * so setOrgCurrency() has to run before texts that should follow the property's configuration.
 */
#include "core/currency.h"

#include "core/country_tables.h"
#include "core/money.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Both are kept in upper case, which lets currencyCodeFor() compare with a plain ==. They are
// empty until setOrgCurrency() is called.
QString activeOrgCountry;
QString activeOrgCurrency;

const QHash<QString, QString>& symbolTable() {
    static const QHash<QString, QString> table{
        {"ARS", "$"},   {"AUD", "$"},  {"AZN", "₼"}, {"BDT", "৳"},  {"BRL", "R$"},  {"CAD", "$"},
        {"CHF", "CHF"}, {"CLP", "$"},  {"CNY", "¥"},   {"COP", "$"},  {"CRC", "₡"},   {"CZK", "Kč"},
        {"DKK", "kr"},  {"EGP", "E£"}, {"EUR", "€"},   {"GBP", "£"},  {"GEL", "₾"}, {"GHS", "GH₵"},
        {"HKD", "$"},   {"HUF", "Ft"}, {"IDR", "Rp"},  {"ILS", "₪"},  {"INR", "₹"},   {"ISK", "kr"},
        {"JPY", "¥"},   {"KHR", "៛"},  {"KRW", "₩"},   {"KZT", "₸"},  {"LAK", "₭"},   {"LKR", "Rs"},
        {"MNT", "₮"},   {"MXN", "$"},  {"MYR", "RM"},  {"NGN", "₦"},  {"NOK", "kr"},  {"NPR", "Rs"},
        {"NZD", "$"},   {"PHP", "₱"},  {"PKR", "Rs"},  {"PLN", "zł"}, {"PYG", "₲"},   {"RUB", "₽"},
        {"SEK", "kr"},  {"SGD", "$"},  {"THB", "฿"},   {"TRY", "₺"},  {"TWD", "NT$"}, {"UAH", "₴"},
        {"USD", "$"},   {"VND", "₫"},  {"ZAR", "R"},
    };
    return table;
}

// The few currencies written without the two usual decimals.
const QHash<QString, int>& decimalDigitsTable() {
    static const QHash<QString, int> table{
        {"BIF", 0}, {"CLP", 0}, {"DJF", 0}, {"GNF", 0}, {"ISK", 0}, {"JPY", 0}, {"KMF", 0}, {"KRW", 0},
        {"PYG", 0}, {"RWF", 0}, {"UGX", 0}, {"UYI", 0}, {"VND", 0}, {"VUV", 0}, {"XAF", 0}, {"XOF", 0},
        {"XPF", 0}, {"BHD", 3}, {"IQD", 3}, {"JOD", 3}, {"KWD", 3}, {"LYD", 3}, {"OMR", 3}, {"TND", 3},
    };
    return table;
}

// Rounds the decimal digits of a non-negative number text half away from zero. Working on the shortest text
// that reads back as the same double keeps 1.005 at 1.01, which multiplying by 100 would turn into 1.00.
QString roundDecimalText(const QString& text, int decimals) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // The first dropped digit alone decides: 5 or more rounds up, whatever follows it.
    const bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5');
    // Padding gives short fractions their full length, so "2.5" with 2 decimals becomes the digits
    // "250" and the point can be put back by counting from the right.
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString digits = whole + fraction;
    if (roundUp) {
        // The carry runs left through the nines. "9.995" with 2 decimals gives the digits "999",
        // which turn into "000"; no digit is left to raise, so a 1 goes in front and "1000" reads
        // as "10.00".
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i) {
            digits[i] = QLatin1Char('0');
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        }
    }
    whole = digits.left(digits.size() - decimals);
    fraction = digits.right(decimals);
    return decimals > 0 ? whole + QLatin1Char('.') + fraction : whole;
}

// Expects bare digits, since a sign would be counted as one. A comma goes in wherever a multiple
// of three digits remains: "1234567" gets one with 6 left and one with 3 left, giving "1,234,567".
QString groupThousands(const QString& whole) {
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped += QLatin1Char(',');
        }
        grouped += whole.at(i);
    }
    return grouped;
}

}  // namespace

void setOrgCurrency(const QString& countryCode, const QString& currencyCode) {
    activeOrgCountry = countryCode.toUpper();
    activeOrgCurrency = currencyCode.isEmpty() ? QString() : currencyCode.toUpper();
}

QString currencyCodeFor(const QString& countryCode) {
    const QString country = countryCode.toUpper();
    // With an empty remembered currency even the property's own country goes to the table.
    if (!activeOrgCurrency.isEmpty() && country == activeOrgCountry) {
        return activeOrgCurrency;
    }
    return tableCurrencyForCountry(country).value_or(QStringLiteral("USD"));
}

QString currencySymbol(const QString& currencyCode) {
    // The fallback is the code in upper case, so an unlisted "chx" is shown as "CHX".
    return symbolTable().value(currencyCode.toUpper(), currencyCode.toUpper());
}

int currencyDecimalDigits(const QString& currencyCode) {
    return decimalDigitsTable().value(currencyCode.toUpper(), 2);
}

namespace {

// A fixed count of two or more decimals is widened to a currency's own when it has more; fewer (a whole-unit
// figure) stay as asked.
int widenedDecimals(const QString& currencyCode, int decimals) {
    // Asked for 2, KWD gets 3 and JPY keeps 2; asked for 0, KWD stays at 0.
    return decimals >= 2 ? std::max(decimals, currencyDecimalDigits(currencyCode)) : decimals;
}

}  // namespace

int amountDecimals(const QString& countryCode) {
    return widenedDecimals(currencyCodeFor(countryCode), 2);
}

QString fixedAmountText(const QString& countryCode, Money amount) {
    return amount.toFixedText(amountDecimals(countryCode));
}

int propertyAmountDecimals() {
    // The lookup goes through the remembered currency before the country's usual one, so a
    // property in Kuwait configured with USD gets 2 decimals, not 3.
    return amountDecimals(activeOrgCountry);
}

QString propertyAmountText(Money amount) {
    return amount.toFixedText(propertyAmountDecimals());
}

QString propertyAmountFieldText(Money amount) {
    return amount.toDecimalText(propertyAmountDecimals());
}

QString formatGroupedAmount(double amount, int decimals, bool* negative) {
    // A negative count would index before the start of the fraction in roundDecimalText().
    decimals = std::max(decimals, 0);
    // Infinity and NaN have no digits to round or group, so they leave here before the text is
    // taken apart.
    if (!std::isfinite(amount)) {
        if (negative) {
            *negative = false;
        }
        return QLocale::c().toString(amount);
    }
    // The 'f' format writes no exponent and abs() removes the sign; roundDecimalText() and
    // groupThousands() depend on both.
    const QString shortest = QString::number(std::abs(amount), 'f', QLocale::FloatingPointShortest);
    const QString rounded = roundDecimalText(shortest, decimals);
    const qsizetype point = rounded.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? rounded : rounded.left(point);
    // The fraction keeps its point, so it can be appended as it is to the grouped whole part.
    const QString fraction = point < 0 ? QString() : rounded.mid(point);
    if (negative) {
        // An amount that rounds to zero is written without a minus sign.
        const bool allZero = std::all_of(rounded.cbegin(), rounded.cend(), [](QChar c) {
            // The check reads the rounded text, not the amount: -0.004 with 2 decimals becomes
            // "0.00" and is reported as not negative.
            return c == QLatin1Char('0') || c == QLatin1Char('.');
        });
        *negative = amount < 0 && !allZero;
    }
    return groupThousands(whole) + fraction;
}

namespace {

// The money text of an exact amount: the sign, the symbol or code, and the amount rounded half away from zero
// to the decimals with comma groups. An amount that rounds to zero has no sign.
QString moneyTextWith(const QString& marker, int decimals, Money amount) {
    // The caller's number of decimals may lie outside what Money can round to.
    decimals = std::clamp(decimals, 0, Money::maxDecimals);
    // The sign is taken from the rounded value, so -0.004 at 2 decimals loses its minus. Rounding
    // first also leaves no further decimals for toDecimalText() to write out.
    const Money rounded = amount.roundedTo(decimals);
    const QString number = rounded.abs().toDecimalText(decimals);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point);
    return (rounded.isNegative() ? QStringLiteral("-") : QString()) + marker + groupThousands(whole) +
           fraction;
}

}  // namespace

QString formatCurrency(const QString& countryCode, bool useSymbol, std::optional<int> decimalPlaces,
                       double amount) {
    // Going through the exact overload whenever possible gives a double and the equal Money the
    // same text.
    if (const std::optional<Money> exact = Money::fromDouble(amount)) {
        return formatCurrency(countryCode, useSymbol, decimalPlaces, *exact);
    }
    // Beyond what Money holds (a chart's axis, a sum that overflowed): the double's own digits.
    const QString code = currencyCodeFor(countryCode);
    bool negative = false;
    const int decimals =
        useSymbol ? widenedDecimals(code, decimalPlaces.value_or(2)) : currencyDecimalDigits(code);
    const QString number = formatGroupedAmount(amount, decimals, &negative);
    return (negative ? QStringLiteral("-") : QString()) + (useSymbol ? currencySymbol(code) : code) + number;
}

QString formatCurrency(const QString& countryCode, bool useSymbol, std::optional<int> decimalPlaces,
                       Money amount) {
    const QString code = currencyCodeFor(countryCode);
    // The requested decimals count only beside a symbol. For KWD, a request for 0 gives a whole
    // number after the symbol, but three decimals after the code.
    if (useSymbol) {
        return moneyTextWith(currencySymbol(code), widenedDecimals(code, decimalPlaces.value_or(2)), amount);
    }
    return moneyTextWith(code, currencyDecimalDigits(code), amount);
}
