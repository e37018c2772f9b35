#pragma once

#include "test_backend.h"

#include <QJsonValue>
#include <QList>

#include <functional>

// The demo property served on loopback: what `dovrel-demo-backend` serves, in the process that creates it, so
// tests can drive the whole client against it and read what it received (`requests()`).
//
// Like the test backend it can hold an answer back: the next request that matches a hold is answered only
// when `releaseHeld()` is called, so a test can act while that load is still running. The demo's answers keep
// their state in the process (a guest created stays created), for as long as the process runs.
class DemoBackend : public TestBackend {
public:
    using RequestMatch = std::function<bool(const RecordedRequest& request)>;

    explicit DemoBackend(QObject* parent = nullptr);

    // Holds back the answer to the next request with this method and path (the query is ignored).
    void holdNext(const QString& method, const QString& path);
    // Holds back the answer to the next request the predicate accepts.
    void holdNext(RequestMatch matches);
    // Holds not yet used by a request.
    int pendingHolds() const { return static_cast<int>(holds_.size()); }

    // Changes the JSON of the demo's answer to the next request with this method and path before it is sent:
    // for data the demo property never serves (a link from a gateway, an odd value) in an otherwise real
    // answer.
    using JsonEdit = std::function<void(QJsonValue& body)>;
    void editNext(const QString& method, const QString& path, JsonEdit edit);
    // Changes the JSON of the answer to the next request the predicate accepts.
    void editNext(RequestMatch matches, JsonEdit edit);

    // Answers the next request the predicate accepts with this reply in place of the demo's (a refusal, a
    // failure); the demo's records stay as they were.
    void replyNext(RequestMatch matches, ScriptedReply reply);

    // Carries out the next request the predicate accepts and then closes its connection without answering,
    // as a link that loses the answer after the service did the work.
    void dropAnswerNext(RequestMatch matches);
    // Does so for every n-th write (any method but GET), counted from now; 0 stops it.
    void setDropEveryNthWrite(int n);

private:
    struct Edit {
        RequestMatch matches;
        JsonEdit edit;
    };
    std::optional<ScriptedReply> answer(const RecordedRequest& request);

    struct Replacement {
        RequestMatch matches;
        ScriptedReply reply;
    };

    QList<RequestMatch> holds_;
    QList<RequestMatch> drops_;
    int dropEvery_ = 0;
    int writesSinceDrop_ = 0;
    QList<Edit> edits_;
    QList<Replacement> replacements_;
};
