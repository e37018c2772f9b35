/*
 * Checks the texts that the AppLocalizations catalogues return for given arguments. The tests on
 * plurals and placeholder order put their expectations in tables and pass them to checkCases,
 * which looks up the catalogue of each row's language, calls the message on it and compares the
 * result. Rows whose language has no text for the message yet are set aside and lead to a skip,
 * not a failure. The other tests look catalogues up directly, to check exact English texts, build
 * settings, texts shared by all languages and the handling of locale names.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app_localizations_lookup.h"
#include "app_localizations_pt.h"
#include "l10n_test_data.h"

namespace {

// One expected text in one language. The message is kept as a function because the catalogue it is
// called on is looked up only when the row is checked. Nothing ties key to message, so both have
// to name the same message: a wrong key would skip or run the row on the state of another text.
struct MessageCase {
    const char* language;
    const char* key;  // the message whose text the language file must hold for the case to apply
    std::function<QString(const AppLocalizations&)> message;
    QString expected;
};

// Checks every case whose language already translates the message; the others are reported as skipped.
void checkCases(const std::vector<MessageCase>& cases) {
    QStringList pending;
    for (const MessageCase& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        // A missing translation can be replaced by the English text when the catalogue is
        // generated, and comparing that with "1 Nacht" would fail for no useful reason. English
        // rows are not excused and are always compared.
        if (language != QLatin1String("en") && !hasTranslation(language, QString::fromLatin1(c.key))) {
            pending.append(language + ' ' + QString::fromLatin1(c.key));
            continue;
        }
        const auto catalogue = lookupAppLocalizations(language);
        EXPECT_EQ(c.message(*catalogue), c.expected) << c.language << " " << c.key;
    }
    // The skip comes after the loop so that every translated row has been compared first, and it
    // is left out when a comparison failed, so that the failure stands alone. GTEST_SKIP returns
    // from this function only, so code placed after a call to checkCases would still run.
    if (!pending.isEmpty() && !::testing::Test::HasFailure()) {
        GTEST_SKIP() << "not translated yet: " << pending.join(QStringLiteral(", ")).toStdString();
    }
}

// Only a count of exactly 1 takes the singular. The usual CLDR rules would put 0 with the singular
// in French and Portuguese and give a million a form of its own in French, but here 0 gives "0
// nuits" and 1000000 gives "1000000 nuits", also without digit grouping. Japanese, Malay and Thai
// use one wording for every count shown.
TEST(AppLocalizationsTest, PluralFormsFollowTheExactCount) {
    auto nights = [](int count) {
        // The count is captured by value because the returned function outlives the call that made
        // it.
        return [count](const AppLocalizations& l) { return l.folioNightsCount(count); };
    };
    checkCases({
        {"en", "folioNightsCount", nights(0), QStringLiteral("0 nights")},
        {"en", "folioNightsCount", nights(1), QStringLiteral("1 night")},
        {"en", "folioNightsCount", nights(2), QStringLiteral("2 nights")},
        {"fr", "folioNightsCount", nights(0), QStringLiteral("0 nuits")},
        {"fr", "folioNightsCount", nights(1), QStringLiteral("1 nuit")},
        {"fr", "folioNightsCount", nights(1000000), QStringLiteral("1000000 nuits")},
        {"pt", "folioNightsCount", nights(0), QStringLiteral("0 noites")},
        {"de", "folioNightsCount", nights(1), QStringLiteral("1 Nacht")},
        {"ja", "folioNightsCount", nights(1), QStringLiteral("1 泊")},
        {"ms", "folioNightsCount", nights(1), QStringLiteral("1 malam")},
        {"th", "folioNightsCount", nights(1), QStringLiteral("1 คืน")},
    });
}

// A count of 0 gives a word for today instead of a number, also in Japanese, Malay and Thai, which
// have no separate singular. The rows for 1 and 45 show that other counts still take their usual
// forms, such as "1 day" and "45 days".
TEST(AppLocalizationsTest, ZeroFormWinsInEveryLanguage) {
    auto days = [](int count) {
        return [count](const AppLocalizations& l) { return l.creditDaysOld(count); };
    };
    checkCases({
        {"de", "creditDaysOld", days(0), QStringLiteral("Heute")},
        {"en", "creditDaysOld", days(0), QStringLiteral("Today")},
        {"es", "creditDaysOld", days(0), QStringLiteral("Hoy")},
        {"fr", "creditDaysOld", days(0), QStringLiteral("Aujourd’hui")},
        {"ja", "creditDaysOld", days(0), QStringLiteral("今日")},
        {"ms", "creditDaysOld", days(0), QStringLiteral("Hari ini")},
        {"pt", "creditDaysOld", days(0), QStringLiteral("Hoje")},
        {"th", "creditDaysOld", days(0), QStringLiteral("วันนี้")},
        {"en", "creditDaysOld", days(1), QStringLiteral("1 day")},
        {"en", "creditDaysOld", days(45), QStringLiteral("45 days")},
        {"ja", "creditDaysOld", days(1), QStringLiteral("1日")},
        {"th", "creditDaysOld", days(1), QStringLiteral("1 วัน")},
    });
}

// Covers texts where the plural is only a part. In "Folio #12 · 3 rooms" the words before the dot
// stay the same and the count decides the rest, and in folioAdultsChildren the second number alone
// picks between "1 Kind" and "0 Kinder".
TEST(AppLocalizationsTest, PluralPrefixAndReorderedPlaceholders) {
    auto belongs = [](int count) {
        return
            [count](const AppLocalizations& l) { return l.folioBelongsToFolio(QStringLiteral("12"), count); };
    };
    // The arguments stay 3 and 9 in both languages, while Japanese writes the total first: "3 of
    // 9" becomes "9 件中 3 件". Placeholders therefore have to be filled by name and not by their
    // position in the text.
    auto progress = [](const AppLocalizations& l) { return l.getStartedChecklistProgress(3, 9); };
    auto guests = [](int children) {
        return [children](const AppLocalizations& l) { return l.folioAdultsChildren(2, children); };
    };
    checkCases({
        {"en", "folioAdultsChildren", guests(3), QStringLiteral("2 adults, 3 children")},
        {"de", "folioAdultsChildren", guests(1), QStringLiteral("2 Erw., 1 Kind")},
        {"de", "folioAdultsChildren", guests(0), QStringLiteral("2 Erw., 0 Kinder")},
        {"es", "folioAdultsChildren", guests(1), QStringLiteral("2 adultos, 1 niño")},
        {"fr", "folioAdultsChildren", guests(1), QStringLiteral("2 adultes, 1 enfant")},
        {"pt", "folioAdultsChildren", guests(1), QStringLiteral("2 adultos, 1 criança")},
        {"ja", "folioAdultsChildren", guests(1), QStringLiteral("大人 2 名、子ども 1 名")},
        {"th", "folioAdultsChildren", guests(1), QStringLiteral("ผู้ใหญ่ 2 คน เด็ก 1 คน")},
        {"en", "folioBelongsToFolio", belongs(1), QStringLiteral("Folio #12 · 1 room")},
        {"en", "folioBelongsToFolio", belongs(3), QStringLiteral("Folio #12 · 3 rooms")},
        {"de", "folioBelongsToFolio", belongs(1), QStringLiteral("Folio Nr. 12 · 1 Zimmer")},
        {"ja", "folioBelongsToFolio", belongs(1), QStringLiteral("フォリオ #12 · 1室")},
        {"en", "getStartedChecklistProgress", progress, QStringLiteral("3 of 9")},
        {"ja", "getStartedChecklistProgress", progress, QStringLiteral("9 件中 3 件")},
    });
}

// Arguments go into the text without locale formatting or trimming. The whole number 2 is written
// as "2.0" where the message takes a fraction, 1500 gets no separator, and an empty argument
// leaves the blank before it in place.
TEST(AppLocalizationsTest, PlaceholdersAreWrittenUnchanged) {
    const auto en = lookupAppLocalizations(QStringLiteral("en"));
    EXPECT_EQ(en->settingsMaxOccupancyValue(2), QStringLiteral("Max occupancy: 2.0"));
    EXPECT_EQ(en->settingsMaxOccupancyValue(2.5), QStringLiteral("Max occupancy: 2.5"));
    EXPECT_EQ(en->folioListFilterAll(1500), QStringLiteral("All (1500)"));
    EXPECT_EQ(en->folioGenericError(QString()), QStringLiteral("Error - "));
    EXPECT_EQ(en->loginNetworkError(QString()),
              QStringLiteral("Network error occurred. Please try again in sometime. "));
    EXPECT_EQ(en->searchNoResults(QStringLiteral("ab")), QStringLiteral("Nothing matched “ab”"));
    EXPECT_EQ(
        en->invoiceTaxSummaryLine(QStringLiteral("VAT"), QStringLiteral("18.0"), QStringLiteral("100.00")),
        QStringLiteral("VAT@18.0 on 100.00"));
    EXPECT_EQ(en->shiftLastLeftBehind(1500), QStringLiteral("The last shift left 1500 in the drawer."));
    EXPECT_EQ(en->folioOtaBlockDetails(QStringLiteral("Agoda"), QStringLiteral("101"),
                                       QStringLiteral("1 May"), QStringLiteral("3 May")),
              QStringLiteral("OTA: Agoda\nRoom: 101\nDates: 1 May to 3 May"));
    // The blanks at both ends belong to the text and have to survive generation.
    EXPECT_EQ(en->restaurantHelpNoTablePath(),
              QStringLiteral(" To add a new table, from the main menu go to "));
    // The name is passed once but stands in two places, and both have to be filled.
    EXPECT_EQ(en->folioBePaymentBody(QStringLiteral("Ann"), QStringLiteral("10.00"), QStringLiteral("1 May")),
              QStringLiteral(
                  "Ann confirmed they manually sent a payment of 10.00 on 1 May. If you have received the "
                  "payment, please confirm this booking. Ann will automatically receive a confirmation "
                  "email once you proceed."));
}

// Some texts contain values set when the catalogue is generated, not passed by the caller. The
// expected address comes from kL10nSupportEmail, so that constant has to match the value given to
// the generator.
TEST(AppLocalizationsTest, BuildSettingsAreWrittenIntoTexts) {
    const auto en = lookupAppLocalizations(QStringLiteral("en"));
    const QString email = QString::fromUtf8(kL10nSupportEmail);
    EXPECT_EQ(en->updateStillTrouble(),
              QStringLiteral("Still having trouble?\nPlease contact us at ") + email);
    EXPECT_TRUE(en->authErrorBody().endsWith(QStringLiteral("contact us at ") + email + " for assistance."));
    // A brace left in the text would mean that a setting was not filled in.
    EXPECT_FALSE(en->settingsPaypalHelp().contains('{'));
}

// These lookups bypass checkCases, so no language can be skipped. The last check is for a message
// that consists of its argument alone.
TEST(AppLocalizationsTest, FixedTextsAreTheSameInEveryLanguage) {
    for (const QString code : {"de", "en", "es", "fr", "ja", "ms", "pt", "th"}) {
        const auto catalogue = lookupAppLocalizations(code);
        EXPECT_EQ(catalogue->localeName(), code);
        EXPECT_EQ(catalogue->reportOccupancyAdr(), QStringLiteral("ADR")) << code.toStdString();
        EXPECT_EQ(catalogue->reportOccupancyRevpar(), QStringLiteral("RevPAR")) << code.toStdString();
        EXPECT_EQ(catalogue->staffOnShiftName(QStringLiteral("Mia")), QStringLiteral("Mia"))
            << code.toStdString();
    }
}

// The region is ignored whether it follows an underscore or a hyphen, so "pt_BR" ends up at the
// plain Portuguese catalogue. The cast checks the class that was created as well as the name it
// reports.
TEST(AppLocalizationsTest, LookupUsesTheLanguageCodeOnly) {
    EXPECT_TRUE(isSupportedAppLocale(QStringLiteral("pt_BR")));
    EXPECT_TRUE(isSupportedAppLocale(QStringLiteral("pt-PT")));
    EXPECT_FALSE(isSupportedAppLocale(QStringLiteral("it")));
    const auto brazil = lookupAppLocalizations(QStringLiteral("pt_BR"));
    EXPECT_EQ(brazil->localeName(), QStringLiteral("pt"));
    EXPECT_NE(dynamic_cast<const AppLocalizationsPt*>(brazil.get()), nullptr);
}

TEST(AppLocalizationsTest, UnsupportedLocaleFailsNamingIt) {
    // Each pair holds the locale asked for and the way the error has to write it, quotes and full
    // stop included. Hyphens come back as underscores: "zh-Hant-TW" is named as "zh_Hant_TW".
    const std::pair<const char*, const char*> cases[] = {{"it", "\"it\"."},
                                                         {"zh-Hant-TW", "\"zh_Hant_TW\"."}};
    for (const auto& [locale, named] : cases) {
        try {
            lookupAppLocalizations(QString::fromLatin1(locale));
            // Reached only when the lookup did not throw.
            ADD_FAILURE() << locale << " was accepted";
        } catch (const UnsupportedLocaleError& error) {
            const std::string text = error.what();
            // With a start position of 0, rfind can match only at the very beginning, so this
            // checks that the message starts with the expected sentence.
            EXPECT_EQ(
                text.rfind(
                    std::string("AppLocalizations.delegate failed to load unsupported locale ") + named, 0),
                0u)
                << text;
            EXPECT_NE(text.find("reproducible sample"), std::string::npos);
        }
    }
}

}  // namespace
