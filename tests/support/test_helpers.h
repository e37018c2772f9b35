#pragma once

#include "core/clock.h"
#include "core/http_client.h"
#include "screen_rest.h"
#include "test_backend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <exception>
#include <functional>
#include <memory>

// Runs a task to completion in a nested event loop (tests only) and returns its value or rethrows what it
// threw. QCoro::waitFor is not used: it never returns when the task throws.
template <typename T>
T await(QCoro::Task<T>&& task) {
    QEventLoop loop;
    bool done = false;
    std::optional<T> result;
    std::exception_ptr error;
    auto runner = [&](QCoro::Task<T> running) -> QCoro::Task<> {
        try {
            result.emplace(co_await running);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto waiting = runner(std::move(task));
    if (!done) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*result);
}

inline void await(QCoro::Task<>&& task) {
    auto wrapped = [](QCoro::Task<> running) -> QCoro::Task<bool> {
        co_await running;
        co_return true;
    };
    await(wrapped(std::move(task)));
}

// Runs a task and returns the HttpError it throws; fails the test when it succeeds or throws something else.
template <typename T>
HttpError awaitHttpError(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const HttpError& error) {
        return error;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "expected an HttpError, got: " << error.what();
        throw;
    }
    ADD_FAILURE() << "expected an HttpError, the call succeeded";
    throw std::runtime_error("no error");
}

// Processes events until the predicate holds or the time runs out.
// Under the sanitizers, or on a loaded machine, everything runs several times slower: waits for something
// that must happen stretch by DOVREL_TEST_WAIT_SCALE (a whole number, 1 when unset). Waits that check that
// something does not happen are not stretched.
inline int testWaitScale() {
    static const int scale = qMax(1, qEnvironmentVariableIntValue("DOVREL_TEST_WAIT_SCALE"));
    return scale;
}

inline bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000) {
    QDeadlineTimer deadline(qint64(timeoutMs) * testWaitScale());
    while (!predicate()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A test backend on loopback with a shared HTTP client pointed at it; the client has no interceptors unless a
// test installs them. Its requests are the ones a screen at rest has seen answered (screen_rest.h).
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.listen());
        client = std::make_unique<HttpClient>(backend.baseUrl());
        HttpClient::setInstance(client.get());
        watchRequestsOf(client.get());
    }
    void TearDown() override {
        watchRequestsOf(nullptr);
        HttpClient::setInstance(nullptr);
        client.reset();
    }

    TestBackend backend;
    std::unique_ptr<HttpClient> client;
};
