#include "build_settings.h"
#include "core/app_version.h"
#include "core/constants.h"
#include "log_capture.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using HttpClientTest = BackendTest;

TEST_F(HttpClientTest, SendsMethodPathQueryAndJsonBody) {
    backend.on("PUT", "/api/rooms/12/", ScriptedReply::json(200, QJsonObject{{"id", 12}}));
    const HttpResponse response =
        await(client->put("/api/rooms/12/", QJsonObject{{"room_type", 3}}, {{"q", "a b&c"}, {"z", "1"}}));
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
    ASSERT_TRUE(error.response.has_value());
    EXPECT_EQ(error.response->statusCode, 403);
    EXPECT_EQ(error.response->data.toObject().value("detail").toString(), "Forbidden");
}

TEST_F(HttpClientTest, EmptyAndTextBodiesDecode) {
    backend.on("DELETE", "/api/tax/3/", ScriptedReply::empty(204));
    backend.on("GET", "/api/audit/export/", ScriptedReply::text(200, "a,b\n1,2\n"));
    EXPECT_TRUE(await(client->del("/api/tax/3/")).data.isNull());
    EXPECT_EQ(await(client->get("/api/audit/export/")).data.toString(), "a,b\n1,2\n");
}

TEST_F(HttpClientTest, AnUndecodedGetKeepsASuccessRawAndStillDecodesAFailure) {
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(200, QJsonArray{1, 2}));
    const HttpResponse answer =
        await(client->getUndecoded("/api/folio/reservations/", {{"start", "2025-03-01"}}));
    EXPECT_TRUE(answer.data.isNull());
    EXPECT_EQ(answer.rawBody.trimmed(), "[1,2]");
    EXPECT_EQ(backend.requests().first().query, (QList<QPair<QString, QString>>{{"start", "2025-03-01"}}));

    // The error's text reaches the screen from the decoded body, as for any other call.
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(500, QJsonObject{{"detail", "Down"}}));
    const HttpError error = awaitHttpError(client->getUndecoded("/api/folio/reservations/"));
    ASSERT_TRUE(error.response.has_value());
    EXPECT_EQ(error.response->data.toObject().value("detail").toString(), "Down");
}

TEST_F(HttpClientTest, UnreachableServerIsAConnectionError) {
    HttpClient offline(QUrl("http://127.0.0.1:1"));
    const HttpError error = awaitHttpError(offline.get("/api/user/"));
    EXPECT_EQ(error.kind, HttpErrorKind::connectionError);
    EXPECT_FALSE(error.response.has_value());
}

TEST_F(HttpClientTest, SilentServerTimesOutOnTheInjectedClock) {
    ScopedManualClock clock;
    backend.on("GET", "/api/user/", ScriptedReply::never());
    auto pending = client->get("/api/user/");
    ASSERT_TRUE(backend.waitForRequests(1));
    waitUntil([] { return false; }, 20);
    clock->advance(std::chrono::seconds(31));
    const HttpError error = awaitHttpError(std::move(pending));
    EXPECT_EQ(error.kind, HttpErrorKind::receiveTimeout);
}

TEST_F(HttpClientTest, CancelTokenAbortsTheRequest) {
    backend.on("GET", "/api/search/", ScriptedReply::never());
    HttpRequest request = makeRequest("GET", "/api/search/");
    request.cancelToken = std::make_shared<CancelToken>();
    auto pending = client->fetch(request);
    ASSERT_TRUE(backend.waitForRequests(1));
    request.cancelToken->cancel();
    EXPECT_EQ(awaitHttpError(std::move(pending)).kind, HttpErrorKind::cancel);
}

TEST(AppVersionTest, ReadsTheVersionEntry) {
    struct Case {
        const char* yaml;
        const char* expected;
    };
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
        const HttpClient client{QUrl(QString::fromLatin1(testCase.origin))};
        EXPECT_EQ(client.publicAddress(QString::fromLatin1(testCase.path)),
                  QString::fromLatin1(testCase.address))
            << testCase.origin << " + " << testCase.path;
    }
}

TEST(HttpClientAddressTest, RequestPathsFollowAnOriginWrittenWithASlash) {
    HttpRequest request;
    request.path = QStringLiteral("/api/rooms/");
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
        LogCapture log;
        qputenv("DOVREL_API_ORIGIN", testCase.override);
        const QUrl origin = apiOrigin();
        qunsetenv("DOVREL_API_ORIGIN");
        const QUrl expected = *testCase.expected ? QUrl(QString::fromLatin1(testCase.expected)) : built;
        EXPECT_EQ(origin, expected) << testCase.override;
        EXPECT_TRUE(log.contains(QStringLiteral("DOVREL_API_ORIGIN"))) << testCase.override;
    }
    LogCapture quiet;
    EXPECT_EQ(apiOrigin(), built);
    EXPECT_FALSE(quiet.contains(QStringLiteral("DOVREL_API_ORIGIN")));
}
