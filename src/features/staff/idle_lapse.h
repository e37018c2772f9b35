#pragma once

#include "core/clock.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

// False when the check time was already handled, or when the running timer is already set for it.
bool shouldArmLapseCheck(const std::optional<QDateTime>& armedFor, const std::optional<QDateTime>& lastFired,
                         const QDateTime& checkTime, bool timerActive);

// When the backend will end an idle staff sign-in, as shown on the banner: a minute before the idle minutes
// run out after the last successful answer, so the time shown is never late.
std::optional<QDateTime> lapsesAt(int idleMinutes, const std::optional<QDateTime>& lastSeen);

// The time at which the banner checks for the lapse: 70 seconds past the idle minutes.
QDateTime lapseCheckTime(int idleMinutes, const QDateTime& lastSeen);

// Keeps one pending lapse check: reloads the configuration a little after the backend should have ended an
// idle sign-in, so the screen learns of it. A check never repeats for the same last-seen time.
class IdleLapseScheduler {
public:
    explicit IdleLapseScheduler(std::function<void()> onCheck);
    ~IdleLapseScheduler();

    // signedIn: a staff sign-in is required and someone is signed in.
    void reschedule(bool signedIn, int idleMinutes, const std::optional<QDateTime>& lastSeen);
    void cancel();

    bool timerActive() const { return timer_ && timer_->isActive(); }
    std::optional<QDateTime> armedFor() const { return armedFor_; }

private:
    std::function<void()> onCheck_;
    std::shared_ptr<ClockTimer> timer_;
    std::optional<QDateTime> armedFor_;
    std::optional<QDateTime> lastFired_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
