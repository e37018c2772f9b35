#pragma once

#include "core/http_client.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "shared/models/rooms_models.h"
#include "test_backend.h"

#include <QList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>

// The benchmark's property on a loopback backend that answers from a thread of its own, so that a timing
// counts the client's work alone: the signed-in session (the tests' configuration with the property's rooms)
// and the answers a timing scripts before the client asks.
class BenchmarkBackend {
public:
    explicit BenchmarkBackend(const QList<Room>& rooms);
    ~BenchmarkBackend();

    QUrl baseUrl() const { return url_; }
    void script(const std::function<void(TestBackend&)>& scripting);

private:
    QThread thread_;
    QObject* context_ = nullptr;
    TestBackend* backend_ = nullptr;
    QUrl url_;
};

// A client signed in to that backend, in English, with preferences in a folder of its own; the shared HTTP
// client while it lives.
class BenchmarkSession {
public:
    explicit BenchmarkSession(const BenchmarkBackend& backend);
    ~BenchmarkSession();

    // Whether the session loaded with the given number of rooms.
    bool loaded(qsizetype rooms) const;

private:
    QTemporaryDir home_;
    HttpClient client_;
    MemorySessionTokenStore store_;
    std::unique_ptr<UserConfigInheritedWidget> session_;
    bool loaded_ = false;
};
