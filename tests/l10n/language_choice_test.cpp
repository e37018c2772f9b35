/*
 * Checks how the application arrives at its language: a stored choice and the system's locales go
 * through chooseLanguage, the POSIX variables are first turned into such a locale list, and
 * LocalizationController applies the result. The first tests call plain functions on tables. The
 * controller tests share one process-wide instance, so their fixture puts it into a known state
 * before each test and releases it afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>

#include "app_localizations.h"
#include "language_choice.h"
#include "localization_controller.h"

namespace {

TEST(LanguageChoiceTest, ChoosesFromStoredOrSystemLocales) {
    struct Case {
        const char* stored;
        QStringList system;
        const char* expected;
    };
    // The order of the system list is not the whole rule: {it, fr_CA} gives fr, but with a bare de
    // added at the end the answer is de. A stored language outside the supported ones does not
    // hand over to the system: it with a French system gives de.
    const Case cases[] = {
        {"", {"it", "fr_CA"}, "fr"},       {"", {"zh_Hant_TW"}, "de"},
        {"", {"it", "fr-CA", "de"}, "de"}, {"", {}, "de"},
        {"", {"en-US", "en-GB"}, "en"},    {"", {"pt-BR"}, "pt"},
        {"", {"ja_JP.UTF-8"}, "ja"},       {"", {"th", "en"}, "th"},
        {"pt", {"pt_BR"}, "pt"},           {"pt", {"pt_PT"}, "pt"},
        {"ms", {"en", "de"}, "ms"},        {"it", {"fr"}, "de"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l10n::chooseLanguage(QString::fromLatin1(c.stored), c.system),
                  QString::fromLatin1(c.expected))
            << c.stored << " / " << c.system.join(',').toStdString();
    }
}

// A system with no language setting, or set to the C locale, runs in English; another language outside the
// eight falls back to German.
TEST(LanguageChoiceTest, FollowsThePosixLocaleOfTheSystem) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        const char* expected;
    };
    // LC_ALL=C wins over LANG=de_DE.UTF-8, LC_MESSAGES wins over LANG, and LANGUAGE=pt_BR:en comes
    // before a German LANG. Under the C locale LANGUAGE is disregarded: LANG=C with ja:de still
    // gives en.
    const Case cases[] = {
        {"", "", "", "", "en"},
        {"", "", "C", "", "en"},
        {"", "", "POSIX", "", "en"},
        {"", "", "C.UTF-8", "", "en"},
        {"", "", "C", "ja:de", "en"},
        {"C", "", "de_DE.UTF-8", "", "en"},
        {"", "", "de_DE.UTF-8", "", "de"},
        {"", "", "ja_JP.UTF-8", "", "ja"},
        {"", "", "fr_CA", "", "fr"},
        {"", "", "it_IT.UTF-8", "", "de"},
        {"", "th_TH.UTF-8", "de_DE.UTF-8", "", "th"},
        {"", "", "de_DE.UTF-8", "pt_BR:en", "pt"},
    };
    for (const Case& c : cases) {
        // The list must name English itself when nothing is set, because chooseLanguage answers an
        // empty list with de, as the table of the test above expects.
        const QStringList system =
            l10n::posixSystemLocales(QString::fromLatin1(c.lcAll), QString::fromLatin1(c.lcMessages),
                                     QString::fromLatin1(c.lang), QString::fromLatin1(c.language));
        EXPECT_EQ(l10n::chooseLanguage(QString(), system), QString::fromLatin1(c.expected))
            << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang
            << " LANGUAGE=" << c.language;
    }
}

TEST(LanguageChoiceTest, ReadsLocaleTags) {
    EXPECT_EQ(l10n::LocaleTag::parse(QStringLiteral("zh-hant-tw")).name(), QStringLiteral("zh_Hant_TW"));
    EXPECT_EQ(l10n::LocaleTag::parse(QStringLiteral("de_DE.UTF-8@euro")).name(), QStringLiteral("de_DE"));
    // iw is the withdrawn ISO 639 code for Hebrew, so parsing has to map it to today's he.
    EXPECT_EQ(l10n::LocaleTag::parse(QStringLiteral("iw")).language, QStringLiteral("he"));
    EXPECT_TRUE(l10n::LocaleTag::parse(QStringLiteral("fr")).isBare());
    // A region may be a number: 419 stands for Latin America, so this tag is more than a bare
    // language.
    EXPECT_FALSE(l10n::LocaleTag::parse(QStringLiteral("es-419")).isBare());
}

// Each test starts with no stored language on an English system, whatever the machine running it
// is set to.
class LocalizationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt allows one application object per process, so an existing one is reused. The new one
        // is not deleted and serves the later tests too. It keeps a reference to argc and uses
        // argv for its whole life, which is why these are static and not locals of SetUp.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_l10n";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        controller().setLocale(QString());
        controller().setSystemLocales({QStringLiteral("en")});
    }
    void TearDown() override {
        controller().setLocale(QString());
        controller().useSystemLocales();
    }
    static LocalizationController& controller() { return LocalizationController::instance(); }
};

TEST_F(LocalizationControllerTest, StoredLanguageWinsOverTheSystemRegion) {
    controller().setSystemLocales({QStringLiteral("pt_BR")});
    AppLocalizations::setCurrentLocale(QStringLiteral("pt"));
    EXPECT_EQ(AppLocalizations::current().localeName(), QStringLiteral("pt"));
    // The addresses are compared: without a widget, of() must hand out the very object that
    // current() does.
    EXPECT_EQ(&AppLocalizations::of(nullptr), &AppLocalizations::current());
}

TEST_F(LocalizationControllerTest, ReportsEachChangeOfLanguageOnce) {
    QStringList changes;
    const QMetaObject::Connection connection =
        QObject::connect(&controller(), &LocalizationController::localeChanged,
                         [&](const QString& name) { changes.append(name); });
    // Starting from en, the first call reports fr and the repeat reports nothing. The new system
    // locale stays silent while fr is stored, and only clearing the stored language lets de
    // through.
    controller().setLocale(QStringLiteral("fr"));
    controller().setLocale(QStringLiteral("fr"));
    controller().setSystemLocales({QStringLiteral("de")});
    controller().setLocale(QString());
    // The lambda holds a reference to the local list while the controller outlives this test, so
    // the connection must end here, before TearDown changes the language again.
    QObject::disconnect(connection);
    EXPECT_EQ(changes, QStringList({QStringLiteral("fr"), QStringLiteral("de")}));
    EXPECT_EQ(AppLocalizations::current().localeName(), QStringLiteral("de"));
}

TEST_F(LocalizationControllerTest, LoadsQtsOwnTranslationsForTheLanguage) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "Qt's translations (package qt6-translations-l10n) are not installed";
    }
    controller().setLocale(QStringLiteral("de"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    controller().setLocale(QStringLiteral("th"));
    // translate() returns the source text when no installed translator knows it, so this also
    // shows that the German texts loaded before no longer apply.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
