/*
 * Reads locale texts and decides which catalogue language to use. LocaleTag::parse brings the
 * different spellings into one form, and chooseLanguage walks the parsed candidates in order of
 * preference. On POSIX systems posixSystemLocales prepares that list from environment values.
 */
#include "language_choice.h"

#include <QHash>

#include <algorithm>

namespace l10n {

namespace {

QString currentLanguageCode(const QString& code) {
    static const QHash<QString, QString> successors{{"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"},
                                                    {"mo", "ro"}, {"no", "nb"}, {"tl", "fil"}};
    return successors.value(code, code);
}

// Also true for an empty part, so callers check the length first. Letters outside ASCII are
// refused.
bool isAlpha(const QString& part) {
    return std::all_of(part.begin(), part.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
}

}  // namespace

LocaleTag LocaleTag::parse(const QString& text) {
    QString trimmed = text.trimmed();
    // Cuts off encoding and modifier. left(-1) returns the whole string, so a missing "." or "@"
    // cuts nothing: "de_DE@euro" gives "de_DE".
    trimmed = trimmed.left(trimmed.indexOf('.')).left(trimmed.indexOf('@'));
    const QStringList parts = trimmed.replace(u'_', u'-').split(u'-', Qt::SkipEmptyParts);
    LocaleTag tag;
    if (parts.isEmpty()) {
        return tag;
    }
    tag.language = currentLanguageCode(parts.front().toLower());
    for (const QString& part : parts.mid(1)) {
        // A script counts only before the country, and the first of each wins. In "es-419" the
        // three digits become the country; parts that fit neither form are skipped.
        if (part.size() == 4 && isAlpha(part) && tag.script.isEmpty() && tag.country.isEmpty()) {
            tag.script = part.left(1).toUpper() + part.mid(1).toLower();
        } else if ((part.size() == 2 && isAlpha(part)) || (part.size() == 3 && part.toInt() > 0)) {
            if (tag.country.isEmpty()) {
                tag.country = part.toUpper();
            }
        }
    }
    return tag;
}

QString LocaleTag::name() const {
    QStringList parts{language};
    if (!script.isEmpty()) {
        parts.append(script);
    }
    if (!country.isEmpty()) {
        parts.append(country);
    }
    return parts.join('_');
}

const QStringList& supportedLanguageCodes() {
    static const QStringList codes{"de", "en", "es", "fr", "ja", "ms", "pt", "th"};
    return codes;
}

// Needs an exact lower-case code as parse yields it; "pt_BR" would not be found.
bool isSupportedLanguage(const QString& languageCode) {
    return supportedLanguageCodes().contains(languageCode);
}

bool writesDecimalComma(const QString& languageCode) {
    static const QStringList commaLanguages{"de", "es", "fr", "pt"};
    return commaLanguages.contains(LocaleTag::parse(languageCode).language);
}

QString chooseLanguage(const QString& storedLocale, const QStringList& systemLocales) {
    QList<LocaleTag> candidates;
    // A stored locale shuts out the system's list even when its language is unsupported: a stored
    // "it" ends in the fallback "de".
    if (!storedLocale.trimmed().isEmpty()) {
        candidates.append(LocaleTag::parse(storedLocale));
    } else {
        for (const QString& locale : systemLocales) {
            candidates.append(LocaleTag::parse(locale));
        }
    }
    QString remembered;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const LocaleTag& candidate = candidates[i];
        const bool supported = isSupportedLanguage(candidate.language);
        // Tested before the remembered match, so a bare code directly after a regional one can
        // win: "it", "fr_CA", "en" gives "en", while "it", "fr_CA", "es_MX" gives "fr".
        if (supported && candidate.isBare()) {
            return candidate.language;
        }
        if (!remembered.isEmpty()) {
            return remembered;
        }
        if (supported) {
            remembered = candidate.language;
            const bool nextHasOtherLanguage =
                i + 1 >= candidates.size() || candidates[i + 1].language != candidate.language;
            // A regional match in first place wins at once unless the next candidate has the same
            // language: "fr_CA", "en" gives "fr".
            if (i == 0 && nextHasOtherLanguage) {
                return remembered;
            }
        }
    }
    return remembered.isEmpty() ? supportedLanguageCodes().front() : remembered;
}

QStringList posixSystemLocales(const QString& lcAll, const QString& lcMessages, const QString& lang,
                               const QString& language) {
    QString messages;
    for (const QString& value : {lcAll, lcMessages, lang}) {
        if (!value.trimmed().isEmpty()) {
            messages = value.trimmed();
            break;
        }
    }
    const QString base = messages.left(messages.indexOf(u'.')).left(messages.indexOf(u'@'));
    // "C.UTF-8" has become "C" by now. With none of the three variables set, base is empty and the
    // answer is English as well, whatever LANGUAGE says.
    if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX")) {
        return {QStringLiteral("en")};
    }
    const QStringList languages = language.split(u':', Qt::SkipEmptyParts);
    // The encoding may still be attached here; LocaleTag::parse removes it later.
    return languages.isEmpty() ? QStringList{messages} : languages;
}

}  // namespace l10n
