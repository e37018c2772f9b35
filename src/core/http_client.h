#pragma once

#include "core/answer_ceiling.h"
#include "core/ordered_json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QNetworkAccessManager;
class QJsonObject;
class QJsonArray;

using QueryParams = QList<QPair<QString, QString>>;
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Lets a caller abandon a request (a search cancels its superseded runs). The request then fails with the
// cancel kind.
class CancelToken {
public:
    void cancel();
    bool isCancelled() const { return cancelled_; }
    void onCancel(std::function<void()> callback);

private:
    bool cancelled_ = false;
    std::vector<std::function<void()>> callbacks_;
};

struct HttpRequest {
    QString method;  // as the caller gave it
    QString path;    // "/api/..." relative to the base address, or an absolute address for plain clients
    QueryParams query;
    HttpHeaders headers;
    std::optional<QByteArray> body;  // serialized; absent when the request has none
    QByteArray contentType = "application/json";
    QVariantMap extra;  // per-request data read by interceptors ("dedup_key", "staff_retried", ...)
    std::shared_ptr<CancelToken> cancelToken;
    std::chrono::milliseconds connectTimeout{16000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    // The whole exchange, from sending to the answer's last byte: a trickle of bytes keeps the receive
    // time-out from firing, this ends it. It fails as a receive time-out does.
    std::chrono::milliseconds overallDeadline{5 * 60 * 1000};
    // An answer longer than this (announced or received) is cut off and fails as an unreadable answer:
    // a bad response that carries the status and headers but no body.
    qint64 maxAnswerBytes = answer_ceiling::json;
    // False leaves the body of a successful answer undecoded (data null, rawBody only) for a caller that
    // reads a large answer with its own parser; the body of a failure is decoded as always.
    bool decodeJson = true;

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    void setJsonBody(const QJsonValue& value);
    void setJsonBody(const QJsonObject& value);
    void setJsonBody(const QJsonArray& value);

    // The query text in the caller's order, each key and value percent-encoded.
    QByteArray encodedQuery() const;
    // The full address: the base joined with the path, then the encoded query.
    QUrl url(const QUrl& base) const;
    // The path alone, for logs: a query carries search texts and an upload address its signature.
    QString pathForLog() const;
};

struct HttpResponse {
    HttpRequest request;
    int statusCode = 0;
    QString statusMessage;
    HttpHeaders headers;
    QJsonValue data;  // the decoded body: JSON, or the text of a non-JSON body, or null when empty
    QByteArray rawBody;
    QVariantMap extra;
    bool isRedirect = false;

    QByteArray header(const QByteArray& name) const;
    // The decoded body as an object or list; a body of another shape raises a JsonReadError.
    QJsonObject object() const;
    QJsonArray array() const;
};

enum class HttpErrorKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badResponse,
    connectionError,
    cancel,
    unknown
};

QString httpErrorKindName(HttpErrorKind kind);

class HttpError : public std::exception {
public:
    HttpError(HttpErrorKind kind, HttpRequest request, std::optional<HttpResponse> response = std::nullopt,
              QString message = {}, std::exception_ptr cause = nullptr);

    const char* what() const noexcept override { return what_.constData(); }

    HttpErrorKind kind;
    HttpRequest request;
    std::optional<HttpResponse> response;
    QString message;
    std::exception_ptr cause;

    int statusCode() const { return response ? response->statusCode : 0; }

    // A write (any method but GET, HEAD and OPTIONS) that failed without an answer after its request went
    // out, even partly: the connection closed, timed out or broke before a status came, so the backend may
    // have carried it out. A refusal (an answer with a status) and a request that never left (the host
    // refused or could not be found, the TLS handshake or the connection attempt failed) are known outcomes.
    bool outcomeUnknown = false;

private:
    QByteArray what_;
};

// True for an HttpError of a write whose outcome is unknown (see HttpError::outcomeUnknown).
bool isUnknownWriteOutcome(const std::exception& error);
bool isUnknownWriteOutcome(const std::exception_ptr& error);
// True for the methods that change what the backend holds: every method but GET, HEAD and OPTIONS.
bool isWriteMethod(const QString& method);

// What an interceptor decides for an item passing through the chain: pass it on, answer the request itself,
// or fail it. callFollowing lets a resolved or rejected item continue through the later interceptors.
struct InterceptorStep {
    enum class Action { next, resolve, reject };
    Action action = Action::next;
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    bool callFollowing = false;

    static InterceptorStep next() { return {}; }
    static InterceptorStep next(HttpResponse response);
    static InterceptorStep next(HttpError error);
    static InterceptorStep resolve(HttpResponse response, bool callFollowing = false);
    static InterceptorStep reject(HttpError error, bool callFollowing = false);
};

