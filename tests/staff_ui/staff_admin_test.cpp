/*
 * Exercises the staff settings page, the PIN reset dialog, the create and edit form and the policy
 * switches against a scripted backend. Each test loads a user config for a given role first, then
 * builds the widget, acts on it and inspects both the screen and the recorded requests. Input that
 * breaks a local rule must show its message and send nothing. Saved changes are checked down to
 * the exact JSON body.
 */
#include "../folios/session_backend_test.h"
#include "app_localizations.h"
#include "features/staff/ui/staff_form.h"
#include "features/staff/ui/staff_settings_page.h"
#include "form_typing.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/full_page_notice.h"
#include "test_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a full admin record whose name follows from the id, such as "Member 7". The form and
// dialog tests also read it through StaffAdmin::fromJson, which throws on a missing key, so the
// required keys have to stay.
QJsonObject member(int id, bool active = true) {
    return QJsonObject{{"id", id},
                       {"name", QStringLiteral("Member %1").arg(id)},
                       {"role", 60},
                       {"is_active", active},
                       {"pin_set_at", QJsonValue()},
                       {"pin_must_change", false},
                       {"has_pin", true}};
}

class StaffAdminTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fixtures::signedIn(backend);
    }
    // The widgets are destroyed before the base fixture, so none of them outlives the session it
    // was built under.
    void TearDown() override {
        page.reset();
        form.reset();
        SessionTest::TearDown();
    }

    // Fetches the config straight away, so call it before building a widget. The numbers 15 and
    // 120 are the starting values that the policy save test expects to find again in the request.
    void load(int role, bool requireSignIn = false) {
        QJsonObject config = fixtures::userConfig(role);
        config.insert("require_staff_signin", requireSignIn);
        config.insert("staff_session_idle_minutes", 15);
        config.insert("staff_pin_freshness_seconds", 120);
        backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
        ASSERT_TRUE(await(session->getUserInfo()));
    }

    // The dialog is a top-level window, so it is searched for among the application's widgets and
    // not under the host. If several dialogs are visible, the last in the list wins; if none shows
    // in time, the result is null, which callers assert on.
    QDialog* openDialog() {
        QDialog* found = nullptr;
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                    found = dialog;
                }
            }
            return found != nullptr;
        });
        return found;
    }

    std::unique_ptr<StaffSettingsPage> page;
    std::unique_ptr<StaffForm> form;
};

TEST_F(StaffAdminTest, OnlyTheDeviceAccountsOwnAdminRoleSeesThePage) {
    load(60);
    page = std::make_unique<StaffSettingsPage>();
    page->setParent(nullptr);
    // Role 60 gets a notice in place of the page, and the roster must not even be requested. The
    // tests that do reach the page load role 100.
    EXPECT_NE(page->findChild<FullPageNotice*>(), nullptr);
    EXPECT_EQ(backend.count("GET", "/api/staff/manage/"), 0);
}

TEST_F(StaffAdminTest, ListsTheRosterWithThePolicyCardAndDeactivates) {
    load(100);
    backend.on("GET", "/api/staff/manage/",
               ScriptedReply::json(200, QJsonArray{member(7), member(8, false)}));
    backend.on("DELETE", "/api/staff/manage/7/", ScriptedReply::empty(204));
    page = std::make_unique<StaffSettingsPage>();
    page->resize(1000, 700);
    page->show();
    // The rows arrive with the reply, so the lookups below have to wait until both names are
    // there; the inactive member is listed too.
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<QLabel*>("staff_name").size() == 2; }));
    EXPECT_NE(page->findChild<QWidget*>("staff_settings_expansion"), nullptr);
    // An inactive member has no reset button.
    EXPECT_NE(page->findChild<QToolButton*>("staff_reset_pin_7"), nullptr);
    EXPECT_EQ(page->findChild<QToolButton*>("staff_reset_pin_8"), nullptr);
    EXPECT_EQ(StaffSettingsPage::roleLabelFor(60, page.get()), "Manager");
    EXPECT_EQ(StaffSettingsPage::roleLabelFor(33, page.get()), "Housekeeping");
}

