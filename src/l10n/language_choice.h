#pragma once

#include <QString>
#include <QStringList>

namespace l10n {

// A locale as its parts, read from texts such as "fr", "fr_CA", "fr-CA", "zh-Hant-TW" or "de_DE.UTF-8".
struct LocaleTag {
    QString language;  // lower case, superseded codes replaced by their successors ("iw" -> "he")
    QString script;    // "Hant"
    QString country;   // "TW"

    static LocaleTag parse(const QString& text);
    // The parts joined by "_": "zh_Hant_TW".
    QString name() const;
    bool isBare() const { return script.isEmpty() && country.isEmpty(); }
};

// The catalogue's languages in their fixed order; the first one is the last resort.
const QStringList& supportedLanguageCodes();

bool isSupportedLanguage(const QString& languageCode);

// Whether people writing in the language put a comma before the decimals (12,50): German, Spanish, French
// and Portuguese among the catalogue's languages.
bool writesDecimalComma(const QString& languageCode);

// The application's language: from the stored locale when there is one, otherwise from the system's
// preferred locales in order. A bare supported code wins at once; a regional match is remembered and taken
// when the next candidate is not a bare match; without any match, German.
QString chooseLanguage(const QString& storedLocale, const QStringList& systemLocales);

// The system's preferred locales as a POSIX system names them, from the values of LC_ALL, LC_MESSAGES, LANG
// and LANGUAGE (empty when unset). The first of the three that is set names the messages' locale; LANGUAGE
// then lists the user's languages in order. The "C" and "POSIX" locales, which a system without a language
// setting runs in, write their messages in English, as does every program there; LANGUAGE does not count
// with them.
QStringList posixSystemLocales(const QString& lcAll, const QString& lcMessages, const QString& lang,
                               const QString& language);

}  // namespace l10n
