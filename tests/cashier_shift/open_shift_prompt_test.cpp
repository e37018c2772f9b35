/*
 * Tests the open-shift prompt, both called directly and raised by a refused request. In the second
 * case a 428 with SHIFT_REQUIRED reaches the staff interceptor, which asks the current prompt
 * provider; that runs promptOpenShift, the form loads /api/shift/current and posts
 * /api/shift/open, and the held requests are then sent again. The fixture wires this chain in
 * SetUp and unhooks the provider in TearDown. Tests start a task, work the form on screen and
 * await the task last.
 */
#include "features/cashier_shift/ui/open_shift_dialog.h"

#include "app_localizations.h"
#include "core/request_dedup.h"
#include "features/staff/staff_interceptor.h"
#include "features/staff/staff_services.h"
#include "features/staff/ui/pin_keypad.h"
#include "features/staff/ui/staff_prompts.h"
#include "screenshots.h"
#include "shared/ui/responsive_dialog.h"
#include "shift_fixtures.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The code is what tells the refusals apart: SHIFT_REQUIRED leads to the shift form and
// PIN_REQUIRED to the keypad.
QJsonObject refusal(const QString& code) {
    return {{"code", code}, {"detail", QString("Refused: " + code)}};
}

class OpenShiftPromptTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        installDedupInterceptor(*client);
        // The callback counts into the fixture, so a test can tell how often the gate asked for a
        // reload: twice after two requests went through, never after Not now.
        gate = installStaffInterceptor(*client, [this] { ++reloads; });
        // Connects the gate to the real dialog, so a refused request brings up the same form as a
        // direct call.
        prompts.setOpenShiftPrompt([](QWidget* host) { return promptOpenShift(host); });
        StaffPromptProvider::setCurrent(&prompts);
        backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false)));
        backend.on("POST", "/api/shift/open", ScriptedReply::json(201, shiftfx::shift()));
        window.resize(1000, 700);
        window.show();
    }
    void TearDown() override {
        // The provider is a member of this fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        StaffPromptProvider::setCurrent(nullptr);
        BackendTest::TearDown();
    }

    // Counts visible dialogs only, so one that is closed but still a child of the window does not
    // look like a second prompt.
    QList<ResponsiveDialog*> shiftDialogs() {
        QList<ResponsiveDialog*> shown;
        for (ResponsiveDialog* dialog : window.findChildren<ResponsiveDialog*>()) {
            if (dialog->isVisible() && dialog->objectName() == "shift_open_dialog") {
                shown << dialog;
            }
        }
        return shown;
    }
    // QList::value gives null for an empty list, so the helpers built on this can be polled before
    // the form is up.
    ResponsiveDialog* dialog() { return shiftDialogs().value(0); }
    template <typename T>
    T* part(const char* name) {
        return dialog() ? dialog()->findChild<T*>(name) : nullptr;
    }
    bool formShown() { return part<QLineEdit>("shift_opening_float") != nullptr; }
    QLineEdit* floatField() { return part<QLineEdit>("shift_opening_float"); }
    QString error() { return part<QLabel>("shift_open_error")->text(); }

    QWidget window;
    DialogStaffPromptProvider prompts;
    std::shared_ptr<StaffGateInterceptor> gate;
    int reloads = 0;
};

