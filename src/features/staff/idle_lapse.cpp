/*
 * Derives two moments from the last-seen time and the idle minutes, one to display and one to act
 * on, and keeps a single timer for the second. Each reschedule() works out the check time, asks
 * shouldArmLapseCheck() whether it is new, and only then replaces the timer. The callback records
 * the time it fired for, which blocks a second check for that same time.
 */
#include "features/staff/idle_lapse.h"

bool shouldArmLapseCheck(const std::optional<QDateTime>& armedFor, const std::optional<QDateTime>& lastFired,
                         const QDateTime& checkTime, bool timerActive) {
    if (lastFired && *lastFired == checkTime) {
        return false;
    }
    return !(timerActive && armedFor && *armedFor == checkTime);
}

std::optional<QDateTime> lapsesAt(int idleMinutes, const std::optional<QDateTime>& lastSeen) {
    if (!lastSeen) {
        return std::nullopt;
    }
    // With 15 idle minutes this adds 840 seconds: last seen at 12:00 gives 12:14, while the check
    // falls at 12:16:10.
    return lastSeen->addSecs(static_cast<qint64>(idleMinutes) * 60 - 60);
}

QDateTime lapseCheckTime(int idleMinutes, const QDateTime& lastSeen) {
    return lastSeen.addSecs(static_cast<qint64>(idleMinutes) * 60 + 70);
}

IdleLapseScheduler::IdleLapseScheduler(std::function<void()> onCheck) : onCheck_(std::move(onCheck)) {}

// The callback holds its own share of the flag, so one that still runs after destruction returns
// before touching a member.
IdleLapseScheduler::~IdleLapseScheduler() {
    *alive_ = false;
    cancel();
}

void IdleLapseScheduler::cancel() {
    if (timer_) {
        timer_->cancel();
    }
    // lastFired_ stays set, so a check time already handled is still refused after a cancel.
    timer_.reset();
    armedFor_.reset();
}

void IdleLapseScheduler::reschedule(bool signedIn, int idleMinutes,
                                    const std::optional<QDateTime>& lastSeen) {
    if (!signedIn || !lastSeen) {
        cancel();
        return;
    }
    const QDateTime checkTime = lapseCheckTime(idleMinutes, *lastSeen);
    if (!shouldArmLapseCheck(armedFor_, lastFired_, checkTime, timerActive())) {
        return;
    }
    if (timer_) {
        timer_->cancel();
    }
    armedFor_ = checkTime;
    // A check time already past gives a delay of 0 instead of a negative one.
    const qint64 delay = std::max<qint64>(0, Clock::instance().now().msecsTo(checkTime));
    timer_ =
        Clock::instance().startTimer(std::chrono::milliseconds(delay), [this, alive = alive_, checkTime] {
            if (!*alive) {
                return;
            }
            // Both fields are updated before onCheck_(), so a reschedule() made from inside it
            // sees no running timer and refuses this same check time.
            timer_.reset();
            lastFired_ = checkTime;
            onCheck_();
        });
}
