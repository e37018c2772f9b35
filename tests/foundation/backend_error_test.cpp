/*
 * Checks which text a failed request puts before the user. Scripted answers go through the real
 * client, and the HttpError it throws is given to backendFormError and errorFromAllauthHeadless;
 * other errors are built by hand. For JSON objects the two agree on the backend's own messages,
 * while for other bodies and non-HTTP errors the second has its own sign-up wording. A connection
 * failure is decided by the error's kind before the body is looked at.
 */
#include "shared/backend_error.h"
#include "build_settings.h"
#include "core/json_read.h"
#include "test_helpers.h"

namespace {

// Expected for a JSON object without a usable message; a body that is no object gives
// genericErrorText() instead.
const QString emptyBody = QStringLiteral("An unexpected error occurred. Please try again.");

// Sends the body byte for byte. A QJsonObject would sort its keys, and the cases below depend on
// the order in which they were written.
ScriptedReply rawJson(int status, const char* body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = QByteArray(body);
    reply.contentType = "application/json";
    return reply;
}

class BackendErrorTest : public BackendTest {
protected:
    // The error the shared client throws for the scripted answer.
    HttpError errorFor(const ScriptedReply& reply) {
        // Tests call this in a loop, so a later script for the same route has to replace the
        // earlier one.
        backend.on("POST", "/api/guests/", reply);
        return awaitHttpError(client->post("/api/guests/", QJsonObject{{"name", "x"}}));
    }
};

TEST_F(BackendErrorTest, ReadsTheBackendsMessagesByTheFirstMatchingRule) {
    struct Case {
        const char* body;
        const char* expected;
    };
    // An empty expected text stands for emptyBody. A list under errors wins even when empty, while
    // null or a string there falls through to non_field_errors, then to a textual detail, then to
    // the fields. Fields that are not lists, or are empty, are skipped; the rest get a capital
    // first letter and their items joined by commas, so phone with "Too short" and 12 reads
    // "Phone: Too short, 12".
    const QList<Case> cases{
        {R"({"errors": [{"message": "First"}, {"code": "x"}, {"message": "Third", "param": "email"}]})",
         "First\nThird"},
        {R"({"errors": [{"message": null}, "loose text", 5]})", ""},
        {R"({"errors": [], "non_field_errors": ["Never shown"]})", ""},
        {R"({"errors": "not a list", "non_field_errors": ["Room is occupied"]})", "Room is occupied"},
        {R"({"errors": null, "non_field_errors": ["One", "Two"], "detail": "Ignored"})", "One\nTwo"},
        {R"({"non_field_errors": []})", ""},
        {R"({"detail": "Not found."})", "Not found."},
        {R"({"detail": "  Keep\nas is  "})", "  Keep\nas is  "},
        {R"({"detail": null, "zeta": ["Z"], "alpha": ["A"]})", "Zeta: Z\nAlpha: A"},
        {R"({"detail": 404, "name": ["Required"]})", "Name: Required"},
        {R"({"first_name": ["This field is required."], "email": [], "phone": ["Too short", 12]})",
         "First_name: This field is required.\nPhone: Too short, 12"},
        {R"({"zz": ["last written first"], "aa": ["second"], "mm": {"nested": ["ignored"]}})",
         "Zz: last written first\nAa: second"},
        {R"({"msg": "a text, not a list"})", ""},
        {R"({"count": 3, "flag": true, "obj": {}})", ""},
        {R"({})", ""},
        {R"({"\u00e9tage": ["Invalid"], "date": ["Bad, \"quoted\" {value}"]})",
         "\u00c9tage: Invalid\nDate: Bad, \"quoted\" {value}"},
        {R"({"items": [true, null, 2.5, "x"]})", "Items: true, null, 2.5, x"},
    };
    for (const Case& c : cases) {
        const QString expected =
            QString::fromUtf8(c.expected).isEmpty() ? emptyBody : QString::fromUtf8(c.expected);
        const HttpError error = errorFor(rawJson(400, c.body));
        EXPECT_EQ(backendFormError(error), expected) << c.body;
        // Passes an exception pointer here and the error itself in the next test, so both ways of
        // calling are covered.
        EXPECT_EQ(errorFromAllauthHeadless(std::make_exception_ptr(error)), expected) << c.body;
    }
}

