#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

#include "app_localizations.h"

// Raised for a locale whose language the catalogue does not have.
class UnsupportedLocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the locale ("pt_BR", "fr-CA", "de") has one of the catalogue's languages; the region is ignored.
bool isSupportedAppLocale(const QString& locale);

// A new catalogue in the locale's language, its localeName the bare language code ("pt" for "pt_BR");
// throws UnsupportedLocaleError for any other language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale);
