/*
 * Walks through the sign-in and change-PIN prompts as a user would, clicking keypad buttons inside
 * dialogs that open over a host window. Each prompt returns a task that stays pending until its
 * dialog is finished or closed, so the tests start it, wait for the dialog, act, and only then
 * await the result. True means the whole step succeeded; closing a dialog gives false. The backend
 * replies are scripted, and the recorded requests show what was really sent.
 */
#include "features/staff/ui/staff_prompts.h"

#include "app_localizations.h"
#include "features/staff/ui/pin_keypad.h"
#include "shared/ui/responsive_dialog.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const AppLocalizations& texts() {
    return AppLocalizations::current();
}

// Holds just the four fields the roster replies use here. Role 2 is the number that the picker
// test's label function knows.
QJsonObject promptMember(qint64 id, const QString& name) {
    return {{"id", id}, {"name", name}, {"role", 2}, {"is_active", true}};
}

class StaffPromptsTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        window.resize(1000, 700);
        window.show();
    }

    // Searches from the last child backwards and skips hidden dialogs, so a dialog opened on top
    // of another is the one returned. It gives null when none is visible.
    ResponsiveDialog* dialog() {
        const auto dialogs = window.findChildren<ResponsiveDialog*>();
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if ((*it)->isVisible()) {
                return *it;
            }
        }
        return nullptr;
    }
    // These helpers look up the current dialog on each call, so they follow a change of dialog.
    // They dereference it unchecked; wait for a visible dialog before using them.
    PinKeypad* keypad() { return dialog()->findChild<PinKeypad*>(); }
    QString keypadError() { return keypad()->findChild<QLabel*>("staff_pin_error")->text(); }
    QString dialogTitle() { return dialog()->findChild<QLabel*>("responsive_dialog_title")->text(); }

    void typePin(const QString& pin) {
        // Looked up once, so all the digits go to the same keypad even if the last one makes
        // another dialog appear.
        PinKeypad* pad = keypad();
        for (QChar digit : pin) {
            pad->findChild<QPushButton*>(QStringLiteral("staff_pin_") + digit)->click();
        }
    }

    QWidget window;
};

TEST_F(StaffPromptsTest, SignInWithOneMemberGoesStraightToTheKeypadAndRetriesAfterAWrongPin) {
    backend.on("GET", "/api/staff/", ScriptedReply::json(200, QJsonArray{promptMember(7, "Ana")}));
    // The one-time reply refuses the first attempt, and the lasting one below accepts the second.
    backend.onOnce("POST", "/api/staff/sign-in/",
                   ScriptedReply::json(400, QJsonObject{{"detail", "Wrong PIN."}}));
    backend.on(
        "POST", "/api/staff/sign-in/",
        ScriptedReply::json(
            200, QJsonObject{{"staff_id", 7}, {"name", "Ana"}, {"role", 2}, {"pin_must_change", false}}));
    QCoro::Task<bool> signIn = promptStaffSignIn(&window);
    ASSERT_TRUE(waitUntil([&] { return dialog() && keypad()->isVisible(); }));
    EXPECT_EQ(dialogTitle(), texts().staffSignInTitle());
    // With a single member there is nobody to choose between, so no picker is built.
    EXPECT_EQ(window.findChild<QWidget*>("staff_picker"), nullptr);

    typePin("482916");
    // Waits for both signs, since the next PIN can only be typed once the keypad has stopped being
    // busy.
    ASSERT_TRUE(waitUntil([&] { return !keypad()->isBusy() && !keypadError().isEmpty(); }));
    EXPECT_TRUE(keypadError().contains("Wrong PIN.")) << keypadError().toStdString();
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(keypad()->digitCount(), 0);

    typePin("482917");
    EXPECT_TRUE(await(std::move(signIn)));
    ASSERT_EQ(backend.count("POST", "/api/staff/sign-in/"), 2);
    // The last request must be the second sign-in, so this also shows that nothing else is sent
    // after it succeeds.
    const QJsonObject body = backend.requests().last().json().toObject();
    EXPECT_EQ(body, (QJsonObject{{"staff_id", 7}, {"pin", "482917"}}));
}

