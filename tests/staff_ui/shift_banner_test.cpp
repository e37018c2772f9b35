/*
 * Shows a ShiftBanner on a session whose user config comes from a scripted backend, and checks its
 * text, its visibility and the config reloads it causes. Each test first loads a config and then
 * builds the banner; a later load must change the banner that is already showing. The sign-out
 * time also depends on LastSeenByServer, a shared value that is reset before each test. A manual
 * clock makes the moment of the reload exact to the second.
 */
#include "features/staff/ui/shift_banner.h"
#include "../folios/session_backend_test.h"
#include "app_localizations.h"
#include "features/staff/staff_services.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "test_helpers.h"

#include <QLabel>
#include <QSettings>
#include <QToolButton>

namespace {

const QDateTime tenOClock(QDate(2025, 6, 2), QTime(10, 0, 0));

class ShiftBannerTest : public SessionTest {
protected:
    void SetUp() override {
        // This instance is shared by the whole process, so a time set by one test would otherwise
        // give the next one a sign-out time.
        LastSeenByServer::instance().reset();
        SessionTest::SetUp();
        fixtures::signedIn(backend);
    }
    void TearDown() override {
        // The banner was given a raw pointer to the session, so it goes before the base fixture is
        // torn down.
        banner.reset();
        SessionTest::TearDown();
    }

    // Scripts the user config and fetches it at once, so the session holds it on return. With
    // nobody signed in, the name is null and the shift label is an empty string.
    void load(bool requireSignIn, bool signedIn) {
        QJsonObject config = fixtures::userConfig();
        config.insert(QStringLiteral("require_staff_signin"), requireSignIn);
        config.insert(QStringLiteral("staff_signed_in"), signedIn);
        config.insert(QStringLiteral("staff_name"),
                      signedIn ? QJsonValue(QStringLiteral("Ana")) : QJsonValue());
        config.insert(QStringLiteral("staff_session_idle_minutes"), 15);
        config.insert(QStringLiteral("open_shift_label"), signedIn ? QStringLiteral("Shift #3") : QString());
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(200, config));
        ASSERT_TRUE(await(session->getUserInfo()));
    }

    void show() {
        banner = std::make_unique<ShiftBanner>(nullptr, session.get());
        banner->resize(1000, 30);
        banner->show();
    }

    int configLoads() const { return backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/")); }

    std::unique_ptr<ShiftBanner> banner;
};

TEST_F(ShiftBannerTest, ShowsTheSignOutTimeAndReloadsAfterTheLapse) {
    ScopedManualClock clock(tenOClock);
    load(true, true);
    LastSeenByServer::instance().setValue(tenOClock);
    show();
    const auto& texts = AppLocalizations::current();
    // The last answer came at 10:00 and the idle limit is 15 minutes, yet the banner names 10:14,
    // one minute short of the full limit.
    EXPECT_EQ(banner->text(), texts.staffOnShiftUntil(QStringLiteral("Ana"), QStringLiteral("10:14")));
    EXPECT_EQ(banner->text(), QStringLiteral("Ana - signs out at 10:14"));
    EXPECT_TRUE(banner->findChild<QLabel*>(QStringLiteral("staff_open_shift_label"))->isVisible());

    const int loads = configLoads();
    // The reload is due 16 minutes and 10 seconds after 10:00. This step stops at 10:16:09, where
    // the count must not have moved; the next second brings the one reload.
    clock->advance(std::chrono::seconds(16 * 60 + 9));
    // Lets pending requests finish before counting, so a reload sent too early would show up.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(configLoads(), loads);
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(backend.waitForRequests(static_cast<int>(backend.requests().size()) + 1));
    EXPECT_EQ(clock->now(), QDateTime(QDate(2025, 6, 2), QTime(10, 16, 10)));
    EXPECT_EQ(configLoads(), loads + 1);
}

TEST_F(ShiftBannerTest, WithoutAnAnswerYetTheNameStandsAlone) {
    // No last-seen time is set here, so there is nothing to reckon a sign-out time from and the
    // text is the name alone.
    load(true, true);
    show();
    EXPECT_EQ(banner->text(), AppLocalizations::current().staffOnShift(QStringLiteral("Ana")));
}

TEST_F(ShiftBannerTest, NobodySignedInAndHiddenWithoutTheRequirement) {
    load(true, false);
    show();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), AppLocalizations::current().staffNobodySignedIn());
    EXPECT_FALSE(banner->findChild<QToolButton*>(QStringLiteral("staff_sign_out"))->isVisible());

    // The second load reaches the banner built above, which has to hide itself when the
    // requirement is dropped.
    load(false, false);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(ShiftBanner::isVisibleFor(nullptr));
}

TEST_F(ShiftBannerTest, FailedSignOutStillReloadsAndEndsBusy) {
    load(true, true);
    show();
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/"),
               ScriptedReply::json(500, QJsonObject{}));
    // Taken after the first load, so the wait below looks for exactly one more fetch, caused by
    // the sign-out although the server refused it.
    const int loads = configLoads();
    banner->findChild<QToolButton*>(QStringLiteral("staff_sign_out"))->click();
    ASSERT_TRUE(waitUntil([&] { return configLoads() == loads + 1; }));
    EXPECT_EQ(backend.count(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/")), 1);
    // The scripted config still says Ana is signed in, so the button must come back once the
    // banner is no longer busy.
    ASSERT_TRUE(waitUntil(
        [&] { return banner->findChild<QToolButton*>(QStringLiteral("staff_sign_out"))->isVisible(); }));
}

}  // namespace
