/*
 * Runs the HTTP client against a scripted backend and checks what goes out, how an answer or
 * failure becomes an HttpResponse or HttpError, and when an exchange is given up. The client tests
 * follow one path: script a reply for a method and path, start the call, then await its result or
 * its error. Time-outs run on a manual clock that the test advances, while the network itself
 * stays real, so these tests wait for real traffic before they move the clock. Tests of the answer
 * ceilings also compare the bytes streamed and the memory used with fixed limits. The remaining
 * tests cover version parsing, the app headers, and how origins, paths and the environment
 * override become addresses.
 */
#include "build_settings.h"
#include "core/app_version.h"
#include "core/constants.h"
#include "log_capture.h"
#include "shared/backend_error.h"
#include "test_helpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTimer>

namespace {

using HttpClientTest = BackendTest;

TEST_F(HttpClientTest, SendsMethodPathQueryAndJsonBody) {
    backend.on("PUT", "/api/rooms/12/", ScriptedReply::json(200, QJsonObject{{"id", 12}}));
    // The value "a b&c" arrives as one value only if the client percent-encodes it. Sent as it
    // stands, the ampersand would end the value and start another parameter.
    const HttpResponse response =
        await(client->put("/api/rooms/12/", QJsonObject{{"room_type", 3}}, {{"q", "a b&c"}, {"z", "1"}}));
    // ASSERT stops the test here, because first() must not be called on an empty list.
    ASSERT_EQ(backend.requests().size(), 1);
    const RecordedRequest sent = backend.requests().first();
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.path, "/api/rooms/12/");
    EXPECT_EQ(sent.query, (QList<QPair<QString, QString>>{{"q", "a b&c"}, {"z", "1"}}));
    EXPECT_EQ(sent.json().toObject().value("room_type").toInt(), 3);
    EXPECT_TRUE(sent.header("Content-Type").startsWith("application/json"));
    EXPECT_EQ(response.object().value("id").toInt(), 12);
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsIsABadResponse) {
    backend.on("GET", "/api/user/", ScriptedReply::json(403, QJsonObject{{"detail", "Forbidden"}}));
    const HttpError error = awaitHttpError(client->get("/api/user/"));
    EXPECT_EQ(error.kind, HttpErrorKind::badResponse);
    // Must hold before the next lines look into the optional response.
    ASSERT_TRUE(error.response.has_value());
    EXPECT_EQ(error.response->statusCode, 403);
    EXPECT_EQ(error.response->data.toObject().value("detail").toString(), "Forbidden");
}

TEST_F(HttpClientTest, EmptyAndTextBodiesDecode) {
    backend.on("DELETE", "/api/tax/3/", ScriptedReply::empty(204));
    backend.on("GET", "/api/audit/export/", ScriptedReply::text(200, "a,b\n1,2\n"));
    // A 204 has no body, so its data is null rather than an empty string or object. The CSV text
    // below comes back as a string with its line breaks kept.
    EXPECT_TRUE(await(client->del("/api/tax/3/")).data.isNull());
    EXPECT_EQ(await(client->get("/api/audit/export/")).data.toString(), "a,b\n1,2\n");
}

TEST_F(HttpClientTest, AnUndecodedGetKeepsASuccessRawAndStillDecodesAFailure) {
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(200, QJsonArray{1, 2}));
    const HttpResponse answer =
        await(client->getUndecoded("/api/folio/reservations/", {{"start", "2025-03-01"}}));
    // On success the undecoded call leaves data null and puts the bytes in rawBody. A caller that
    // reads data would find nothing.
    EXPECT_TRUE(answer.data.isNull());
    EXPECT_EQ(answer.rawBody.trimmed(), "[1,2]");
    EXPECT_EQ(backend.requests().first().query, (QList<QPair<QString, QString>>{{"start", "2025-03-01"}}));

    // The error's text reaches the screen from the decoded body, as for any other call.
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(500, QJsonObject{{"detail", "Down"}}));
    // The second on() for this route has replaced the 200 with the 500, so the same call now
    // fails.
    const HttpError error = awaitHttpError(client->getUndecoded("/api/folio/reservations/"));
    ASSERT_TRUE(error.response.has_value());
    EXPECT_EQ(error.response->data.toObject().value("detail").toString(), "Down");
}

