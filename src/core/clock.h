#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

// Sets TZ to the system's zone file when it is unset. Without it the C library stats /etc/localtime on every
// local-time conversion, which made reading a board answer of 6,000 bookings several times slower. Call it
// first in main(); a change of the system's time zone is then noticed at the next start.
void pinLocalTimeZone();

// A one-shot timer started through the clock. Cancelling it after it fired does nothing.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Every time read and every timer of the client goes through this clock, so that tests can move time
// forward instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual std::shared_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                                   std::function<void()> callback) = 0;

    // Suspends the calling coroutine for the given time on this clock.
    QCoro::Task<> sleep(std::chrono::milliseconds delay);

    static Clock& instance();
    // Replaces the process-wide clock; nullptr restores the system clock. The caller keeps ownership.
    static void setInstance(Clock* clock);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    std::shared_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                           std::function<void()> callback) override;
};

// A clock that only moves when told to; timers fire in due order during advance().
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(9, 0)));

    QDateTime now() const override;
    std::shared_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                           std::function<void()> callback) override;

    void advance(std::chrono::milliseconds step);
    void setNow(const QDateTime& now);
    int pendingTimers() const;

private:
    struct Entry;
    QDateTime now_;
    std::vector<std::shared_ptr<Entry>> timers_;
};

// Installs a ManualClock for the lifetime of the guard (tests).
class ScopedManualClock {
public:
    explicit ScopedManualClock(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    ~ScopedManualClock();
    ManualClock& operator*() { return clock_; }
    ManualClock* operator->() { return &clock_; }

private:
    ManualClock clock_;
};