TEST_F(BackendErrorTest, AnswersThatAreNotObjectsGiveTheApology) {
    const QString generic = genericErrorText();
    EXPECT_TRUE(generic.startsWith(QString::fromUtf8("We're sorry \u2014 an unexpected error occurred.")));
    EXPECT_TRUE(generic.endsWith(QString::fromUtf8(dovrel::build::supportEmail) + '.'));
    // The last two are valid JSON but have a list and a string at the top level, which count as no
    // object.
    const QList<ScriptedReply> replies{
        ScriptedReply::html(500, "<html><body>Server Error (500)</body></html>"),
        ScriptedReply::empty(502),
        ScriptedReply::text(400, "Bad request"),
        rawJson(400, R"(["a list", "of texts"])"),
        rawJson(400, R"("a JSON text")"),
    };
    for (const ScriptedReply& reply : replies) {
        const HttpError error = errorFor(reply);
        EXPECT_EQ(backendFormError(error), generic) << reply.body.constData();
        EXPECT_EQ(errorFromAllauthHeadless(error), signUpGenericErrorText()) << reply.body.constData();
    }
}

TEST_F(BackendErrorTest, ConnectionFailuresGiveTheTroubleConnectingText) {
    // Port 1 on the local machine is expected to have no listener, so the connection is refused
    // without any outside network.
    HttpClient offline(QUrl("http://127.0.0.1:1"));
    const HttpError refused = awaitHttpError(offline.get("/api/user/"));
    EXPECT_EQ(backendFormError(refused), connectionErrorText());
    EXPECT_EQ(errorFromAllauthHeadless(refused),
              "We're having trouble connecting. Please check your internet connection and try again.");

    // The kind decides, even when an answer with messages came along.
    HttpResponse answer;
    answer.statusCode = 400;
    answer.rawBody = R"({"detail": "Ignored"})";
    answer.data = QJsonObject{{"detail", "Ignored"}};
    for (HttpErrorKind kind : {HttpErrorKind::connectionTimeout, HttpErrorKind::sendTimeout,
                               HttpErrorKind::receiveTimeout, HttpErrorKind::connectionError}) {
        const HttpError error(kind, makeRequest("GET", "/api/user/"), answer);
        EXPECT_EQ(backendFormError(error), connectionErrorText()) << httpErrorKindName(kind).toStdString();
        EXPECT_EQ(errorFromAllauthHeadless(error), signUpConnectionErrorText());
    }
    // A cancelled request also has no answer, yet it is not reported as connection trouble.
    const HttpError cancelled(HttpErrorKind::cancel, makeRequest("GET", "/api/search/"));
    EXPECT_EQ(backendFormError(cancelled), genericErrorText());
}

TEST(BackendErrorTextTest, ErrorsThatAreNotHttpErrorsGiveTheApology) {
    // The reader's technical message must not reach the user.
    const JsonReadError readError(QStringLiteral("role: expected an integer"));
    EXPECT_EQ(backendFormError(readError), genericErrorText());
    EXPECT_EQ(errorFromAllauthHeadless(readError), signUpGenericErrorText());
    EXPECT_EQ(backendFormError(std::make_exception_ptr(42)), genericErrorText());
    // A null pointer must be caught before rethrowing, since std::rethrow_exception requires a
    // non-null one.
    EXPECT_EQ(backendFormError(std::exception_ptr()), genericErrorText());

    // A body built in code without raw text still reads, keys in the object's order.
    HttpResponse built;
    // QJsonObject keeps its keys sorted, so a comes out before b although b was given first.
    built.data = QJsonObject{{"b", QJsonArray{"two"}}, {"a", QJsonArray{"one"}}};
    EXPECT_EQ(backendFormError(HttpError(HttpErrorKind::badResponse, makeRequest("POST", "/api/x/"), built)),
              "A: one\nB: two");
}

}  // namespace
