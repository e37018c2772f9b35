#pragma once

#include "test_helpers.h"

#include <QJsonValue>

#include <functional>

// One operation and the one request it must send. A body left undefined means the request carries no body.
struct RequestCase {
    const char* name;
    std::function<void()> call;
    QString method;
    QString path;
    QueryParams query;
    QJsonValue body;
    ScriptedReply reply;
};

// Runs each operation against the backend, answering its one request with the case's reply, and checks that
// exactly that request went out.
inline void expectRequests(TestBackend& backend, const QList<RequestCase>& cases) {
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        backend.onOnce(c.method, c.path, c.reply);
        try {
            c.call();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "failed: " << error.what();
        }
        ASSERT_EQ(backend.requests().size(), 1);
        const RecordedRequest sent = backend.requests().first();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.query, c.query);
        if (c.body.isUndefined()) {
            EXPECT_TRUE(sent.body.isEmpty()) << sent.body.toStdString();
        } else {
            EXPECT_EQ(sent.json(), c.body) << sent.body.toStdString();
        }
    }
}

class RequestCaseTest : public BackendTest {
protected:
    void expectRequests(const QList<RequestCase>& cases) { ::expectRequests(backend, cases); }
};
