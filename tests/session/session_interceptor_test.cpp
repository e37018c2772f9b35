/*
 * Sends requests through an HttpClient that carries a SessionInterceptor and checks three things
 * against a scripted loopback backend: which headers leave, what an answer does to the stored
 * token, and what ends up in the log. A test puts a token into the shared store, the interceptor
 * picks it up for the next request, and a 410 empties the store again. A callback counts the
 * requests that got no answer. The later tests add a second backend, to check that the token stays
 * with the client's own origin.
 */
#include "session/session_interceptor.h"
#include "core/app_version.h"
#include "log_capture.h"
#include "session/session_token_store.h"
#include "test_helpers.h"

#include <QJsonObject>

namespace {

class SessionInterceptorTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Test and interceptor work on the same store, so a token set here shows up on the next
        // request, and a token the interceptor drops is gone for the test as well.
        client->addInterceptor(std::make_shared<SessionInterceptor>(store, [this] { ++noAnswers; }));
    }

    MemorySessionTokenStore store;
    // Raised by the interceptor's callback. An error status such as 410 leaves it alone, because
    // the server did answer.
    int noAnswers = 0;
};

}  // namespace

TEST_F(SessionInterceptorTest, AddsTheTokenAndTheAppHeaders) {
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(200, QJsonObject{}));
    store.set(QStringLiteral("tok-1"));
    await(client->get(QStringLiteral("/api/user/")));
    // Clearing the store between two requests on the same client shows that the token is looked up
    // per request and not kept from the first one. Without a token the header has to be absent,
    // not empty.
    store.set(std::nullopt);
    await(client->get(QStringLiteral("/api/user/")));

    const auto requests = backend.requests();
    // Stops the test here if a request is missing, since the indexing below would run past the end
    // of the list.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].header("X-Session-Token"), "tok-1");
    EXPECT_FALSE(requests[1].hasHeader("X-Session-Token"));
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("X-App-Version"), runningAppVersion().toString().toUtf8());
        EXPECT_EQ(request.header("X-App-Platform"), "native");
        EXPECT_EQ(request.header("X-App-OS"), "macos");
    }
}

TEST_F(SessionInterceptorTest, A410RemovesTheTokenAndStillReachesTheCaller) {
    store.set(QStringLiteral("tok-gone"));
    // The one-time reply is used up by the first GET and the permanent one answers after that, so
    // the same path gives 410 and then 200.
    backend.onOnce(QStringLiteral("GET"), QStringLiteral("/api/folio/"),
                   ScriptedReply::json(410, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Gone")}}));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/folio/"), ScriptedReply::json(200, QJsonObject{}));

    // The interceptor acts on the 410 but must not swallow it: the caller still gets the error
    // with its status.
    const HttpError error = awaitHttpError(client->get(QStringLiteral("/api/folio/")));
    EXPECT_EQ(error.statusCode(), 410);
    EXPECT_EQ(store.token(), std::nullopt);

    await(client->get(QStringLiteral("/api/folio/")));
    EXPECT_FALSE(backend.requests().last().hasHeader("X-Session-Token"));
    EXPECT_EQ(noAnswers, 0);
}

TEST_F(SessionInterceptorTest, OtherRefusalsKeepTheToken) {
    store.set(QStringLiteral("tok-kept"));
    // The reply queued in a round is consumed in that round, so the statuses cannot mix. A 401 is
    // among them: being refused is no reason to forget the token, unlike the 410 above.
    for (int status : {400, 401, 403, 500}) {
        backend.onOnce(QStringLiteral("GET"), QStringLiteral("/api/x/"),
                       ScriptedReply::json(status, QJsonObject{}));
        EXPECT_EQ(awaitHttpError(client->get(QStringLiteral("/api/x/"))).statusCode(), status);
        EXPECT_EQ(store.token(), QStringLiteral("tok-kept")) << status;
    }
}

TEST_F(SessionInterceptorTest, OnlyAMissingAnswerCountsAsNetworkError) {
    // Nothing is expected to listen on port 1, so the connection fails and the error carries no
    // response.
    auto unreachable = std::make_unique<HttpClient>(QUrl(QStringLiteral("http://127.0.0.1:1")));
    unreachable->addInterceptor(std::make_shared<SessionInterceptor>(store, [this] { ++noAnswers; }));
    const HttpError refused = awaitHttpError(unreachable->get(QStringLiteral("/api/user/")));
    EXPECT_FALSE(refused.response.has_value());
    EXPECT_EQ(noAnswers, 1);

    auto token = std::make_shared<CancelToken>();
    HttpRequest request = makeRequest(QStringLiteral("GET"), QStringLiteral("/api/slow/"));
    request.cancelToken = token;
    // This reply never comes, which keeps the request open until it is cancelled.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/slow/"), ScriptedReply::never());
    auto task = client->fetch(request);
    // Cancelling before the request has reached the backend would test a request that was never
    // under way.
    backend.waitForRequests(1);
    token->cancel();
    EXPECT_EQ(awaitHttpError(std::move(task)).kind, HttpErrorKind::cancel);
    // The count is still 1 from the refused connection above; a cancel that counted would make it
    // 2.
    EXPECT_EQ(noAnswers, 1) << "a cancelled request is not a network failure";
}

