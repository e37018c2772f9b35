/*
 * Drives the staff gate through a real client and a scripted backend: a 428 refusal with a known
 * code opens a prompt, and the answer decides whether the held request is resent or its error
 * returned. The fake prompts stay open until a test answers them, so requests can be made to
 * overlap. The tests count prompts, requests and reloads to show that nothing is asked or sent too
 * often. The last test covers the time the server last answered successfully.
 */
#include "core/request_dedup.h"
#include "features/staff/staff_interceptor.h"
#include "features/staff/staff_prompt.h"
#include "features/staff/staff_services.h"
#include "test_helpers.h"

#include <QJsonObject>

namespace {

QJsonObject refusal(const QString& code) {
    return {{"code", code}, {"detail", QString("Refused: " + code)}};
}

// Answers prompts when the test says so and counts what was opened.
class FakePrompts : public StaffPromptProvider {
public:
    bool canPrompt() const override { return onScreen; }
    QCoro::Task<bool> promptStaffSignIn() override { return open(signInOpened); }
    QCoro::Task<bool> promptStaffPin() override { return open(pinOpened); }
    bool hasOpenShiftPrompt() const override { return withShiftPrompt; }
    QCoro::Task<bool> promptOpenShift() override { return open(shiftOpened); }

    // Takes the list out before completing anything, because a completion can resume code that
    // opens another prompt and appends to the list during the loop. Such a prompt stays pending
    // for the next call.
    void answer(bool result) {
        auto pending = std::move(answers);
        answers.clear();
        for (auto& completion : pending) {
            completion.complete(result);
        }
    }

    bool onScreen = true;
    bool withShiftPrompt = false;
    int signInOpened = 0;
    int pinOpened = 0;
    int shiftOpened = 0;
    // One entry for each prompt still open; tests wait for it to fill before answering.
    std::vector<Completer<bool>> answers;

private:
    // Counts the opening, then suspends until answer() completes the stored copy. This relies on
    // copies of a Completer sharing one state, since the coroutine awaits its own local one. The
    // counter reference stays valid across the suspension because it refers to a member of the
    // fake.
    QCoro::Task<bool> open(int& counter) {
        ++counter;
        Completer<bool> completion;
        answers.push_back(completion);
        co_return co_await completion;
    }
};

class StaffGateTest : public BackendTest {
protected:
    // The base set-up runs first because the interceptors are installed on its client. The gate is
    // installed after request deduplication, so these tests run with both in place.
    void SetUp() override {
        BackendTest::SetUp();
        installDedupInterceptor(*client);
        gate = installStaffInterceptor(*client, [this] { ++reloads; });
        StaffPromptProvider::setCurrent(&prompts);
    }
    // Unregisters the fake while it still exists; the provider holds only a pointer to this
    // fixture's member.
    void TearDown() override {
        StaffPromptProvider::setCurrent(nullptr);
        BackendTest::TearDown();
    }

