/*
 * Checks that identical GETs running at the same time share one request, and when that sharing
 * ends. The first caller, the leader, goes to the backend and has an entry in a table of running
 * requests; later identical callers, the followers, wait on that entry. Held-back replies keep a
 * leader in flight while a test starts followers or writes, so each test waits for requests to
 * arrive before it releases them. The backend's request count shows whether calls were shared, and
 * inFlightCount() shows what the table still holds.
 */
#include "core/request_dedup.h"
#include "core/completer.h"
#include "test_helpers.h"

#include <QJsonObject>

namespace {

const QJsonObject answerBody{{QStringLiteral("name"), QStringLiteral("Sea View")}};

// Holds requests to one path inside the chain, as a staff prompt would, until the test lets them go.
class GateInterceptor : public Interceptor {
public:
    explicit GateInterceptor(QString path) : path_(std::move(path)) {}
    QCoro::Task<InterceptorStep> onRequest(HttpRequest& request) override {
        if (request.path == path_) {
            // Only the chosen path waits here; other requests go straight on to the next step.
            co_await gate;
        }
        co_return InterceptorStep::next();
    }
    // Public, so that the test itself can complete it and let the held request continue.
    Completer<bool> gate;

private:
    QString path_;
};

class RequestDedupTest : public BackendTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: the line after it needs the client to exist.
        BackendTest::SetUp();
        dedup = installDedupInterceptor(*client);
    }
    std::shared_ptr<RequestDedupInterceptor> dedup;
};

TEST_F(RequestDedupTest, OverlappingIdenticalGetsShareOneRequest) {
    // Held back so that the first GET is still running when the second starts. An immediate answer
    // could settle the entry too early.
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, answerBody).heldBack());
    auto first = client->get("/api/rooms/", {{"a", "1"}});
    auto second = client->get("/api/rooms/", {{"a", "1"}});
    ASSERT_TRUE(backend.waitForRequests(1));
    ASSERT_TRUE(requestsAnswered(backend));  // a second request, if one wrongly went out, is out now
    backend.releaseHeld();

    const HttpResponse leader = await(std::move(first));
    const HttpResponse follower = await(std::move(second));
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 1);
    EXPECT_EQ(leader.statusCode, 200);
    EXPECT_EQ(follower.statusCode, 200);
    EXPECT_EQ(follower.data.toObject(), answerBody);
    EXPECT_EQ(follower.headers, leader.headers);
    // Only the leader's request carries the key. The follower's response names the follower's own
    // request, which was never marked.
    EXPECT_TRUE(leader.request.extra.contains(RequestDedupInterceptor::dedupKeyExtra));
    EXPECT_FALSE(follower.request.extra.contains(RequestDedupInterceptor::dedupKeyExtra));
    EXPECT_EQ(dedup->inFlightCount(), 0);
}

TEST_F(RequestDedupTest, DifferentQueriesOrOrderAreNotShared) {
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, answerBody).heldBack());
    auto a = client->get("/api/rooms/", {{"a", "1"}, {"b", "2"}});
    // Same parameters as the first call in another order. The order is part of the key, so it goes
    // out separately.
    auto b = client->get("/api/rooms/", {{"b", "2"}, {"a", "1"}});
    auto c = client->get("/api/rooms/", {{"a", "3"}, {"b", "2"}});
    ASSERT_TRUE(backend.waitForRequests(3));
    backend.releaseHeld();
    await(std::move(a));
    await(std::move(b));
    await(std::move(c));
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 3);
}

TEST_F(RequestDedupTest, AnUndecodedGetDoesNotShareWithADecodedOne) {
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, answerBody).heldBack());
    // Sharing across the two kinds would give one caller the wrong form: null data where an object
    // is expected, or the reverse.
    auto raw = client->getUndecoded("/api/rooms/");
    auto decoded = client->get("/api/rooms/");
    ASSERT_TRUE(backend.waitForRequests(2));
    backend.releaseHeld();
    EXPECT_TRUE(await(std::move(raw)).data.isNull());
    EXPECT_EQ(await(std::move(decoded)).data.toObject(), answerBody);
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 2);
}

TEST_F(RequestDedupTest, NothingIsCachedAfterTheAnswer) {
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, answerBody));
    await(client->get("/api/rooms/"));
    await(client->get("/api/rooms/"));
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 2);
}