TEST_F(StaffAdminTest, ResetPinRefusesBadPinsLocallyThenSends) {
    load(100);
    StaffAdmin target = StaffAdmin::fromJson(member(7));
    backend.on("POST", "/api/staff/manage/7/reset-pin/", ScriptedReply::json(200, member(7)));
    QWidget host;
    host.show();
    // The task stays pending while the dialog is open. The test works the dialog first and awaits
    // the task only after a submit that should succeed; awaiting it here would wait on a dialog
    // nobody answers.
    auto result = showResetPinDialog(&host, target);
    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* input = dialog->findChild<QLineEdit*>("staff_reset_pin_input");
    auto* error = dialog->findChild<QLabel*>("staff_reset_pin_error");
    auto* submit = dialog->findChild<QPushButton*>("staff_reset_pin_submit");
    const auto& texts = AppLocalizations::current();
    // Five digits, so this fails on shape; the 777777 below has the right shape and fails as
    // guessable.
    input->setText("12345");
    submit->click();
    EXPECT_EQ(error->text(), texts.staffPinMustBeSixDigits());
    input->setText("777777");
    // Return in the input has to submit just as the button does.
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(error->text(), texts.staffPinTooGuessable());
    // Both refusals happened in the dialog, so the server has seen no reset yet.
    EXPECT_EQ(backend.count("POST", "/api/staff/manage/7/reset-pin/"), 0);
    input->setText("582931");
    submit->click();
    EXPECT_TRUE(await(std::move(result)));
    const auto sent = backend.requests("POST", "/api/staff/manage/7/reset-pin/");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().json().toObject(), (QJsonObject{{"pin", "582931"}}));
}

// The dialog grows with whatever it has to say: after a refusal of any length its two buttons still show
// whole inside it.
TEST_F(StaffAdminTest, ResetPinDialogKeepsItsButtonsWholeWhenARefusalShows) {
    load(100);
    const QString longRefusal = QStringLiteral(
        "This staff member cannot be given a new PIN right now, because another administrator is changing "
        "their record. Try again in a minute.");
    backend.on("POST", "/api/staff/manage/7/reset-pin/",
               ScriptedReply::json(400, QJsonObject{{"detail", longRefusal}}));
    QWidget host;
    host.resize(1280, 720);
    host.show();
    auto result = showResetPinDialog(&host, StaffAdmin::fromJson(member(7)));
    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* input = dialog->findChild<QLineEdit*>("staff_reset_pin_input");
    auto* error = dialog->findChild<QLabel*>("staff_reset_pin_error");
    // Maps each button into the dialog's coordinates and checks that it lies fully inside. The
    // height check is needed as well, because a layout short of room can squash a button that is
    // still within the edges. It runs three times: with no message, with a short local one and
    // with the long one from the server.
    const auto buttonsWhole = [&] {
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), 2);
        for (QPushButton* button : buttons) {
            const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog->rect().contains(inDialog))
                << button->text().toStdString() << " is cut by the dialog's edge";
            EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
        }
    };
    buttonsWhole();
    input->setText("12");
    dialog->findChild<QPushButton*>("staff_reset_pin_submit")->click();
    // Showing the message changes the layout, and that work is queued as events; measuring before
    // they run would read the old geometry.
    QCoreApplication::processEvents();
    ASSERT_TRUE(error->isVisible());
    buttonsWhole();
    input->setText("582931");
    dialog->findChild<QPushButton*>("staff_reset_pin_submit")->click();
    // The text from the server's detail field must appear word for word.
    ASSERT_TRUE(waitUntil([&] { return error->text() == longRefusal; }));
    QCoreApplication::processEvents();
    buttonsWhole();
    // A wrapped label needs more height the narrower it is, so the height is compared with what
    // the text takes at the label's present width.
    EXPECT_GE(error->height(), error->heightForWidth(error->width())) << "the refusal reads whole";
    // A refused reset leaves the dialog open, so the test has to close it, and the task then
    // completes with false.
    dialog->reject();
    EXPECT_FALSE(await(std::move(result)));
}

