#include "journey_harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace {

// The harness's mouse and keyboard on the login page: what a person could not reach, a step cannot either.
class JourneyHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(submit = app.waitFor<QPushButton>(QStringLiteral("login_submit"), 10000));
        ASSERT_TRUE(email = app.waitFor<QLineEdit>(QStringLiteral("login_email_input")));
        connect();
    }

    void connect() {
        QObject::connect(submit, &QAbstractButton::pressed, submit, [this] { ++presses; });
    }

    // A plain widget of the page laid over the button, as an overlay or a snack bar would lie.
    QWidget* coverOver(QWidget* widget) {
        auto* cover = new QWidget(widget->window());
        cover->setObjectName(QStringLiteral("test_cover"));
        cover->setGeometry(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
        cover->show();
        cover->raise();
        return cover;
    }

    JourneyHarness app;
    QPushButton* submit = nullptr;
    QLineEdit* email = nullptr;
    int presses = 0;
};

TEST_F(JourneyHarnessTest, AClickReachesOnlyWhatLiesOnTopAndNamesWhatCoversIt) {
    QWidget* cover = coverOver(submit);
    EXPECT_NONFATAL_FAILURE(app.click(submit), "is covered by QWidget \"test_cover\"");
    EXPECT_NONFATAL_FAILURE(app.click(QStringLiteral("login_submit")), "test_cover");
    EXPECT_EQ(presses, 0) << "nothing is pressed through a cover";

    // A cover that lets clicks through (as a snack bar does) hands them on.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    app.click(submit);
    EXPECT_EQ(presses, 1);
    delete cover;

    submit->hide();
    EXPECT_NONFATAL_FAILURE(app.click(submit), "is hidden");
    submit->show();
    EXPECT_EQ(presses, 1);
}

TEST_F(JourneyHarnessTest, KeysGoToTheFocusedWidgetAndTypingClicksIntoTheField) {
    app.type(email, QStringLiteral("anna@example.com"));
    EXPECT_EQ(email->text(), QStringLiteral("anna@example.com"));
    EXPECT_EQ(app.focused(), email) << "the field took the focus from the click";
    app.typeKeys(QStringLiteral(".de"));
    EXPECT_EQ(email->text(), QStringLiteral("anna@example.com.de"));
    // A key meant for a widget the focus is not in fails the step.
    EXPECT_NONFATAL_FAILURE(app.key(Qt::Key_Return, Qt::NoModifier, submit), "goes to the focused widget");

    // A field under a cover cannot be clicked into, so nothing is typed.
    QWidget* cover = coverOver(email);
    EXPECT_NONFATAL_FAILURE(app.type(email, QStringLiteral("other@example.com")), "test_cover");
    EXPECT_EQ(email->text(), QStringLiteral("anna@example.com.de"));
    delete cover;
}

}  // namespace
