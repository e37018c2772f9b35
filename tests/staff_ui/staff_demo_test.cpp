/*
 * Runs the app against its demo backend and checks that staff changes and app feedback get answers
 * like those of a real server. The staff test creates, promotes, resets and deactivates members in
 * turn, and each step builds on the record the earlier ones left behind.
 */
#include "core/http_client.h"
#include "demo_app_test.h"
#include "features/staff/staff_services.h"
#include "features/staff/ui/staff_settings_page.h"

#include <QJsonObject>
#include <QLabel>

namespace {

using StaffDemoTest = DemoAppTest;

TEST_F(StaffDemoTest, TheStaffPageListsTheRosterAndEveryChangeAnswersWithTheRecord) {
    open();
    // Navigation waits until the app has left its starting locations, because its own redirect
    // could otherwise replace the page requested next.
    ASSERT_TRUE(waitUntil([&] { return location() != "/" && !location().startsWith("/ua"); }, 10000));
    router->go("/settings/staff");
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* page = find<StaffSettingsPage>("staff_settings_page");
            return page && page->findChildren<QLabel*>("staff_name").size() == 3;
        },
        10000));

    const StaffAdmin created = await(StaffService::create({"Noor Haddad", 40, "482913"}));
    EXPECT_EQ(created.name, "Noor Haddad");
    EXPECT_EQ(created.role, 40);
    // pinSetAt is an optional and counts as true when it holds a date: a temporary PIN is recorded
    // as set, yet still has to be changed.
    EXPECT_TRUE(created.isActive && created.hasPin && created.pinMustChange && created.pinSetAt);
    const StaffAdmin promoted = await(StaffService::update(created.id, std::nullopt, 60));
    EXPECT_EQ(promoted.name, "Noor Haddad");
    EXPECT_EQ(promoted.role, 60);
    EXPECT_TRUE(await(StaffService::resetPin(2, "771204")).pinMustChange);
    await(StaffService::deactivate(created.id));
    const QList<StaffAdmin> listed = await(StaffService::list());
    // Deactivating keeps the record: the three members listed at the start plus the new one make
    // four, with the new one last and inactive.
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed.last().id, created.id);
    EXPECT_FALSE(listed.last().isActive);
}

TEST_F(StaffDemoTest, AppFeedbackIsAcceptedAndAScoreOutOfRangeIsRefused) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() != "/" && !location().startsWith("/ua"); }, 10000));
    QJsonObject body{{"score", 5},           {"review", "Smooth check-ins"},
                     {"screen", "900x1400"}, {"app_version", "1.0.0"},
                     {"variant", 2},         {"trigger", "menu"}};
    const HttpResponse accepted = await(HttpClient::instance().post("/api/user/app-feedback/", body));
    EXPECT_EQ(accepted.statusCode, 201);
    // Inserting an existing key replaces its value, so only the score differs from the body
    // accepted above.
    body.insert("score", 9);
    EXPECT_THROW(await(HttpClient::instance().post("/api/user/app-feedback/", body)), HttpError);
}

}  // namespace