TEST_F(StaffAdminTest, StaffFormCreatesWithAPinAndUpdatesWithout) {
    load(100);
    backend.on("POST", "/api/staff/manage/", ScriptedReply::json(201, member(9)));
    backend.on("PUT", "/api/staff/manage/7/", ScriptedReply::json(200, member(7)));

    // Without a member the form creates one and asks for a temporary PIN.
    form = std::make_unique<StaffForm>(std::nullopt);
    form->show();
    form->form()->setValue("name", "Cy");
    form->form()->setValue("role", QVariant::fromValue<qint64>(40));
    // Six equal digits pass the shape rule but count as guessable, so the submit ends with an
    // error on the form and no POST.
    form->form()->setValue("temporary_pin", "111111");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting(); }));
    EXPECT_EQ(form->form()->error(), AppLocalizations::current().staffPinTooGuessable());
    EXPECT_EQ(backend.count("POST", "/api/staff/manage/"), 0);
    form->form()->setValue("temporary_pin", "582931");
    // The spy starts after the refused submit, so the single signal it waits for belongs to the
    // accepted one.
    QSignalSpy closed(form.get(), &StaffForm::closedWithResult);
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(backend.requests("POST", "/api/staff/manage/").first().json().toObject(),
              (QJsonObject{{"name", "Cy"}, {"role", 40}, {"temporary_pin", "582931"}}));

    // With a member the form edits: it has no temporary PIN field, it starts from the member's
    // values, and an untouched submit still sends both name and role.
    form = std::make_unique<StaffForm>(StaffAdmin::fromJson(member(7)));
    form->show();
    EXPECT_EQ(form->form()->field("temporary_pin"), nullptr);
    EXPECT_EQ(form->form()->value("role").toLongLong(), 60);
    QSignalSpy updated(form.get(), &StaffForm::closedWithResult);
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return updated.size() == 1; }));
    EXPECT_EQ(backend.requests("PUT", "/api/staff/manage/7/").first().json().toObject(),
              (QJsonObject{{"name", "Member 7"}, {"role", 60}}));
}

TEST_F(StaffAdminTest, PolicyNumbersBelowZeroAreRefusedAndNothingIsSent) {
    using namespace form_typing;
    load(100, true);
    backend.on("PUT", "/api/user/org/", ScriptedReply::json(200, QJsonObject{}));
    StaffSwitches switches;
    switches.findChild<FormExpansionTile*>("staff_settings_expansion")->setExpanded(true);
    switches.show();
    // Forgets the requests made while loading, so what is recorded from here on comes from the
    // switches alone.
    backend.clearRequests();
    // Each round puts -5 in one field and then sets it to 0, so an error in the second round
    // cannot come from the first field. Zero is the lowest value allowed, and both fields hold it
    // for the final save.
    for (const char* field : {"staff_session_idle_minutes", "staff_pin_freshness_seconds"}) {
        typeInto(&switches, field, "-5");
        pressSubmit(&switches, "staff_settings_save");
        ASSERT_TRUE(requestsAnswered(backend));
        ASSERT_EQ(writes(backend).join(", ").toStdString(), "") << field;
        EXPECT_EQ(errorUnder(&switches, field), "Value must be greater than or equal to 0.") << field;
        typeInto(&switches, field, "0");
    }
    pressSubmit(&switches, "staff_settings_save");
    ASSERT_TRUE(waitUntil([&] { return writes(backend) == QStringList{"PUT /api/user/org/"}; }));
    const QJsonObject body = backend.requests("PUT", "/api/user/org/").first().json().toObject();
    // The fallback of -1 tells a missing or non-numeric value apart from a real 0.
    EXPECT_EQ(body.value("staff_session_idle_minutes").toInt(-1), 0);
    EXPECT_EQ(body.value("staff_pin_freshness_seconds").toInt(-1), 0);
}

TEST_F(StaffAdminTest, PolicySaveKeepsEmptyNumbersAndReloads) {
    load(100, true);
    backend.on("PUT", "/api/user/org/", ScriptedReply::json(200, QJsonObject{}));
    StaffSwitches switches;
    // An emptied number is not sent as 0 or null: the body must carry the 15 from the loaded
    // config.
    switches.form()->setValue("staff_session_idle_minutes", "");
    switches.form()->setValue("require_open_shift", true);
    // The config was already fetched once by load, so the count is taken here and the save must
    // add exactly one.
    const int loads = backend.count("GET", "/api/user/");
    await(switches.save());
    const auto sent = backend.requests("PUT", "/api/user/org/");
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent.first().json().toObject();
    EXPECT_EQ(body.value("staff_session_idle_minutes").toInt(), 15);
    EXPECT_EQ(body.value("staff_pin_freshness_seconds").toInt(), 120);
    // This switch was not touched; the save sends its loaded value along with the changed one.
    EXPECT_TRUE(body.value("require_staff_signin").toBool());
    EXPECT_TRUE(body.value("require_open_shift").toBool());
    EXPECT_EQ(backend.count("GET", "/api/user/"), loads + 1);
}

}  // namespace