TEST_F(HttpClientTest, UnreachableServerIsAConnectionError) {
    // Nothing normally listens on port 1 of the loopback address, so the connection is refused at
    // once and no time-out has to pass.
    HttpClient offline(QUrl("http://127.0.0.1:1"));
    const HttpError error = awaitHttpError(offline.get("/api/user/"));
    EXPECT_EQ(error.kind, HttpErrorKind::connectionError);
    EXPECT_FALSE(error.response.has_value());
}

TEST_F(HttpClientTest, SilentServerTimesOutOnTheInjectedClock) {
    // The manual clock is in place before the request starts, so the 31 seconds below pass in one
    // call instead of in real time.
    ScopedManualClock clock;
    backend.on("GET", "/api/user/", ScriptedReply::never());
    auto pending = client->get("/api/user/");
    // The silence counts from the moment the client has seen its request go out.
    const QList<QNetworkReply*> replies = client->network()->findChildren<QNetworkReply*>();
    ASSERT_EQ(replies.size(), 1);
    // The spy is connected before the event loop runs again. Connected later, it could miss the
    // signal, and the wait below would fail.
    QSignalSpy sent(replies.first(), &QNetworkReply::requestSent);
    ASSERT_TRUE(backend.waitForRequests(1));
    ASSERT_TRUE(waitUntil([&] { return sent.count() > 0; })) << "the client never saw its request sent";
    clock->advance(std::chrono::seconds(31));
    // A QCoro task can be moved but not copied, so the pending call is handed over to the helper.
    const HttpError error = awaitHttpError(std::move(pending));
    EXPECT_EQ(error.kind, HttpErrorKind::receiveTimeout);
}