TEST_F(OpenShiftPromptTest, TwoRefusedRequestsShareOnePromptAndAreEachSentAgainOnce) {
    for (const char* path : {"/api/folio/1/pay/", "/api/folio/2/pay/"}) {
        // The first post to each path is refused and the resend is accepted. The reply repeats the
        // path, which later shows that each caller got its own answer.
        backend.onOnce("POST", path, ScriptedReply::json(428, refusal("SHIFT_REQUIRED")));
        backend.on("POST", path, ScriptedReply::json(200, QJsonObject{{"paid", path}}));
    }
    auto first = client->post("/api/folio/1/pay/", QJsonObject{});
    auto second = client->post("/api/folio/2/pay/", QJsonObject{});
    // Waits for the second post as well as the form. Checked sooner, a single dialog would prove
    // nothing, because the second refusal might not have arrived yet.
    ASSERT_TRUE(waitUntil([&] { return formShown() && backend.count("POST", "/api/folio/2/pay/") == 1; }));
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(shiftDialogs().size(), 1);
    EXPECT_EQ(floatField()->text(), "150.00");
    EXPECT_TRUE(part<QToolButton>("shift_choice_Evening")->isChecked());
    saveShot(*dialog(), "shift_open_dialog");

    // The drawer's own button joins the prompt on screen instead of stacking a second one.
    auto fromDrawer = promptOpenShiftOnce(&window);
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(shiftDialogs().size(), 1);

    // One submit settles three waiting tasks: both refused requests and the drawer's own call.
    part<QPushButton>("shift_open_submit")->click();
    EXPECT_EQ(await(std::move(first)).data.toObject().value("paid"), "/api/folio/1/pay/");
    EXPECT_EQ(await(std::move(second)).data.toObject().value("paid"), "/api/folio/2/pay/");
    EXPECT_TRUE(await(std::move(fromDrawer)));
    // Two posts per path are the refused one and a single resend, while the shift itself is opened
    // just once.
    EXPECT_EQ(backend.count("POST", "/api/folio/1/pay/"), 2);
    EXPECT_EQ(backend.count("POST", "/api/folio/2/pay/"), 2);
    EXPECT_EQ(backend.count("POST", "/api/shift/open"), 1);
    EXPECT_EQ(backend.requests("POST", "/api/shift/open").first().json().toObject(),
              (QJsonObject{{"opening_float", "150.00"}, {"label", "Evening"}, {"notes", ""}}));
    // The reload count follows the two refused requests, not the one prompt they shared.
    EXPECT_EQ(reloads, 2);
}

TEST_F(OpenShiftPromptTest, NotNowHandsEachCallerItsOwnRefusal) {
    backend.on("POST", "/api/a/", ScriptedReply::json(428, refusal("SHIFT_REQUIRED")));
    backend.on("POST", "/api/b/", ScriptedReply::json(428, refusal("SHIFT_REQUIRED")));
    auto first = client->post("/api/a/", QJsonObject{});
    auto second = client->post("/api/b/", QJsonObject{});
    // Three requests are the two refused posts and the form's own load of /api/shift/current.
    ASSERT_TRUE(waitUntil([&] { return formShown() && backend.requests().size() >= 3; }));
    part<QPushButton>("shift_open_not_now")->click();
    // Both callers wait on the same prompt, yet each error must carry the request of the caller
    // that receives it.
    EXPECT_EQ(awaitHttpError(std::move(first)).request.path, "/api/a/");
    EXPECT_EQ(awaitHttpError(std::move(second)).request.path, "/api/b/");
    EXPECT_EQ(backend.count("POST", "/api/shift/open"), 0);
    EXPECT_EQ(reloads, 0);
}

