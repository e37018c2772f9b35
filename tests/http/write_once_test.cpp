#include "shared/backend_error.h"
#include "test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using WriteOnceTest = BackendTest;

struct WriteBody {
    const char* name;
    std::optional<QJsonValue> value;
};

// No body, a record, and one large enough that the connection breaks while it is still being sent.
QList<WriteBody> writeBodies() {
    return {{"without a body", std::nullopt},
            {"with a record", QJsonObject{{"item", 4}, {"quantity", 1}}},
            {"with a large body", QJsonObject{{"note", QString(2 * 1024 * 1024, QLatin1Char('n'))}}}};
}

const QStringList kWriteMethods{"POST", "PUT", "PATCH", "DELETE"};

// A link that forwards the request and then loses the connection, after the whole request or half-way
// through it: the toolkit's channel would send such a request again on a new connection, up to three times.
// A write arrives once, and its caller learns that it may have been carried out.
TEST_F(WriteOnceTest, AWriteWhoseConnectionIsLostArrivesOnceAndIsAnUnknownOutcome) {
    const QString path = QStringLiteral("/api/folio/800/reservation/100/addons/");
    const struct {
        const char* name;
        ScriptedReply reply;
    } links[] = {{"dropped after the request", ScriptedReply::dropped()},
                 {"cut half-way through the request", ScriptedReply::cutMidRequest()}};
    for (const auto& link : links) {
        for (const QString& method : kWriteMethods) {
            for (const WriteBody& body : writeBodies()) {
                SCOPED_TRACE(QStringLiteral("%1 %2, %3").arg(method, body.name, link.name).toStdString());
                backend.clearRequests();
                backend.on(method, path, link.reply);
                // A client of its own: the toolkit's budget of re-sends belongs to its pool of connections.
                HttpClient fresh(backend.baseUrl());
                const HttpError error = awaitHttpError(fresh.fetch(makeRequest(method, path, body.value)));
                EXPECT_EQ(backend.count(method, path), 1) << "copies of the write that reached the backend";
                EXPECT_TRUE(error.outcomeUnknown);
                EXPECT_TRUE(isUnknownWriteOutcome(std::make_exception_ptr(error)));
                EXPECT_FALSE(error.response.has_value());
                EXPECT_EQ(backendFormError(error), connectionErrorText())
                    << httpErrorKindName(error.kind).toStdString();
            }
        }
    }
}

// A read is still sent again by the toolkit when its connection drops, and a failed read is never an
// unknown outcome.
TEST_F(WriteOnceTest, AReadWhoseConnectionIsLostIsStillRetried) {
    backend.on("GET", "/api/folio/", ScriptedReply::dropped());
    const HttpError error = awaitHttpError(client->get("/api/folio/"));
    EXPECT_GT(backend.count("GET", "/api/folio/"), 1);
    EXPECT_FALSE(error.outcomeUnknown);
    EXPECT_EQ(backendFormError(error), connectionErrorText());
}

// Sent once and answered, a write carries its whole body; one without a body says that it has none.
TEST_F(WriteOnceTest, AWriteCarriesItsWholeBodyAndOneWithoutABodyAnnouncesAnEmptyOne) {
    const QString path = QStringLiteral("/api/expense/");
    for (const QString& method : kWriteMethods) {
        for (const WriteBody& body : writeBodies()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(method, body.name).toStdString());
            backend.clearRequests();
            backend.on(method, path, ScriptedReply::json(201, QJsonObject{{"id", 26}}));
            const HttpResponse answer = await(client->fetch(makeRequest(method, path, body.value)));
            EXPECT_EQ(answer.object().value("id").toInt(), 26);
            ASSERT_EQ(backend.count(method, path), 1);
            const RecordedRequest sent = backend.requests().first();
            if (body.value) {
                EXPECT_EQ(sent.json(), *body.value);
                EXPECT_EQ(sent.header("Content-Length").toLongLong(), sent.body.size());
                EXPECT_TRUE(sent.header("Content-Type").startsWith("application/json"));
            } else {
                EXPECT_EQ(sent.header("Content-Length"), "0");
                EXPECT_TRUE(sent.body.isEmpty());
                EXPECT_FALSE(sent.hasHeader("Content-Type"));
            }
        }
    }
}

// The backend's refusal and a request that never left are known outcomes: the form may be sent again.
TEST_F(WriteOnceTest, ARefusalAndARequestThatNeverLeftAreKnownOutcomes) {
    backend.on("POST", "/api/expense/", ScriptedReply::json(400, QJsonObject{{"detail", "Closed day"}}));
    const HttpError refused = awaitHttpError(client->post("/api/expense/", QJsonObject{{"amount", "5.00"}}));
    EXPECT_EQ(refused.statusCode(), 400);
    EXPECT_FALSE(refused.outcomeUnknown);
    EXPECT_EQ(backendFormError(refused), QStringLiteral("Closed day"));

    HttpClient offline(QUrl("http://127.0.0.1:1"));
    for (const WriteBody& body : writeBodies()) {
        SCOPED_TRACE(body.name);
        const HttpError neverLeft = awaitHttpError(offline.post("/api/expense/", body.value));
        EXPECT_EQ(neverLeft.kind, HttpErrorKind::connectionError);
        EXPECT_FALSE(neverLeft.outcomeUnknown);
        EXPECT_FALSE(isUnknownWriteOutcome(std::make_exception_ptr(neverLeft)));
    }
}

// A write whose answer does not come in time may have been carried out all the same.
TEST_F(WriteOnceTest, AWriteWhoseAnswerTimesOutIsAnUnknownOutcome) {
    ScopedManualClock clock;
    const QString path = QStringLiteral("/api/folio/800/reservation/100/checkin/");
    backend.on("POST", path, ScriptedReply::never());
    for (const WriteBody& body : writeBodies()) {
        SCOPED_TRACE(body.name);
        backend.clearRequests();
        auto pending = client->post(path, body.value);
        ASSERT_TRUE(backend.waitForRequests(1)) << "the write did not arrive";
        clock->advance(std::chrono::seconds(31));
        const HttpError error = awaitHttpError(std::move(pending));
        // A write without a body shows no sign of going out; one with a body may still be at its last bytes.
        if (body.value) {
            EXPECT_TRUE(error.kind == HttpErrorKind::receiveTimeout ||
                        error.kind == HttpErrorKind::sendTimeout)
                << httpErrorKindName(error.kind).toStdString();
        } else {
            EXPECT_EQ(error.kind, HttpErrorKind::receiveTimeout);
        }
        EXPECT_TRUE(error.outcomeUnknown);
        EXPECT_EQ(backend.count("POST", path), 1);
        EXPECT_EQ(backendFormError(error), connectionErrorText());
    }
}

}  // namespace
