#pragma once

#include <QList>
#include <QString>

#include <optional>

// A country's international calling code as public country-code lists write it: digits for most countries,
// "1-" and the area code for members of the North American Numbering Plan.
struct CallingCode {
    QString countryCode;  // ISO 3166-1 alpha-2
    QString callingCode;
};

// All countries and territories, ordered by English name.
const QList<CallingCode>& callingCodes();

// The calling code of the first row with the given country code (compared as given); none when no row has it.
std::optional<QString> callingCodeFor(const QString& countryCode);