TEST_F(OpenShiftPromptTest, TheFormChoosesItsLabelAndRefusesAFloatThatIsNotANumber) {
    backend.on("GET", "/api/shift/current",
               ScriptedReply::json(200, shiftfx::current(false, {"Morning", "Evening"}, "Night", 0)));
    auto prompt = promptOpenShift(&window);
    ASSERT_TRUE(waitUntil([&] { return formShown(); }));
    // The suggested "Night" is not among the labels on offer, so the first one is chosen instead.
    EXPECT_TRUE(part<QToolButton>("shift_choice_Morning")->isChecked());
    EXPECT_EQ(floatField()->text(), "0.00");

    // What is typed stays as typed; what is not an amount is refused at the submit.
    floatField()->clear();
    QTest::keyClicks(floatField(), "12.345abc");
    EXPECT_EQ(floatField()->text(), "12.345abc");
    // Return in the field submits just as the button does.
    QTest::keyClick(floatField(), Qt::Key_Return);
    EXPECT_EQ(error(), AppLocalizations::current().shiftFloatInvalid());
    floatField()->clear();
    // An empty float is refused and not taken for zero; a drawer that starts empty needs a typed
    // 0, as further down.
    QTest::keyClick(floatField(), Qt::Key_Return);
    EXPECT_EQ(error(), AppLocalizations::current().shiftFloatInvalid());
    EXPECT_EQ(backend.count("POST", "/api/shift/open"), 0);

    // Refuses one submit with a message from the backend; the next one gets the 201 from SetUp.
    backend.onOnce("POST", "/api/shift/open",
                   ScriptedReply::json(400, QJsonObject{{"detail", "Drawer locked."}}));
    QTest::keyClicks(floatField(), "0");
    part<QToolButton>("shift_choice_Evening")->click();
    part<QPushButton>("shift_open_submit")->click();
    ASSERT_TRUE(waitUntil([&] { return error().contains("Drawer locked."); }));
    // After the refusal the typed amount and the chosen label must both still be there, so that a
    // second click sends the same form.
    EXPECT_EQ(floatField()->text(), "0");
    EXPECT_TRUE(part<QToolButton>("shift_choice_Evening")->isChecked());
    part<QPushButton>("shift_open_submit")->click();
    EXPECT_TRUE(await(std::move(prompt)));
    EXPECT_EQ(backend.requests("POST", "/api/shift/open").last().json().toObject(),
              (QJsonObject{{"opening_float", "0.00"}, {"label", "Evening"}, {"notes", ""}}));
}

TEST_F(OpenShiftPromptTest, WithoutLabelsOrAfterAFailedLoadOnlyNotNowRemains) {
    // With no labels there is nothing to open a shift under, so a notice with a dismiss button
    // takes the place of the form, and dismissing it answers false.
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false, {})));
    auto empty = promptOpenShift(&window);
    ASSERT_TRUE(waitUntil([&] { return part<QLabel>("shift_no_shifts") != nullptr; }));
    EXPECT_EQ(part<QLabel>("shift_no_shifts")->text(), AppLocalizations::current().shiftReportNoShifts());
    part<QPushButton>("shift_no_shifts_dismiss")->click();
    EXPECT_FALSE(await(std::move(empty)));

    backend.on("GET", "/api/shift/current",
               ScriptedReply::json(500, QJsonObject{{"detail", "Shifts are down."}}));
    // A failed load keeps the dialog open with the backend's own message, and closing it answers
    // false as well.
    auto failed = promptOpenShift(&window);
    ASSERT_TRUE(waitUntil([&] { return part<QLabel>("shift_open_load_error") != nullptr; }));
    EXPECT_TRUE(part<QLabel>("shift_open_load_error")->text().contains("Shifts are down."));
    part<QToolButton>("responsive_dialog_close")->click();
    EXPECT_FALSE(await(std::move(failed)));
}

TEST_F(OpenShiftPromptTest, AnOpenRefusedForAPinAsksForItAndIsSentOnceMore) {
    // The first open is refused for a PIN and the second gets the 201 from SetUp, so the form
    // succeeds without another click on its submit.
    backend.onOnce("POST", "/api/shift/open", ScriptedReply::json(428, refusal("PIN_REQUIRED")));
    backend.on("POST", "/api/staff/verify-pin/", ScriptedReply::json(200, QJsonObject{}));
    auto prompt = promptOpenShift(&window);
    ASSERT_TRUE(waitUntil([&] { return formShown(); }));
    part<QPushButton>("shift_open_submit")->click();
    PinKeypad* keypad = nullptr;
    // The keypad may exist before it is on screen, so the wait asks for both.
    ASSERT_TRUE(waitUntil([&] {
        keypad = window.findChild<PinKeypad*>();
        return keypad && keypad->isVisible();
    }));
    // Only digit buttons are pressed: the last digit has to send the PIN without a confirm step.
    for (QChar digit : QStringLiteral("482916")) {
        keypad->findChild<QPushButton*>(QStringLiteral("staff_pin_") + digit)->click();
    }
    EXPECT_TRUE(await(std::move(prompt)));
    EXPECT_EQ(backend.count("POST", "/api/shift/open"), 2);
    // The gate must have let go of its prompt once the whole flow has ended.
    EXPECT_FALSE(gate->promptInFlight());
}

}  // namespace
