/*
 * Checks the idle sign-out arithmetic, the decision whether to arm a check, and the scheduler that
 * runs it, all against a fixed 10:00:00. The scheduler tests use a manual clock, so a callback can
 * only run once the test advances time.
 */
#include "features/staff/idle_lapse.h"

#include <gtest/gtest.h>

namespace {

const QDateTime tenOClock(QDate(2025, 6, 2), QTime(10, 0, 0));

TEST(IdleLapseTest, SignsOutTimeAndCheckTime) {
    // The two results differ: with 15 minutes, the lapse is one minute early at 10:14:00, while
    // the check comes 70 seconds late at 10:16:10.
    EXPECT_EQ(lapsesAt(15, tenOClock), QDateTime(QDate(2025, 6, 2), QTime(10, 14, 0)));
    EXPECT_FALSE(lapsesAt(15, std::nullopt).has_value());
    EXPECT_EQ(lapseCheckTime(15, tenOClock), QDateTime(QDate(2025, 6, 2), QTime(10, 16, 10)));
}

TEST(IdleLapseTest, ShouldArmTable) {
    const QDateTime check = lapseCheckTime(15, tenOClock);
    const QDateTime other = check.addSecs(30);
    struct Case {
        std::optional<QDateTime> armedFor;
        std::optional<QDateTime> lastFired;
        bool active;
        bool expected;
    };
    // A check already fired for the same time blocks arming, even with a timer running for another
    // time. A matching armed time blocks it only while that timer is active.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, false, true}, {check, std::nullopt, true, false},
        {check, std::nullopt, false, true},        {other, std::nullopt, true, true},
        {std::nullopt, check, false, false},       {other, check, true, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(shouldArmLapseCheck(cases[i].armedFor, cases[i].lastFired, check, cases[i].active),
                  cases[i].expected)
            << i;
    }
}

TEST(IdleLapseTest, ReloadsSeventySecondsAfterTheIdleMinutesOncePerLastSeenTime) {
    ScopedManualClock clock(tenOClock);
    int checks = 0;
    IdleLapseScheduler scheduler([&] { ++checks; });
    scheduler.reschedule(true, 15, tenOClock);
    clock->advance(std::chrono::seconds(15 * 60 + 69));
    EXPECT_EQ(checks, 0);
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(clock->now(), QDateTime(QDate(2025, 6, 2), QTime(10, 16, 10)));

    // The reload answered within 20 s of the stored time: same last-seen time, no second check.
    scheduler.reschedule(true, 15, tenOClock);
    EXPECT_FALSE(scheduler.timerActive());
    clock->advance(std::chrono::minutes(30));
    EXPECT_EQ(checks, 1);

    // A newer answer arms a new check; signing out cancels it.
    scheduler.reschedule(true, 15, clock->now());
    EXPECT_TRUE(scheduler.timerActive());
    scheduler.reschedule(false, 15, clock->now());
    EXPECT_FALSE(scheduler.timerActive());
    // The clock stands at 10:46:10, so an uncancelled check would fall due at 11:02:20, within
    // this hour.
    clock->advance(std::chrono::hours(1));
    EXPECT_EQ(checks, 1);
}

TEST(IdleLapseTest, OverdueCheckFiresAtOnce) {
    ScopedManualClock clock(tenOClock.addSecs(3600));
    int checks = 0;
    IdleLapseScheduler scheduler([&] { ++checks; });
    scheduler.reschedule(true, 15, tenOClock);
    // Advancing by zero runs what is already due, here a 10:16:10 check at 11:00.
    clock->advance(std::chrono::milliseconds(0));
    EXPECT_EQ(checks, 1);
}

}  // namespace
