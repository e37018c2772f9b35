/*
 * Supplies the current time and one-shot timers through a clock that can be swapped at run time.
 * Clock::instance() picks the clock in force, and sleep() is built on startTimer(), so a coroutine
 * waits on whichever clock it was called on. The system clock leaves its timers to Qt's event
 * loop, while the manual one keeps them in a list that advance() works through on the caller's
 * stack.
 */
#include "core/clock.h"

#include <cstdlib>
#include <ctime>

#include "core/completer.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

// Not owned; null means that the system clock is in force.
Clock* currentClock = nullptr;

class QtClockTimer : public ClockTimer {
public:
    QtClockTimer(std::chrono::milliseconds delay, std::function<void()> callback) : timer_(new QTimer) {
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        // The lambda captures the raw timer rather than this handle, because the handle may be
        // destroyed before the timeout. The timer is released only after the callback has
        // returned.
        QObject::connect(timer_, &QTimer::timeout, timer_, [timer = timer_, callback = std::move(callback)] {
            callback();
            timer->deleteLater();
        });
        timer_->start(delay);
    }
    ~QtClockTimer() override {
        if (timer_ && timer_->isActive()) {
            // The owner dropped the handle; the timer still fires, as a fire-and-forget timer should.
        }
    }
    void cancel() override {
        // The QPointer turns null once the fired timer is deleted, so a late cancel finds nothing
        // to stop.
        if (timer_) {
            timer_->stop();
            timer_->deleteLater();
        }
    }
    bool isActive() const override { return timer_ && timer_->isActive(); }

private:
    QPointer<QTimer> timer_;
};

}  // namespace

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay) {
    Completer<bool> done;
    // Copies of a Completer share one state, so completing the captured copy resumes this
    // coroutine; on a manual clock that happens inside advance().
    auto timer = startTimer(delay, [done]() mutable { done.complete(true); });
    co_await done;
}

Clock& Clock::instance() {
    return currentClock ? *currentClock : systemClock();
}

void Clock::setInstance(Clock* clock) {
    currentClock = clock;
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

std::shared_ptr<ClockTimer> SystemClock::startTimer(std::chrono::milliseconds delay,
                                                    std::function<void()> callback) {
    return std::make_shared<QtClockTimer>(delay, std::move(callback));
}

struct ManualClock::Entry : ClockTimer {
    QDateTime due;
    std::function<void()> callback;
    bool active = true;
    void cancel() override { active = false; }
    bool isActive() const override { return active; }
};

ManualClock::ManualClock(QDateTime start) : now_(std::move(start)) {}

QDateTime ManualClock::now() const {
    return now_;
}

std::shared_ptr<ClockTimer> ManualClock::startTimer(std::chrono::milliseconds delay,
                                                    std::function<void()> callback) {
    auto entry = std::make_shared<Entry>();
    entry->due = now_.addMSecs(delay.count());
    entry->callback = std::move(callback);
    timers_.push_back(entry);
    return entry;
}

void ManualClock::advance(std::chrono::milliseconds step) {
    const QDateTime target = now_.addMSecs(step.count());
    // The search starts afresh after each callback, which may start or cancel timers. In a step of
    // 10 s, a timer due at 3 s that starts another for 4 s later sees that one fire as well, at 7
    // s.
    for (;;) {
        std::erase_if(timers_, [](const auto& entry) { return !entry->active; });
        // Among equal due times min_element returns the first, so such timers fire in the order
        // they were started.
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const auto& a, const auto& b) { return a->due < b->due; });
        if (next == timers_.end() || (*next)->due > target) {
            break;
        }
        // The copy keeps the entry alive once it leaves the list. It must leave before the
        // callback runs, as a callback that starts a timer may invalidate the iterator.
        auto entry = *next;
        timers_.erase(next);
        // setNow() may already have moved past the due time, and a late timer must not turn the
        // clock back.
        now_ = std::max(now_, entry->due);
        entry->active = false;
        entry->callback();
    }
    now_ = target;
}

void ManualClock::setNow(const QDateTime& now) {
    now_ = now;
}

int ManualClock::pendingTimers() const {
    return static_cast<int>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& e) { return e->active; }));
}

ScopedManualClock::ScopedManualClock(QDateTime start) : clock_(std::move(start)) {
    Clock::setInstance(&clock_);
}

ScopedManualClock::~ScopedManualClock() {
    Clock::setInstance(nullptr);
}

void pinLocalTimeZone() {
    if (std::getenv("TZ") == nullptr) {
        // The leading colon names a zone file; a missing file leaves UTC, as an unset TZ does.
        ::setenv("TZ", ":/etc/localtime", 1);
        ::tzset();
    }
}