    FakePrompts prompts;
    std::shared_ptr<StaffGateInterceptor> gate;
    int reloads = 0;
};

TEST_F(StaffGateTest, OnePromptForRequestsRefusedMeanwhileThenEachIsResentOnce) {
    // The one-time refusal answers the first attempt, and the lasting 200 reply below answers the
    // resend.
    backend.onOnce("POST", "/api/folio/1/check-in/",
                   ScriptedReply::json(428, refusal("STAFF_SIGN_IN_REQUIRED")));
    backend.onOnce("POST", "/api/folio/2/check-in/",
                   ScriptedReply::json(428, refusal("STAFF_SIGN_IN_REQUIRED")));
    backend.on("POST", "/api/folio/1/check-in/", ScriptedReply::json(200, QJsonObject{{"ok", 1}}));
    backend.on("POST", "/api/folio/2/check-in/", ScriptedReply::json(200, QJsonObject{{"ok", 2}}));
    auto first = client->post("/api/folio/1/check-in/", QJsonObject{});
    auto second = client->post("/api/folio/2/check-in/", QJsonObject{});
    ASSERT_TRUE(waitUntil([&] { return prompts.answers.size() == 1 && backend.requests().size() == 2; }));
    // Both refusals must be in before the prompt is answered, or the second could miss the shared
    // prompt and the count of one would prove nothing.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(prompts.signInOpened, 1);
    prompts.answer(true);

    EXPECT_EQ(await(std::move(first)).data.toObject().value("ok").toInt(), 1);
    EXPECT_EQ(await(std::move(second)).data.toObject().value("ok").toInt(), 2);
    EXPECT_EQ(backend.count("POST", "/api/folio/1/check-in/"), 2);
    EXPECT_EQ(backend.count("POST", "/api/folio/2/check-in/"), 2);
    // One prompt still gives two reloads, one for each request that was held and resent.
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(gate->promptInFlight());
}

// The two refusals carry different codes, yet share whichever prompt opens first. A cancel must
// not hand one caller the other's error, so path and code are checked separately.
TEST_F(StaffGateTest, CancelledPromptGivesEachCallerItsOwnFirstError) {
    backend.on("POST", "/api/a/", ScriptedReply::json(428, refusal("STAFF_SIGN_IN_REQUIRED")));
    backend.on("PUT", "/api/b/", ScriptedReply::json(428, refusal("PIN_REQUIRED")));
    auto first = client->post("/api/a/", QJsonObject{});
    auto second = client->put("/api/b/", QJsonObject{});
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() == 2 && !prompts.answers.empty(); }));
    ASSERT_TRUE(requestsAnswered(backend));
    prompts.answer(false);
    const HttpError a = awaitHttpError(std::move(first));
    const HttpError b = awaitHttpError(std::move(second));
    EXPECT_EQ(a.request.path, "/api/a/");
    EXPECT_EQ(b.request.path, "/api/b/");
    EXPECT_EQ(b.response->data.toObject().value("code").toString(), "PIN_REQUIRED");
    // The sum is tested because either refusal may arrive first and choose the prompt.
    EXPECT_EQ(prompts.signInOpened + prompts.pinOpened, 1);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(backend.requests().size(), 2);
}

// The backend refuses each attempt, so without the retried mark on the resent request, prompting
// and resending could go on for as long as the user confirms. The body must also survive the
// resend.
TEST_F(StaffGateTest, ResentRequestRefusedAgainReachesTheCallerWithoutANewPrompt) {
    backend.on("POST", "/api/pay/", ScriptedReply::json(428, refusal("PIN_REQUIRED")));
    auto pending = client->post("/api/pay/", QJsonObject{{"amount", "10.00"}});
    ASSERT_TRUE(waitUntil([&] { return !prompts.answers.empty(); }));
    prompts.answer(true);
    const HttpError error = awaitHttpError(std::move(pending));
    EXPECT_EQ(error.statusCode(), 428);
    EXPECT_TRUE(error.request.extra.value(StaffGateInterceptor::retriedExtra).toBool());
    EXPECT_EQ(prompts.pinOpened, 1);
    EXPECT_EQ(backend.count("POST", "/api/pay/"), 2);
    EXPECT_EQ(backend.requests().last().json().toObject().value("amount").toString(), "10.00");
    EXPECT_EQ(reloads, 0);  // a PIN confirmation reloads nothing
}

TEST_F(StaffGateTest, OtherRefusalsPassThroughUntouched) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        bool onScreen;
    };
    // Each case misses one condition for prompting: a known code, a JSON body, status 428, a
    // screen to prompt on, or a registered shift prompt.
    const std::vector<Case> cases{
        {"other code", ScriptedReply::json(428, refusal("SOMETHING_ELSE")), true},
        {"text body", ScriptedReply::text(428, "STAFF_SIGN_IN_REQUIRED"), true},
        {"other status", ScriptedReply::json(403, refusal("STAFF_SIGN_IN_REQUIRED")), true},
        {"nothing on screen", ScriptedReply::json(428, refusal("STAFF_SIGN_IN_REQUIRED")), false},
        {"shift without its prompt", ScriptedReply::json(428, refusal("SHIFT_REQUIRED")), true},
    };
    for (const Case& c : cases) {
        backend.clearRequests();
        backend.on("POST", "/api/x/", c.reply);
        prompts.onScreen = c.onScreen;
        const HttpError error = awaitHttpError(client->post("/api/x/", QJsonObject{}));
        EXPECT_EQ(error.statusCode(), c.reply.status) << c.name;
        // A single request shows that the refusal went straight to the caller without a resend.
        EXPECT_EQ(backend.requests().size(), 1) << c.name;
    }
    EXPECT_EQ(prompts.signInOpened + prompts.pinOpened + prompts.shiftOpened, 0);
}

