/*
 * Keeps one catalogue for the process and replaces it when the language choice gives another
 * result. The setters store their input and call apply, which asks chooseLanguage, swaps the
 * catalogue, reloads Qt's own texts and then signals the change.
 */
#include "localization_controller.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "app_localizations_lookup.h"
#include "language_choice.h"

LocalizationController& LocalizationController::instance() {
    static LocalizationController controller;
    return controller;
}

// Loads the catalogue on first use. The reference is valid until apply replaces the catalogue.
const AppLocalizations& LocalizationController::localizations() {
    if (!current_) {
        apply();
    }
    return *current_;
}

QString LocalizationController::localeName() {
    return localizations().localeName();
}

// Blank text becomes empty, which makes chooseLanguage follow the system's locales.
void LocalizationController::setLocale(const QString& languageCode) {
    storedLocale_ = languageCode.trimmed();
    apply();
}

void LocalizationController::setSystemLocales(const QStringList& locales) {
    systemLocalesOverride_ = locales;
    apply();
}

void LocalizationController::useSystemLocales() {
    systemLocalesOverride_.reset();
    apply();
}

QStringList LocalizationController::systemLocales() const {
    return systemLocalesOverride_.value_or(platformLocales());
}

void LocalizationController::apply() {
    const QString chosen = l10n::chooseLanguage(storedLocale_, systemLocales());
    if (current_ && current_->localeName() == chosen) {
        return;
    }
    // Noted before current_ is replaced, so that the first load sends no signal.
    const bool isChange = current_ != nullptr;
    // This destroys the old catalogue. Listeners are told last, when both the new catalogue and
    // Qt's translations are in place.
    current_ = lookupAppLocalizations(chosen);
    reloadQtTranslations();
    if (isChange) {
        Q_EMIT localeChanged(chosen);
    }
}

void LocalizationController::reloadQtTranslations() {
    // Translators need the application object. apply returns early for an unchanged language, so a
    // catalogue loaded before that object existed gets Qt's texts through a direct call of this
    // method.
    if (!QCoreApplication::instance() || !current_) {
        return;
    }
    // The translator object is reused, so it is taken out before load replaces its contents; the
    // flag stays false if loading fails.
    if (qtTranslatorInstalled_) {
        QCoreApplication::removeTranslator(&qtTranslator_);
        qtTranslatorInstalled_ = false;
    }
    // Qt ships no base translations for some of our languages (Malay, Thai); their controls stay in English.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qtTranslator_.load(QLocale(current_->localeName()), QStringLiteral("qtbase"), QStringLiteral("_"),
                           folder)) {
        qtTranslatorInstalled_ = QCoreApplication::installTranslator(&qtTranslator_);
    }
}

QStringList LocalizationController::platformLocales() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return l10n::posixSystemLocales(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                                    qEnvironmentVariable("LANG"), qEnvironmentVariable("LANGUAGE"));
#else
    return QLocale::system().uiLanguages();
#endif
}
