/*
 * Checks the tag form and the team members page against a scripted backend, using a bare navigator
 * instead of the whole application. The fixture signs in with one tag, so the session already
 * holds data when a page is pushed. Tests then set values on the form or emit a combo box signal,
 * wait for the outcome, and compare the recorded requests with the expected order and bodies. A
 * pushed form's closing value reaches the test through a small coroutine that fills a shared
 * optional.
 */
#include "../folios/session_backend_test.h"
#include "core/utilities.h"
#include "features/settings/ui/org_users_settings_page.h"
#include "features/settings/ui/tags_admin_page.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QComboBox>
#include <QJsonArray>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Suspends until the page closes, then stores its value. Both parameters are taken by value, so
// the coroutine keeps its own share of the optional however long the page stays open.
QCoro::Task<> keepTagResult(Completer<QVariant> closed, std::shared_ptr<std::optional<QVariant>> out) {
    *out = co_await closed;
}

QJsonObject tagJson(int id, const char* name, int category, int color) {
    return QJsonObject{{"id", id}, {"name", name}, {"category", category}, {"color_code", color}};
}

class TagsAndTeamTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The tag has to be in the scripted lists before getUserInfo() runs, because the tests
        // read it back from session->tags() as the first entry.
        QJsonObject lists = fixtures::essentials();
        lists.insert("tags", QJsonArray{tagJson(7, "VIP", 2, 5)});
        fixtures::signedIn(backend, 100, lists);
        ASSERT_TRUE(await(session->getUserInfo()));
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new QWidget; });
        navigator->resize(900, 700);
        navigator->show();
    }
    void TearDown() override {
        // The navigator owns the pushed pages, so they are destroyed while everything the base
        // fixture set up still exists.
        navigator.reset();
        SessionTest::TearDown();
    }

    std::unique_ptr<Navigator> navigator;
    // An empty optional means the page is still open; once it has closed, the optional holds a
    // value even if that value is a null QVariant.
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
};

TEST_F(TagsAndTeamTest, ATagUpdateSendsIdZeroWithTheIdInThePathThenReloadsTheTags) {
    backend.on("PUT", "/api/tags/7/", ScriptedReply::json(200, tagJson(7, "VIP guest", 2, 3)));
    backend.on("GET", "/api/tags/", ScriptedReply::json(200, QJsonArray{tagJson(7, "VIP guest", 2, 3)}));
    const Tag tag = session->tags().first();
    auto running = keepTagResult(navigator->push([tag] { return new TagForm(tag); }), result);
    auto* form = qobject_cast<TagForm*>(navigator->top());
    ASSERT_TRUE(form);
    form->form()->setValue("name", "VIP guest");
    form->form()->setValue("color_code", qint64(3));
    saveShot(*navigator, "tag_form_edit");
    // Drops the requests made while signing in and opening the form, so that the record starts
    // with the save.
    backend.clearRequests();
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    QStringList order;
    for (const RecordedRequest& request : backend.requests()) {
        if (request.path.startsWith("/api/tags/")) {
            order.append(request.method + " " + request.path);
        }
    }
    EXPECT_EQ(order, (QStringList{"PUT /api/tags/7/", "GET /api/tags/"}));
    // The whole object is compared, so a missing or an extra key fails. The category was not
    // touched and keeps the 2 of the opened tag, while the colour went from 5 to 3.
    EXPECT_EQ(backend.requests("PUT", "/api/tags/7/").first().json().toObject(),
              (QJsonObject{{"id", 0}, {"name", "VIP guest"}, {"category", 2}, {"color_code", 3}}));
    EXPECT_EQ(session->tags().first().name, "VIP guest");
}

TEST_F(TagsAndTeamTest, ANewTagStartsWithTheFirstColourAndNoCategory) {
    auto running = keepTagResult(navigator->push([] { return new TagForm; }), result);
    auto* form = qobject_cast<TagForm*>(navigator->top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->form()->value("color_code").toLongLong(), 1);
    EXPECT_FALSE(form->form()->value("category").isValid());
    // With a name given and the colour preset, the category is the one value left to stop the
    // save.
    form->form()->setValue("name", "Pets");
    form->submit();
    // Absence can only be judged after outstanding requests have been answered; checking at once
    // could miss a POST still on its way.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_TRUE(backend.requests("POST", "/api/tags/").isEmpty()) << "a category is required";
}

// Whether each colour chip of the form still shows its swatch: the colour at the middle of its icon.
void expectSwatches(TagForm* form) {
    // The ASSERT lines below leave this helper only, not the calling test.
    auto* field = form->findChild<FormFilterChipsField*>("field_tag_color");
    ASSERT_NE(field, nullptr);
    // Chips and colour codes are paired by index, so equal counts are needed before the loop reads
    // both lists.
    ASSERT_EQ(field->chips().size(), int(tagColorCodes.size()));
    for (int index = 0; index < field->chips().size(); ++index) {
        const QIcon icon = field->chips().at(index)->icon();
        ASSERT_FALSE(icon.isNull()) << "chip " << index;
        // At a ratio of 2.0 a full 18 by 18 icon has 36 by 36 device pixels. Halving the image's
        // own size samples pixel 18, 18; halving the logical size would land at 9, 9, off the
        // centre.
        const QImage image = icon.pixmap(QSize(18, 18), 2.0).toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).rgb(),
                  tagColorCodes.at(index).rgb())
            << "chip " << index;
    }
}

