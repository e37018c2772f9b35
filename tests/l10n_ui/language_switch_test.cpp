/*
 * Checks that a widget already on screen changes its text when the language changes. Setting the
 * locale makes the controller emit localeChanged, and the label answers by reading its text from
 * the catalogue again.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app_localizations.h"
#include "localization_controller.h"

namespace {

// A widget that follows the application's language, as screens do: it rereads its texts on each change.
class DeleteButtonLabel : public QLabel {
public:
    DeleteButtonLabel() {
        setObjectName(QStringLiteral("deleteLabel"));
        // The signal only announces later changes, so the first text has to be set here.
        retranslate();
        // Passing this as the receiver ends the connection with the label; the controller lives
        // on, and TearDown may change the language after the label is gone.
        connect(&LocalizationController::instance(), &LocalizationController::localeChanged, this,
                &DeleteButtonLabel::retranslate);
    }

private:
    void retranslate() { setText(AppLocalizations::of(this).commonDelete()); }
};

class LanguageSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizationController::instance().setSystemLocales({QStringLiteral("en-US")}); }
    void TearDown() override {
        LocalizationController::instance().setLocale(QString());
        LocalizationController::instance().useSystemLocales();
    }
};

TEST_F(LanguageSwitchTest, LabelFollowsTheLanguageWithoutRestart) {
    DeleteButtonLabel label;
    label.show();
    EXPECT_EQ(label.text(), QStringLiteral("Delete"));

    AppLocalizations::setCurrentLocale(QStringLiteral("de"));
    EXPECT_EQ(label.text(), QStringLiteral("Löschen"));

    AppLocalizations::setCurrentLocale(QStringLiteral("ja"));
    EXPECT_EQ(label.text(), QStringLiteral("削除"));

    // With no stored language the system's en-US decides again, which brings back the English
    // text.
    AppLocalizations::setCurrentLocale(QString());
    EXPECT_EQ(label.text(), QStringLiteral("Delete"));
}

}  // namespace