TEST_F(StaffPromptsTest, PickerShowsOneTilePerMemberAndClosingCompletesFalse) {
    backend.on("GET", "/api/staff/",
               ScriptedReply::json(200, QJsonArray{promptMember(3, "Bo"), promptMember(9, "Cy")}));
    QCoro::Task<bool> signIn = promptStaffSignIn(
        &window, [](qint64 role) { return role == 2 ? QStringLiteral("Front desk") : QString(); });
    ASSERT_TRUE(waitUntil([&] { return window.findChild<QWidget*>("staff_choice_9") != nullptr; }));
    EXPECT_EQ(dialogTitle(), texts().staffWhoIsOnShift());
    EXPECT_NE(window.findChild<QWidget*>("staff_choice_3"), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>("staff_choice_9")->width(), 148);

    QTest::mouseClick(window.findChild<QWidget*>("staff_choice_9"), Qt::LeftButton);
    ASSERT_TRUE(keypad()->isVisible());
    // The first label in the keypad names the chosen member, which proves the click picked id 9
    // and not id 3.
    EXPECT_EQ(keypad()->findChildren<QLabel*>().first()->text(), "Cy");

    dialog()->findChild<QToolButton*>("responsive_dialog_close")->click();
    EXPECT_FALSE(await(std::move(signIn)));
    // No digit was typed before closing, so no sign-in may have been sent.
    EXPECT_EQ(backend.count("POST", "/api/staff/sign-in/"), 0);
}

TEST_F(StaffPromptsTest, FailedRosterShowsTheErrorAndTheEmptyRosterText) {
    backend.on("GET", "/api/staff/", ScriptedReply::json(500, QJsonObject{{"detail", "Roster down."}}));
    QCoro::Task<bool> signIn = promptStaffSignIn(&window);
    // A failed roster load shows the same text as an empty roster, with the error next to it, and
    // the dialog stays open until it is rejected.
    ASSERT_TRUE(waitUntil([&] { return window.findChild<QLabel*>("staff_nobody_on_roster") != nullptr; }));
    EXPECT_EQ(window.findChild<QLabel*>("staff_nobody_on_roster")->text(), texts().staffNobodyOnRoster());
    EXPECT_FALSE(window.findChild<QLabel*>("staff_sign_in_error")->text().isEmpty());
    dialog()->reject();
    EXPECT_FALSE(await(std::move(signIn)));
}

TEST_F(StaffPromptsTest, ChangePinChecksTheNewPinLocallyAndStartsAgainOnAMismatch) {
    backend.on("POST", "/api/staff/pin/", ScriptedReply::json(200, QJsonObject{}));
    // The current PIN is handed in by the caller; the prompt asks only for the new one and sends
    // both at the end.
    QCoro::Task<bool> change = promptChangePinWithCurrent(&window, "135790");
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogTitle(), texts().staffChoosePinTitle());

    // 444444 is refused at once and does not count as a first entry. 482916 is taken as the first
    // entry and clears the error, and 482917 fails as its repeat, which discards both.
    typePin("444444");
    EXPECT_EQ(keypadError(), texts().staffPinTooGuessable());
    typePin("482916");
    EXPECT_EQ(keypadError(), QString());
    typePin("482917");
    EXPECT_EQ(keypadError(), texts().staffPinsDoNotMatch());
    EXPECT_TRUE(backend.requests().isEmpty());

    // After the mismatch the new PIN must again be entered twice, and only the matching pair leads
    // to the single request.
    typePin("590316");
    typePin("590316");
    EXPECT_TRUE(await(std::move(change)));
    ASSERT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(backend.requests().first().json().toObject(),
              (QJsonObject{{"new_pin", "590316"}, {"current_pin", "135790"}}));
}

TEST_F(StaffPromptsTest, SignInWithATemporaryPinRequiresTheChangeBeforeCompleting) {
    backend.on("GET", "/api/staff/", ScriptedReply::json(200, QJsonArray{promptMember(7, "Ana")}));
    backend.on(
        "POST", "/api/staff/sign-in/",
        ScriptedReply::json(
            200, QJsonObject{{"staff_id", 7}, {"name", "Ana"}, {"role", 2}, {"pin_must_change", true}}));
    QCoro::Task<bool> signIn = promptStaffSignIn(&window);
    ASSERT_TRUE(waitUntil([&] { return dialog() && keypad()->isVisible(); }));
    // Kept so that the test can tell the change-PIN dialog from the sign-in dialog and recognise
    // the return to the latter.
    ResponsiveDialog* signInDialog = dialog();
    typePin("111222");
    ASSERT_TRUE(waitUntil([&] { return dialog() != signInDialog; }));
    dialog()->findChild<QToolButton*>("responsive_dialog_close")->click();
    // The server accepted the sign-in, but closing the change dialog leads back to the keypad with
    // a message, and the task is still not complete. Rejecting that dialog then gives false.
    ASSERT_TRUE(waitUntil([&] { return dialog() == signInDialog && !keypad()->isBusy(); }));
    EXPECT_EQ(keypadError(), texts().staffPinMustBeChanged());
    signInDialog->reject();
    EXPECT_FALSE(await(std::move(signIn)));
}

}  // namespace