TEST_F(RequestDedupTest, SuccessfulWriteEmptiesTheTable) {
    // The one-time reply serves the first GET and is held; the standing reply below serves the GET
    // after the write.
    backend.onOnce("GET", "/api/rooms/", ScriptedReply::json(200, answerBody).heldBack());
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, answerBody));
    backend.on("POST", "/api/rooms/", ScriptedReply::json(201, QJsonObject{}));
    auto running = client->get("/api/rooms/");
    ASSERT_TRUE(backend.waitForRequests(1));
    await(client->post("/api/rooms/", QJsonObject{{"name", "101"}}));
    // The first GET is still running, yet its entry is gone. A read that starts now must not join
    // one that began before the write.
    EXPECT_EQ(dedup->inFlightCount(), 0);
    await(client->get("/api/rooms/"));
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 2);
    backend.releaseHeld();
    // Losing its entry does not stop the earlier request; its caller still gets the answer.
    await(std::move(running));
}

TEST_F(RequestDedupTest, FailedWriteKeepsTheTable) {
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, answerBody).heldBack());
    backend.on("POST", "/api/rooms/", ScriptedReply::json(400, QJsonObject{{"detail", "No."}}));
    auto running = client->get("/api/rooms/");
    ASSERT_TRUE(backend.waitForRequests(1));
    const HttpError error = awaitHttpError(client->post("/api/rooms/", QJsonObject{}));
    EXPECT_FALSE(error.request.extra.contains(RequestDedupInterceptor::dedupKeyExtra));
    // The refused POST leaves the entry in place, so a later identical GET could still join the
    // running one.
    EXPECT_EQ(dedup->inFlightCount(), 1);
    backend.releaseHeld();
    await(std::move(running));
}

TEST_F(RequestDedupTest, FollowersReceiveTheLeadersFailure) {
    backend.on("GET", "/api/rooms/", ScriptedReply::json(500, QJsonObject{{"detail", "Boom"}}).heldBack());
    auto first = client->get("/api/rooms/");
    auto second = client->get("/api/rooms/");
    ASSERT_TRUE(backend.waitForRequests(1));
    backend.releaseHeld();
    EXPECT_EQ(awaitHttpError(std::move(first)).statusCode(), 500);
    const HttpError followerError = awaitHttpError(std::move(second));
    EXPECT_EQ(followerError.statusCode(), 500);
    EXPECT_EQ(followerError.kind, HttpErrorKind::badResponse);
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 1);
}

TEST_F(RequestDedupTest, FollowerOfAHungLeaderFailsWhenTheGuardExpires) {
    ScopedManualClock clock;
    auto gate = std::make_shared<GateInterceptor>(QStringLiteral("/api/slow/"));
    // Added after the dedup interceptor, so the leader is already in the table when the gate stops
    // it, and nothing has reached the backend.
    client->addInterceptor(gate);
    auto leader = client->get("/api/slow/");
    auto follower = client->get("/api/slow/");
    // 44 seconds leave the follower waiting; one more makes 45 and the guard expires.
    clock->advance(std::chrono::seconds(44));
    EXPECT_FALSE(follower.isReady());
    clock->advance(std::chrono::seconds(1));
    const HttpError error = awaitHttpError(std::move(follower));
    EXPECT_EQ(error.message, QStringLiteral("Dedup guard expired before the request settled."));
    EXPECT_EQ(error.kind, HttpErrorKind::unknown);
    EXPECT_EQ(dedup->inFlightCount(), 0);

    // The leader itself is neither cancelled nor failed by its guard.
    backend.on("GET", "/api/slow/", ScriptedReply::json(200, answerBody));
    gate->gate.complete(true);
    EXPECT_EQ(await(std::move(leader)).statusCode, 200);
}

TEST_F(RequestDedupTest, OlderLeaderSettlesTheNewerEntryAfterAWrite) {
    backend.onOnce("GET", "/api/rooms/", ScriptedReply::json(200, QJsonObject{{"n", 1}}).heldBack());
    // Answers the second GET, which never completes, so a value reaching the follower can only
    // come from the older request.
    backend.onOnce("GET", "/api/rooms/", ScriptedReply::never());
    backend.on("POST", "/api/x/", ScriptedReply::json(200, QJsonObject{}));
    auto older = client->get("/api/rooms/");
    ASSERT_TRUE(backend.waitForRequests(1));
    // Empties the table while the older GET runs, so the next GET becomes a second leader under
    // the same key.
    await(client->post("/api/x/", QJsonObject{}));
    auto newer = client->get("/api/rooms/");
    auto follower = client->get("/api/rooms/");
    // The older GET, the POST and the newer GET; the follower sends nothing.
    ASSERT_TRUE(backend.waitForRequests(3));
    backend.releaseHeld();
    EXPECT_EQ(await(std::move(older)).data.toObject().value("n").toInt(), 1);
    // The older answer settles whatever entry its key now has, so the follower of the newer leader
    // receives n = 1.
    EXPECT_EQ(await(std::move(follower)).data.toObject().value("n").toInt(), 1);
    // The newer leader waits for its own reply, not for the entry, and so is still pending.
    EXPECT_FALSE(newer.isReady());
}

}  // namespace