class Interceptor {
public:
    virtual ~Interceptor() = default;
    // The request may be changed in place before it is passed on.
    virtual QCoro::Task<InterceptorStep> onRequest(HttpRequest& request);
    virtual QCoro::Task<InterceptorStep> onResponse(const HttpResponse& response);
    virtual QCoro::Task<InterceptorStep> onError(const HttpError& error);
};

// The one client of the service's REST backend. Answers from 200 to 299 are successes; anything else, a
// time-out or a connection failure throws HttpError.
//
// A write goes over the wire at most once per call. The network layer under it sends a request again when
// its connection closes after the request was written and before the answer came, whatever the method; it
// cannot do so with a body it cannot rewind. So every write is sent with a body that can be read only once,
// an empty one for a write without a body ("Content-Length: 0"), and such a failure reaches the caller as an
// unknown outcome (HttpError::outcomeUnknown) instead of a second copy of the write. GETs are sent again as
// before; the staff prompt's single re-send of a request the backend refused is a request of its own.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QUrl baseUrl, QObject* parent = nullptr);
    ~HttpClient() override;

    // The shared client, created on first use with the service's origin.
    static HttpClient& instance();
    // For tests and the entry point: replaces the shared client (ownership stays with the caller).
    static void setInstance(HttpClient* client);

    QUrl baseUrl() const { return baseUrl_; }
    void setBaseUrl(const QUrl& url) { baseUrl_ = url; }
    // The address of a public page the backend names by its path (the booking page, the online menu) on the
    // service's origin (see addressOnOrigin).
    QString publicAddress(const QString& path) const;

    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    void removeInterceptor(const std::shared_ptr<Interceptor>& interceptor);
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return interceptors_; }

    QCoro::Task<HttpResponse> get(QString path, QueryParams query = {}, QVariantMap extra = {});
    // A GET whose successful answer stays in rawBody, undecoded (see HttpRequest::decodeJson).
    QCoro::Task<HttpResponse> getUndecoded(QString path, QueryParams query = {}, QVariantMap extra = {});
    QCoro::Task<HttpResponse> post(QString path, std::optional<QJsonValue> body = std::nullopt,
                                   QueryParams query = {}, QVariantMap extra = {});
    QCoro::Task<HttpResponse> put(QString path, std::optional<QJsonValue> body = std::nullopt,
                                  QueryParams query = {}, QVariantMap extra = {});
    QCoro::Task<HttpResponse> patch(QString path, std::optional<QJsonValue> body = std::nullopt,
                                    QueryParams query = {}, QVariantMap extra = {});
    QCoro::Task<HttpResponse> del(QString path, std::optional<QJsonValue> body = std::nullopt,
                                  QueryParams query = {}, QVariantMap extra = {});
    // A body whose keys go out in the order they were inserted (QJsonObject would sort them).
    QCoro::Task<HttpResponse> post(QString path, const OrderedJsonObject& body, QueryParams query = {},
                                   QVariantMap extra = {});
    QCoro::Task<HttpResponse> put(QString path, const OrderedJsonObject& body, QueryParams query = {},
                                  QVariantMap extra = {});

    // Sends a request description through the whole interceptor chain (also used to re-send a request).
    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    // Sends without interceptors: the plain clients of uploads and the version check use this.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QNetworkAccessManager* network() const { return network_; }

private:
    QCoro::Task<HttpResponse> runResponseChain(std::size_t from, HttpResponse response);
    QCoro::Task<HttpResponse> runErrorChain(std::size_t from, HttpError error);

    QUrl baseUrl_;
    QNetworkAccessManager* network_;
    std::vector<std::shared_ptr<Interceptor>> interceptors_;
};

// True when both addresses name the same scheme, host and port (a missing port is the scheme's default).
bool isSameOrigin(const QUrl& first, const QUrl& second);

// An origin followed by a path from data, with exactly one "/" between them. Empty when the result would
// leave the origin's host: a path such as "@elsewhere.example" glued on without a slash names another host.
QString addressOnOrigin(const QUrl& origin, const QString& path);

// Builds a request of the given method with an optional JSON body.
HttpRequest makeRequest(QString method, QString path, std::optional<QJsonValue> body = std::nullopt,
                        QueryParams query = {}, QVariantMap extra = {});
// Builds a request whose body keeps its keys in their order.
HttpRequest makeOrderedRequest(QString method, QString path, const OrderedJsonObject& body,
                               QueryParams query = {}, QVariantMap extra = {});
