#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <optional>

#include "app_localizations.h"

// Holds the application's current catalogue and switches it when the chosen language changes.
// The session state drives it with setLocale(); screens read AppLocalizations::current() and listen to
// localeChanged to retranslate without a restart.
class LocalizationController : public QObject {
    Q_OBJECT

public:
    static LocalizationController& instance();

    const AppLocalizations& localizations();
    QString localeName();

    // The stored language code, or empty to follow the system's preferred languages.
    QString storedLocale() const { return storedLocale_; }
    void setLocale(const QString& languageCode);

    // Replaces the system's preferred locales (tests, or a platform that reports a change of them).
    void setSystemLocales(const QStringList& locales);
    // Goes back to asking the platform for its preferred locales.
    void useSystemLocales();
    QStringList systemLocales() const;

    // Installs Qt's own translations for the current language; call again once the application object exists.
    void reloadQtTranslations();

Q_SIGNALS:
    void localeChanged(const QString& localeName);

private:
    LocalizationController() = default;
    void apply();
    static QStringList platformLocales();

    QString storedLocale_;
    std::optional<QStringList> systemLocalesOverride_;
    std::unique_ptr<AppLocalizations> current_;
    QTranslator qtTranslator_;
    bool qtTranslatorInstalled_ = false;
};
