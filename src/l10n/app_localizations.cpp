/*
 * Maps a locale text to a catalogue object and gives the screens access to the current one. Lookup
 * parses the text and goes by its language alone, while the static AppLocalizations methods
 * forward to LocalizationController, which owns the catalogue in use.
 */
#include "app_localizations.h"

#include "app_localizations_de.h"
#include "app_localizations_en.h"
#include "app_localizations_es.h"
#include "app_localizations_fr.h"
#include "app_localizations_ja.h"
#include "app_localizations_lookup.h"
#include "app_localizations_ms.h"
#include "app_localizations_pt.h"
#include "app_localizations_th.h"
#include "language_choice.h"
#include "localization_controller.h"

bool isSupportedAppLocale(const QString& locale) {
    return l10n::isSupportedLanguage(l10n::LocaleTag::parse(locale).language);
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale) {
    const l10n::LocaleTag tag = l10n::LocaleTag::parse(locale);
    const QString& code = tag.language;
    // These branches must cover the codes in supportedLanguageCodes(): the controller passes one
    // of them here, and a listed code without a branch would end in the throw below.
    if (code == QLatin1String("de")) {
        return std::make_unique<AppLocalizationsDe>();
    }
    if (code == QLatin1String("en")) {
        return std::make_unique<AppLocalizationsEn>();
    }
    if (code == QLatin1String("es")) {
        return std::make_unique<AppLocalizationsEs>();
    }
    if (code == QLatin1String("fr")) {
        return std::make_unique<AppLocalizationsFr>();
    }
    if (code == QLatin1String("ja")) {
        return std::make_unique<AppLocalizationsJa>();
    }
    if (code == QLatin1String("ms")) {
        return std::make_unique<AppLocalizationsMs>();
    }
    if (code == QLatin1String("pt")) {
        return std::make_unique<AppLocalizationsPt>();
    }
    if (code == QLatin1String("th")) {
        return std::make_unique<AppLocalizationsTh>();
    }
    // The message carries the normalised name, so "zh-hant-tw" is reported as "zh_Hant_TW".
    throw UnsupportedLocaleError(
        QStringLiteral(
            "AppLocalizations.delegate failed to load unsupported locale \"%1\". This is likely a fault "
            "in how the catalogue was generated; please report it together with a reproducible sample "
            "and the generation settings that were used.")
            .arg(tag.name())
            .toStdString());
}

// The reference points into the controller's current catalogue and dangles after a language
// switch, so fetch it again instead of storing it.
const AppLocalizations& AppLocalizations::current() {
    return LocalizationController::instance().localizations();
}

// The context is not read, so a null pointer works too.
const AppLocalizations& AppLocalizations::of(const QObject* /*context*/) {
    return current();
}

void AppLocalizations::setCurrentLocale(const QString& languageCode) {
    LocalizationController::instance().setLocale(languageCode);
}
