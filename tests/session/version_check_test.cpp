/*
 * Checks when the update dialog is due, by publishing a version file on the scripted backend and
 * comparing it with the running version. A snooze kept in QSettings can put the dialog off, and a
 * missing or unreadable answer keeps it away.
 */
#include "shared/services/app_update.h"
#include "shared/ui/app_version_text.h"
#include "test_helpers.h"

#include <QJsonObject>
#include <QSettings>

namespace {

class VersionCheckTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        QSettings().clear();
        SoftUpdateCheck::setVersionFileUrl(backend.baseUrl().resolved(QUrl(QStringLiteral("/version.json"))));
    }
    void TearDown() override {
        // The address is static and would otherwise still point at this test's backend in later
        // tests.
        SoftUpdateCheck::setVersionFileUrl(QUrl());
        QSettings().clear();
        BackendTest::TearDown();
    }

    void publish(const QString& version) {
        backend.on(QStringLiteral("GET"), QStringLiteral("/version.json"),
                   ScriptedReply::json(200, QJsonObject{{QStringLiteral("version"), version}}));
    }
};

}  // namespace

TEST_F(VersionCheckTest, DialogIsDueOnlyForANewerPublishedVersion) {
    const SemanticVersion running = runningAppVersion();
    // Versions are built from the running one, so the cases hold after a release: 1.4.2 would be
    // tested against 1.5.0. A "-beta" of the running version is not newer.
    const struct {
        QString published;
        bool due;
    } cases[] = {
        {running.toString(), false},
        {SemanticVersion{running.major, running.minor + 1, 0}.toString(), true},
        {running.toString() + QStringLiteral("-beta"), false},
        {QStringLiteral("0.0.0"), false},
        {QStringLiteral("not-a-version"), false},
    };
    for (const auto& c : cases) {
        publish(c.published);
        EXPECT_EQ(await(SoftUpdateCheck::dialogDue()), c.due) << c.published.toStdString();
    }
    const RecordedRequest request = backend.requests().last();
    // The extra query value keeps a cached version file from being served.
    EXPECT_FALSE(request.queryValue(QStringLiteral("no_cache")).isEmpty());
    EXPECT_FALSE(request.hasHeader("X-App-Version")) << "the version file is read with a plain client";
}

TEST_F(VersionCheckTest, RemindMeLaterSnoozesForThirtyMinutes) {
    ScopedManualClock clock;
    const SemanticVersion running = runningAppVersion();
    // A higher major version is always due, so only the snooze can hold the dialog back.
    publish(SemanticVersion{running.major + 1, 0, 0}.toString());
    SoftUpdateCheck::snooze(clock->now());
    EXPECT_FALSE(await(SoftUpdateCheck::dialogDue()));
    clock->advance(std::chrono::minutes(29));
    EXPECT_FALSE(await(SoftUpdateCheck::dialogDue()));
    // 29 + 2 = 31 minutes, just past the snooze of 30.
    clock->advance(std::chrono::minutes(2));
    EXPECT_TRUE(await(SoftUpdateCheck::dialogDue()));

    QSettings().setValue(SoftUpdateCheck::pauseKey, QStringLiteral("garbage"));
    EXPECT_FALSE(await(SoftUpdateCheck::dialogDue())) << "an unreadable moment ends the check quietly";
}

TEST_F(VersionCheckTest, NoAnswerShowsNothing) {
    SoftUpdateCheck::setVersionFileUrl(QUrl(QStringLiteral("http://127.0.0.1:1/version.json")));
    EXPECT_FALSE(await(SoftUpdateCheck::dialogDue()));
}

TEST(AppVersionText, ShowsTheRunningVersion) {
    // The build number after the plus sign is dropped; without a version line a placeholder is
    // shown.
    EXPECT_EQ(AppVersionText::textFor(QStringLiteral("version: 1.4.2+7\n")), QStringLiteral("v1.4.2"));
    EXPECT_EQ(AppVersionText::textFor(QStringLiteral("name: dovrel\n")), QStringLiteral("v..."));
}
