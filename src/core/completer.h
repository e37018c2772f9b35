#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

// A one-shot promise that coroutines can co_await. Copies share one state; completing it resumes every
// waiting coroutine in the order it started waiting. Completing or failing twice is ignored.
template <typename T>
class Completer {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completer() : state_(std::make_shared<State>()) {}

    bool isCompleted() const { return state_->done; }

    void complete(T value) {
        if (state_->done) {
            return;
        }
        state_->value = std::move(value);
        finish();
    }

    void fail(std::exception_ptr error) {
        if (state_->done) {
            return;
        }
        state_->error = std::move(error);
        finish();
    }

    bool sameAs(const Completer& other) const { return state_ == other.state_; }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        T await_resume() const {
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            return *state->value;
        }
    };

    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    void finish() {
        auto state = state_;  // a resumed waiter may drop the last other copy
        state->done = true;
        auto waiters = std::move(state->waiters);
        state->waiters.clear();
        for (auto handle : waiters) {
            handle.resume();
        }
    }

    std::shared_ptr<State> state_;
};