TEST_F(SessionInterceptorTest, NeverLogsTheTokenNorAnswerBodies) {
    LogCapture log;
    store.set(QStringLiteral("tok-secret-header"));
    const QJsonObject pending{{QStringLiteral("meta"), QJsonObject{{QStringLiteral("session_token"),
                                                                    QStringLiteral("tok-secret-body")}}}};
    backend.on(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/request"),
               ScriptedReply::json(401, pending));
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/thing/"),
        ScriptedReply::json(400, QJsonObject{{QStringLiteral("detail"), QStringLiteral("bad thing")}}));
    awaitHttpError(client->post(QStringLiteral("/authentication/app/v1/auth/code/request"),
                                QJsonObject{{QStringLiteral("email"), QStringLiteral("a@b.c")}}));
    awaitHttpError(client->get(QStringLiteral("/api/thing/"),
                               {{QStringLiteral("search"), QStringLiteral("Jane Guestname")}}));

    // Both tokens begin with "tok-secret", so one search covers the request header and the answer
    // body.
    EXPECT_FALSE(log.contains(QStringLiteral("tok-secret")));
    EXPECT_FALSE(log.contains(QStringLiteral("Guestname"))) << "queries carry guests' search texts";
    // Paths and status must be in the log. Without these checks the negative ones would also pass
    // on an empty log.
    EXPECT_TRUE(log.contains(QStringLiteral("/authentication/app/v1/auth/code/request")));
    EXPECT_TRUE(log.contains(QStringLiteral("401")));
    EXPECT_TRUE(log.contains(QStringLiteral("/api/thing/")));
    EXPECT_FALSE(log.contains(QStringLiteral("bad thing"))) << "answer bodies may hold guests' data";
}

namespace {

// A second service on another loopback port: a redirect or an absolute address may point there.
class OtherOriginTest : public SessionInterceptorTest {
protected:
    void SetUp() override {
        SessionInterceptorTest::SetUp();
        ASSERT_TRUE(other.listen());
        other.on(QStringLiteral("GET"), QStringLiteral("/api/landing/"),
                 ScriptedReply::json(200, QJsonObject{}));
        // With a token in the store, its absence at the other backend means that it was held back.
        store.set(QStringLiteral("tok-origin-only"));
    }

    // The path needs its own leading slash, as it is simply appended to the base address.
    QByteArray otherAddress(const char* path) const { return other.baseUrl().toString().toUtf8() + path; }

    TestBackend other;
};

}  // namespace

TEST_F(OtherOriginTest, ARedirectToAnotherPortIsNotFollowedAndTheTokenStaysHome) {
    // Both backends are on loopback and differ in their port, so the port has to count as part of
    // the origin.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/moved/"),
               ScriptedReply::empty(302).withHeader("Location", otherAddress("/api/landing/")));
    const HttpError error = awaitHttpError(client->get(QStringLiteral("/api/moved/")));
    EXPECT_EQ(error.statusCode(), 302);
    EXPECT_TRUE(other.requests().isEmpty()) << "the redirect reached the other origin";
}

TEST_F(OtherOriginTest, ARedirectWithinTheOriginIsFollowedWithTheToken) {
    // A relative Location resolves against the address that was asked, so this redirect stays
    // within the origin.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/old/"),
               ScriptedReply::empty(302).withHeader("Location", "/api/new/"));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/new/"),
               ScriptedReply::json(200, QJsonObject{{QStringLiteral("ok"), true}}));
    const HttpResponse response = await(client->get(QStringLiteral("/api/old/")));
    EXPECT_EQ(response.statusCode, 200);
    ASSERT_EQ(backend.requests(QStringLiteral("GET"), QStringLiteral("/api/new/")).size(), 1);
    EXPECT_EQ(backend.requests(QStringLiteral("GET"), QStringLiteral("/api/new/"))
                  .first()
                  .header("X-Session-Token"),
              "tok-origin-only");
}

TEST_F(OtherOriginTest, AnAbsoluteAddressElsewhereGetsTheAppHeadersButNoToken) {
    // The same client sends this request, so the interceptor still runs and adds the app headers;
    // just the token is left out.
    await(client->get(QString::fromUtf8(otherAddress("/api/landing/"))));
    ASSERT_EQ(other.requests().size(), 1);
    const RecordedRequest received = other.requests().first();
    EXPECT_FALSE(received.hasHeader("X-Session-Token"));
    EXPECT_EQ(received.header("X-App-Platform"), "native");

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/here/"), ScriptedReply::json(200, QJsonObject{}));
    // An absolute address within the client's own origin does get the token: the target decides,
    // not the way the address is written.
    await(client->get(backend.baseUrl().toString() + QStringLiteral("/api/here/")));
    EXPECT_EQ(backend.requests().last().header("X-Session-Token"), "tok-origin-only");
}