TEST_F(StaffGateTest, ShiftRefusalUsesTheRegisteredShiftPromptAndReloads) {
    prompts.withShiftPrompt = true;
    backend.onOnce("POST", "/api/cash/", ScriptedReply::json(428, refusal("SHIFT_REQUIRED")));
    backend.on("POST", "/api/cash/", ScriptedReply::json(201, QJsonObject{}));
    auto pending = client->post("/api/cash/", QJsonObject{});
    ASSERT_TRUE(waitUntil([&] { return !prompts.answers.empty(); }));
    prompts.answer(true);
    EXPECT_EQ(await(std::move(pending)).statusCode, 201);
    EXPECT_EQ(prompts.shiftOpened, 1);
    EXPECT_EQ(reloads, 1);
}

TEST_F(StaffGateTest, PromptsOwnRequestsDoNotWaitOnThePrompt) {
    backend.on("POST", "/api/a/", ScriptedReply::json(428, refusal("STAFF_SIGN_IN_REQUIRED")));
    backend.on("GET", "/api/staff/", ScriptedReply::json(428, refusal("STAFF_SIGN_IN_REQUIRED")));
    auto screenRequest = client->post("/api/a/", QJsonObject{});
    ASSERT_TRUE(waitUntil([&] { return !prompts.answers.empty(); }));
    // The open sign-in dialog loads its roster; the refusal must come back to the dialog, not wait for it.
    const HttpError error = awaitHttpError(StaffService::roster(StaffRequestOrigin::staffPrompt));
    EXPECT_EQ(error.statusCode(), 428);
    // Cancelling releases the held screen request, so it finishes with its error before the
    // fixture is torn down.
    prompts.answer(false);
    awaitHttpError(std::move(screenRequest));
}

TEST_F(StaffGateTest, LastSeenMovesAtMostOnceEveryTwentySeconds) {
    ScopedManualClock clock(QDateTime(QDate(2025, 5, 1), QTime(10, 0)));
    // The instance is shared by the whole process, so a time left by an earlier test would spoil
    // the empty check below.
    LastSeenByServer::instance().reset();
    int changes = 0;
    // Ends the connection when the test returns. It is declared after the counter and so destroyed
    // before it, which keeps the lambda from touching a dead variable.
    QObject context;
    QObject::connect(&LastSeenByServer::instance(), &LastSeenByServer::changed, &context, [&] { ++changes; });
    backend.on("GET", "/api/ping/", ScriptedReply::json(200, QJsonObject{}));
    backend.on("GET", "/api/fail/", ScriptedReply::json(428, refusal("OTHER")));

    awaitHttpError(client->get("/api/fail/"));
    // A refused request does not count as being seen.
    EXPECT_FALSE(LastSeenByServer::instance().value().has_value());
    await(client->get("/api/ping/"));
    EXPECT_EQ(LastSeenByServer::instance().value(), QDateTime(QDate(2025, 5, 1), QTime(10, 0)));
    // The limit is exclusive: at exactly 20 s the stored 10:00:00 stays, and one millisecond later
    // it moves to 10:00:20.001.
    clock->advance(std::chrono::seconds(20));
    await(client->get("/api/ping/"));
    EXPECT_EQ(changes, 1);
    clock->advance(std::chrono::milliseconds(1));
    await(client->get("/api/ping/"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(LastSeenByServer::instance().value(), QDateTime(QDate(2025, 5, 1), QTime(10, 0, 20, 1)));
}

}  // namespace