// This process's resident memory ("VmRSS") or its peak since the last resetPeakMemory() ("VmHWM"), in bytes.
qint64 procStatusBytes(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    // Without a /proc file system the open fails and the result is -1. MemoryWatch then computes
    // -1 - -1 = 0, so its upper limits hold without anything having been measured.
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon makes the whole name match, not just a name that begins with the key.
        if (line.startsWith(QByteArray(key + ':'))) {
            // The kernel reports these values in kB. "VmRSS:   123456 kB" loses its first six
            // characters, is trimmed to "123456 kB", split to "123456" and multiplied by 1024,
            // which gives 126418944 bytes.
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

void resetPeakMemory() {
    // On Linux, writing 5 to this file sets the peak (VmHWM) back to the current resident size. If
    // it cannot be opened, the peak still covers the whole life of the process, earlier tests
    // included.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// How much the process's resident memory rose at its peak while an answer arrived.
class MemoryWatch {
public:
    // The comma operator resets the peak first and then reads the starting size. The other way
    // round, the reset would come after the baseline was taken.
    MemoryWatch() : start_((resetPeakMemory(), procStatusBytes("VmRSS"))) {}
    // Uses the peak, not the present size, so memory that was taken and given back in between
    // still counts. A start at 100 MiB and a peak of 150 MiB give 50 MiB.
    qint64 growth() const { return procStatusBytes("VmHWM") - start_; }

private:
    qint64 start_;
};

constexpr qint64 kMiB = 1024 * 1024;

// An answer that never ends is cut off as soon as it passes its ceiling, without being held first: the
// backend got to send little more than the ceiling. (The ceiling is the request's own here, so that the test
// streams a few megabytes rather than the tens a real answer may reach.)
TEST_F(HttpClientTest, AnAnswerWithoutEndFailsAtItsCeilingAsAnUnreadableAnswer) {
    // The cap lies far above the 36 MiB allowed below, so a client that reads on shows up in
    // streamedBytes() instead of being hidden by the cap.
    backend.setStreamCap(256 * kMiB);
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::streamed(-1, 64 * 1024));
    HttpRequest request = makeRequest("GET", "/api/folio/reservations/");
    request.decodeJson = false;
    request.maxAnswerBytes = 4 * kMiB;
    // A client that would read on gets its request cancelled, and the test fails, instead of waiting forever.
    request.cancelToken = std::make_shared<CancelToken>();
    // The lambda copies the shared pointer, so the token still exists if the timer fires after the
    // test has ended. A request cancelled this way fails with the kind cancel, which the check for
    // badResponse catches.
    QTimer::singleShot(20000 * testWaitScale(), [token = request.cancelToken] { token->cancel(); });
    const MemoryWatch memory;
    const HttpError error = awaitHttpError(client->fetch(request));
    EXPECT_EQ(error.kind, HttpErrorKind::badResponse);
    ASSERT_TRUE(error.response.has_value());
    // The status line had already arrived as 200, and the error keeps it although the body was
    // refused.
    EXPECT_EQ(error.response->statusCode, 200);
    // The part received before the cut is not handed on, even though an undecoded request would
    // otherwise fill rawBody.
    EXPECT_TRUE(error.response->rawBody.isEmpty());
    EXPECT_TRUE(error.response->data.isNull());
    EXPECT_EQ(backendFormError(error), genericErrorText()) << "the message of an answer that cannot be read";
    // Beyond the ceiling, only what the sockets of both ends buffer was sent.
    EXPECT_LT(backend.streamedBytes(), 4 * kMiB + 32 * kMiB) << "the answer was read on past its ceiling";
    EXPECT_LT(memory.growth(), 300 * kMiB);
}

// A 500 MB answer to an ordinary request fails at the ceiling of records and lists, announced or not.
TEST_F(HttpClientTest, AFiveHundredMegabyteAnswerFailsAtTheCeilingOfItsKind) {
    EXPECT_GE(answer_ceiling::json, 32 * kMiB) << "far above the 6,000-booking board window";
    EXPECT_GE(answer_ceiling::textExport, answer_ceiling::json);
    // Leaves 64 MiB of room above the ceiling, twice the 32 MiB of overrun allowed below, so
    // reading too far can be seen.
    backend.setStreamCap(answer_ceiling::json + 64 * kMiB);
    const qint64 size = 500 * kMiB;
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with its length" : "without a length");
        backend.on("GET", "/api/audit/", ScriptedReply::streamed(size, 256 * 1024, 0, announced));
        // streamedBytes() keeps counting across both rounds, so each round measures its own share
        // as a difference.
        const qint64 sentBefore = backend.streamedBytes();
        HttpRequest request = makeRequest("GET", "/api/audit/");
        // Each round has its own token, so a timer left over from the first cannot cancel the
        // second.
        request.cancelToken = std::make_shared<CancelToken>();
        QTimer::singleShot(60000 * testWaitScale(), [token = request.cancelToken] { token->cancel(); });
        const MemoryWatch memory;
        const HttpError error = awaitHttpError(client->fetch(request));
        EXPECT_EQ(error.kind, HttpErrorKind::badResponse);
        ASSERT_TRUE(error.response.has_value());
        EXPECT_EQ(error.response->statusCode, 200);
        EXPECT_EQ(backendFormError(error), genericErrorText());
        const qint64 sent = backend.streamedBytes() - sentBefore;
        // With a length announced, the client can refuse before reading the body, so only buffered
        // data may have gone out. Without one it has to count up to the ceiling first.
        EXPECT_LT(sent, announced ? 32 * kMiB : answer_ceiling::json + 32 * kMiB);
        EXPECT_LT(memory.growth(), 300 * kMiB);
    }
}

// A backend that sends a byte now and then keeps the receive time-out from firing: the exchange as a whole
// ends at its deadline, with the message of a time-out.
TEST_F(HttpClientTest, ATrickleOfBytesFailsAtTheOverallDeadline) {
    ScopedManualClock clock;
    backend.on("GET", "/api/user/", ScriptedReply::streamed(-1, 1, 2));
    auto pending = client->get("/api/user/");
    ASSERT_TRUE(backend.waitForRequests(1));
    auto failed = std::make_shared<bool>(false);
    // Wraps the call so that the loop below can poll a flag while the request runs. Task and flag
    // are parameters because a coroutine keeps its parameters alive across suspension, but not the
    // captures of a temporary lambda.
    auto watch = [](QCoro::Task<HttpResponse> task,
                    std::shared_ptr<bool> ended) -> QCoro::Task<HttpErrorKind> {
        // Stays unknown if the call succeeds. The flag is set then too, and the comparison at the
        // end of the test fails.
        HttpErrorKind kind = HttpErrorKind::unknown;
        try {
            co_await std::move(task);
        } catch (const HttpError& error) {
            kind = error.kind;
        }
        *ended = true;
        co_return kind;
    };
    auto outcome = watch(std::move(pending), failed);
    // Ten minutes of the clock, ten seconds at a time, with bytes arriving between the steps (the network
    // reports progress at most every tenth of a second).
    qint64 seconds = 0;
    // On leaving the loop, seconds is the total time the clock was moved. If the exchange never
    // ends, the loop stops at 600 with the flag still false.
    for (; seconds < 600 && !*failed; seconds += 10) {
        const qint64 sent = backend.streamedBytes();
        waitUntil([&] { return backend.streamedBytes() > sent; }, 1000);
        // 120 ms is longer than the tenth of a second between progress reports, so the client
        // notices the new bytes before the clock jumps. Without this pause, several steps could
        // look like one long silence.
        QDeadlineTimer pause(120);
        while (!pause.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        clock->advance(std::chrono::seconds(10));
    }
    ASSERT_TRUE(*failed) << "still receiving after " << seconds << " s";
    // Both limits report receiveTimeout, so only the elapsed time tells them apart: an end at 30
    // seconds or earlier would be the limit on silence.
    EXPECT_GT(seconds, 30) << "the receive time-out fired: bytes did not arrive";
    // Five minutes plus one step: an end at 300 may be noticed only in the next round, when
    // seconds has reached 310.
    EXPECT_LE(seconds, 5 * 60 + 10);
    const HttpErrorKind kind = await(std::move(outcome));
    EXPECT_EQ(kind, HttpErrorKind::receiveTimeout);
}

TEST_F(HttpClientTest, CancelTokenAbortsTheRequest) {
    backend.on("GET", "/api/search/", ScriptedReply::never());
    HttpRequest request = makeRequest("GET", "/api/search/");
    request.cancelToken = std::make_shared<CancelToken>();
    auto pending = client->fetch(request);
    // Waits until the request has arrived, so that the token ends a running exchange and not one
    // still to be sent.
    ASSERT_TRUE(backend.waitForRequests(1));
    request.cancelToken->cancel();
    EXPECT_EQ(awaitHttpError(std::move(pending)).kind, HttpErrorKind::cancel);
}

TEST(AppVersionTest, ReadsTheVersionEntry) {
    struct Case {
        const char* yaml;
        const char* expected;
    };
    // Build and pre-release parts are dropped, quotes, a leading v and a trailing comment are
    // accepted, and the first entry wins. A missing, indented or malformed entry gives 0.0.1, as
    // do two or four numbers instead of three.
    for (const Case& c :
         {Case{"name: x\nversion: 1.4.2+17\n", "1.4.2"}, Case{"version: \"2.0.0-beta.1\"", "2.0.0"},
          Case{"name: x\n", "0.0.1"}, Case{"version: banana", "0.0.1"},
          Case{"name: x\r\nversion:'3.1.4' # released\r\n", "3.1.4"}, Case{"version: v1.2.3\t", "1.2.3"},
          Case{"versions: 9.9.9\n  version: 9.9.9\nversion: 1.2.3 extra\n", "0.0.1"},
          Case{"version: 1.2\n", "0.0.1"}, Case{"version: 1.2.3.4\n", "0.0.1"},
          Case{"version: 1.2.3\nversion: 4.5.6\n", "1.2.3"}}) {
        EXPECT_EQ(readAppVersion(QString::fromUtf8(c.yaml)).toString(), QString::fromUtf8(c.expected))
            << c.yaml;
    }
    // Parts compare as numbers: 10 is greater than 9, although "1.10.0" sorts before "1.9.9" as
    // text.
    EXPECT_LT(*SemanticVersion::parse("1.9.9"), *SemanticVersion::parse("1.10.0"));
    EXPECT_EQ(SemanticVersion::parse(" v2.0.0-rc.1 ")->toString(), "2.0.0");
    for (const char* notAVersion : {"2.0", "x2.0.0", "2.0.0 beta", "", "v"}) {
        EXPECT_FALSE(SemanticVersion::parse(QString::fromUtf8(notAVersion)).has_value()) << notAVersion;
    }
}

TEST(AppVersionTest, AppInfoHeaders) {
    const auto headers = await(frontendAppInfo());
    ASSERT_EQ(headers.size(), 3);
    EXPECT_EQ(headers.at(0).first, "X-App-Version");
    EXPECT_EQ(headers.at(0).second, runningAppVersion().toString().toUtf8());
    // Platform and system are expected as fixed strings, whatever machine runs the test.
    EXPECT_EQ(headers.at(1), (QPair<QByteArray, QByteArray>{"X-App-Platform", "native"}));
    EXPECT_EQ(headers.at(2), (QPair<QByteArray, QByteArray>{"X-App-OS", "macos"}));
}

}  // namespace

TEST(HttpClientAddressTest, PublicPagesJoinTheOriginWithOneSlash) {
    const struct {
        const char* origin;
        const char* path;
        const char* address;
    } cases[] = {
        {"https://api.example.com", "/book/inn/", "https://api.example.com/book/inn/"},
        {"https://api.example.com/", "/book/inn/", "https://api.example.com/book/inn/"},
        {"https://api.example.com", "menu/inn", "https://api.example.com/menu/inn"},
        {"https://api.example.com/", "", "https://api.example.com"},
    };
    for (const auto& testCase : cases) {
        // An empty path gives the origin without its trailing slash; a path without a leading
        // slash gets one.
        const HttpClient client{QUrl(QString::fromLatin1(testCase.origin))};
        EXPECT_EQ(client.publicAddress(QString::fromLatin1(testCase.path)),
                  QString::fromLatin1(testCase.address))
            << testCase.origin << " + " << testCase.path;
    }
}

TEST(HttpClientAddressTest, RequestPathsFollowAnOriginWrittenWithASlash) {
    HttpRequest request;
    request.path = QStringLiteral("/api/rooms/");
    // Plain concatenation would give a double slash before "api".
    EXPECT_EQ(request.url(QUrl(QStringLiteral("https://api.example.com/"))).toString(),
              QStringLiteral("https://api.example.com/api/rooms/"));
}

TEST(HttpClientAddressTest, APathFromDataStaysOnTheOriginsHost) {
    const struct {
        const char* origin;
        const char* path;
        const char* address;
    } cases[] = {
        {"https://book.dovrel.com", "@evil.example", "https://book.dovrel.com/@evil.example"},
        {"https://book.dovrel.com", ".evil.example/x", "https://book.dovrel.com/.evil.example/x"},
        {"https://book.dovrel.com", "//evil.example/x", "https://book.dovrel.com//evil.example/x"},
        {"https://book.dovrel.com:8443", ":1@evil.example", "https://book.dovrel.com:8443/:1@evil.example"},
    };
    for (const auto& testCase : cases) {
        const QUrl origin(QString::fromLatin1(testCase.origin));
        // Pasted straight after the host, a path starting with "@" would turn the real host into
        // user information, and one starting with "." would lengthen the host name. The slash put
        // between them ends the host first.
        const QString address = addressOnOrigin(origin, QString::fromLatin1(testCase.path));
        EXPECT_EQ(address, QString::fromLatin1(testCase.address)) << testCase.path;
        EXPECT_TRUE(isSameOrigin(QUrl(address), origin)) << testCase.path;
    }
}

TEST(ApiOriginTest, PlainHttpOnlyForThisComputerAndEveryOverrideIsLogged) {
    const QUrl built(QString::fromUtf8(dovrel::build::apiOrigin));
    const struct {
        const char* override;
        const char* expected;  // empty: the build's own origin stays
    } cases[] = {
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
        {"http://localhost:9000", "http://localhost:9000"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"https://staging.example.com", "https://staging.example.com"},
        {"http://staging.example.com", ""},
        {"http://192.168.1.20:8000", ""},
        {"ftp://127.0.0.1", ""},
        {"not an address", ""},
    };
    for (const auto& testCase : cases) {
        // A fresh capture for each case, so a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        qputenv("DOVREL_API_ORIGIN", testCase.override);
        const QUrl origin = apiOrigin();
        // Unset before the checks, so the override reaches neither the next case nor later tests.
        // The test relies on apiOrigin() reading the variable on every call.
        qunsetenv("DOVREL_API_ORIGIN");
        const QUrl expected = *testCase.expected ? QUrl(QString::fromLatin1(testCase.expected)) : built;
        EXPECT_EQ(origin, expected) << testCase.override;
        EXPECT_TRUE(log.contains(QStringLiteral("DOVREL_API_ORIGIN"))) << testCase.override;
    }
    // Without an override the built origin is used and nothing is logged about the variable.
    LogCapture quiet;
    EXPECT_EQ(apiOrigin(), built);
    EXPECT_FALSE(quiet.contains(QStringLiteral("DOVREL_API_ORIGIN")));
}