TEST_F(TagsAndTeamTest, ColourSwatchesStayWhileASaveRunsAndAfterItIsRefused) {
    // The reply is held until releaseHeld(), which keeps the form in its submitting state long
    // enough to inspect the swatches.
    backend.on("PUT", "/api/tags/7/",
               ScriptedReply::json(400, QJsonObject{{"detail", "A tag with this name exists."}}).heldBack());
    const Tag tag = session->tags().first();
    auto running = keepTagResult(navigator->push([tag] { return new TagForm(tag); }), result);
    auto* form = qobject_cast<TagForm*>(navigator->top());
    ASSERT_TRUE(form);
    expectSwatches(form);
    form->form()->setValue("color_code", qint64(2));
    backend.clearRequests();
    form->submit();
    // Other loads may reach the backend first: release only once the save itself is held.
    ASSERT_TRUE(waitUntil([&] { return backend.requests("PUT", "/api/tags/7/").size() == 1; }));
    EXPECT_TRUE(form->form()->isSubmitting());
    expectSwatches(form);
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting(); }));
    EXPECT_EQ(form->form()->error(), "A tag with this name exists.");
    expectSwatches(form);
    // The refusal must not put back the stored colour 5: the user's choice of 2 stays for another
    // try.
    EXPECT_EQ(form->form()->value("color_code").toLongLong(), 2);
}

// The settings id differs from the user id, for instance 102 for member 2, so a request built from
// the wrong one would not match the scripted path.
QJsonObject member(int id, const char* email, int role) {
    return QJsonObject{
        {"id", id},
        {"email", email},
        {"settings", QJsonObject{{"id", id + 100}, {"role", role}, {"login_history", QJsonArray{}}}}};
}

TEST_F(TagsAndTeamTest, RoleMenusChangeRolesAndAFailedChangeIsReportedAndReloaded) {
    const QJsonArray members{member(1, "owner@example.com", 100), member(2, "desk@example.com", 20)};
    // This list reply stays the same for the whole test, so member 2 is back at role 20 after each
    // reload and the second change starts there too.
    backend.on("GET", "/api/user/org-users/", ScriptedReply::json(200, members));
    backend.on("PUT", "/api/user/org-users/2/40/", ScriptedReply::json(200, QJsonObject{}));
    navigator->push([] { return new OrgUsersSettingsPage; });
    auto* page = qobject_cast<OrgUsersSettingsPage*>(navigator->top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QComboBox*>("org_user_role_2") != nullptr; }));
    EXPECT_TRUE(backend.requests("GET", "/api/user/org-users/").first().query.isEmpty())
        << "the stamp is not sent";
    auto* owner = page->findChild<QComboBox*>("org_user_role_1");
    ASSERT_TRUE(owner);
    // The member with role 100 cannot be changed from this page, so the combo box is disabled as a
    // whole.
    EXPECT_FALSE(owner->isEnabled());
    auto* desk = page->findChild<QComboBox*>("org_user_role_2");
    EXPECT_TRUE(desk->isEnabled());
    EXPECT_EQ(desk->currentData().toLongLong(), 20);
    auto* model = qobject_cast<QStandardItemModel*>(desk->model());
    // Role 100 is listed for the other member but cannot be picked. findData() gives -1 for a
    // missing entry, hence the check before the row is used.
    const int adminRow = desk->findData(qint64(100));
    ASSERT_GE(adminRow, 0);
    EXPECT_FALSE(model->item(adminRow)->isEnabled());
    saveShot(*navigator, "team_members");

    backend.clearRequests();
    // The cards may have been built again meanwhile (the list's first answer on a slow machine): the combo
    // on screen now.
    ASSERT_TRUE(screenAtRest());
    desk = page->findChild<QComboBox*>("org_user_role_2");
    ASSERT_TRUE(desk);
    // Stands for a user's pick: QComboBox emits activated() for user choices, not when code sets
    // the index.
    Q_EMIT desk->activated(desk->findData(qint64(40)));
    ASSERT_TRUE(waitUntil([&] { return !backend.requests("GET", "/api/user/org-users/").isEmpty(); }));
    QStringList order;
    // No filter on the path here: any other request recorded since the clearing would break the
    // comparison.
    for (const RecordedRequest& request : backend.requests()) {
        order.append(request.method + " " + request.path);
    }
    EXPECT_EQ(order, (QStringList{"PUT /api/user/org-users/2/40/", "GET /api/user/org-users/"}));
    // The path carries the whole change, user 2 and then role 40, so nothing is left for the body.
    EXPECT_TRUE(backend.requests("PUT", "/api/user/org-users/2/40/").first().body.isEmpty());

    // Refused: an error message, and the list is fetched again to show the stored role.
    backend.on("PUT", "/api/user/org-users/2/50/",
               ScriptedReply::json(403, QJsonObject{{"detail", "Not allowed."}}));
    ASSERT_TRUE(screenAtRest());
    // The reload may have replaced the cards, so the earlier pointer must not be used again.
    desk = page->findChild<QComboBox*>("org_user_role_2");
    ASSERT_TRUE(desk);
    backend.clearRequests();
    Q_EMIT desk->activated(desk->findData(qint64(50)));
    ASSERT_TRUE(waitUntil([&] { return !backend.requests("GET", "/api/user/org-users/").isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return SnackBarMessenger::of(page)->current() != nullptr; }));
    EXPECT_EQ(SnackBarMessenger::of(page)->current()->type(), MessageType::error);
}

}  // namespace
