/*
 * Sends HTTP requests through QNetworkAccessManager as coroutines and turns every outcome into an
 * HttpResponse or a thrown HttpError. The verb methods build an HttpRequest and hand it to fetch,
 * which lets the interceptors edit or answer it, calls send for the exchange itself, then passes
 * the result through the response or error chain. send watches the reply with phase time-outs, an
 * overall deadline, a size ceiling and an optional CancelToken, which all end it by aborting.
 * Writes go out through a body that can be read just once, so that a failed write can be marked as
 * having an unknown outcome.
 */
#include "core/http_client.h"

#include "core/clock.h"
#include "core/completer.h"
#include "core/constants.h"
#include "core/json_read.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <cstring>

Q_LOGGING_CATEGORY(lcHttp, "dovrel.http")

namespace {

// Filled by instance() on first use or by setInstance(). The destructor clears it when the shared
// client itself goes, so that instance() does not return a dangling reference.
HttpClient* sharedClient = nullptr;

// How far the network may read ahead of what the client has taken out of a reply.
constexpr qint64 kReadAheadBytes = 256 * 1024;

// Turns whatever came back into a JSON value without ever failing: a blank body gives null, an
// object or array is taken as it is, a scalar is read through a wrapping array, and other text
// becomes a string. An HTML error page, for instance, ends up as a plain string.
QJsonValue decodeBody(const QByteArray& body) {
    if (body.trimmed().isEmpty()) {
        return QJsonValue(QJsonValue::Null);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    // A bare JSON scalar ("true", "3", "\"text\"") is not a document of its own.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
    // The size check keeps texts that only become valid inside the brackets from passing as one
    // value: "1,2" wraps to an array of two and so falls through to the plain string.
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1) {
        return wrapped.array().at(0);
    }
    return QJsonValue(QString::fromUtf8(body));
}

// send asks this only when the reply has no HTTP status and the client did not abort it itself, so
// errors that stand for a status such as 404 are not mapped here.
HttpErrorKind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::TimeoutError:
        // A write's connection closed after it went out: the network layer would have sent it again.
        case QNetworkReply::ContentReSendError:
            return HttpErrorKind::connectionError;
        case QNetworkReply::OperationCanceledError:
            return HttpErrorKind::cancel;
        default:
            return HttpErrorKind::unknown;
    }
}

// Failures that leave no doubt that nothing of the request reached the backend: no connection was made.
bool isNeverSent(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        // An unsupported scheme, or a stream the server turned away before it started.
        case QNetworkReply::ProtocolUnknownError:
            return true;
        // RemoteHostClosedError and TimeoutError land here on purpose: both can also strike after
        // bytes have left, so they prove nothing about what the backend received.
        default:
            return false;
    }
}

// The body of a write: the network layer reads it once and can never rewind it, so that it cannot send the
// request again (it then fails with ContentReSendError). A write without a body gets an empty one. The
// network asks for the first bytes only once it is connected and about to write the request's head, which
// goes out together with them: until then nothing of the request has left.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : bytes_(std::move(bytes)) {
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own. Otherwise
        // handedOut() could turn true for bytes that the network has not asked for yet.
        open(QIODevice::ReadOnly | Unbuffered);
    }

    // The full length, whatever has been read already. send announces it as Content-Length and
    // takes zero as the sign of a write without a body.
    qint64 length() const { return bytes_.size(); }
    bool handedOut() const { return handedOut_; }
    // Called once, when the network first takes bytes of the body.
    void onFirstRead(std::function<void()> callback) { firstRead_ = std::move(callback); }

    bool isSequential() const override { return true; }
    bool seek(qint64) override { return false; }
    bool reset() override { return false; }
    bool atEnd() const override { return position_ >= bytes_.size(); }
    // What is still unread, plus whatever the base class holds: of 10 bytes with 4 handed out, 6
    // remain.
    qint64 bytesAvailable() const override { return bytes_.size() - position_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // For a sequential device -1 means that no more data will ever come, while 0 would mean
        // that there is none yet and leave the network waiting.
        if (position_ >= bytes_.size()) {
            return -1;
        }
        const qint64 count = std::min(maxSize, bytes_.size() - position_);
        std::memcpy(data, bytes_.constData() + position_, size_t(count));
        position_ += count;
        if (!handedOut_ && count > 0) {
            handedOut_ = true;
            // The callback is taken out of the member before it runs, so it cannot run twice and
            // may itself replace firstRead_ without destroying the function being executed.
            if (auto callback = std::exchange(firstRead_, {})) {
                callback();
            }
        }
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 position_ = 0;
    bool handedOut_ = false;
    std::function<void()> firstRead_;
};

void logFailure(const HttpError& error) {
    // Method, path, status and kind only: headers carry the session token and bodies may carry guests' data.
    qCWarning(lcHttp).noquote() << "Request failed:" << error.request.method.toUpper()
                                << error.request.pathForLog() << "status" << error.statusCode()
                                << httpErrorKindName(error.kind)
                                << (error.outcomeUnknown ? "outcome unknown" : "");
}

}  // namespace

// Runs the registered callbacks once; later calls do nothing. The flag is set and the list moved
// to a local first, so a callback that registers another one gets it run at once instead of
// changing the list under the loop. The loop touches no member, so a callback may even release the
// token.
void CancelToken::cancel() {
    if (cancelled_) {
        return;
    }
    cancelled_ = true;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) {
        callback();
    }
}

// On a token that is already cancelled the callback runs inside this call, before it returns.
// Callers must have everything the callback uses in place by then.
void CancelToken::onCancel(std::function<void()> callback) {
    if (cancelled_) {
        callback();
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

// Replaces the value of a header with the same name in any letter case, keeping its place and
// spelling, so "accept" overwrites "Accept" instead of being sent beside it.
void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

// A missing header and one with an empty value both give an empty array; hasHeader() tells them
// apart. send relies on hasHeader(), so an explicitly empty "Accept" still suppresses the default.
QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void HttpRequest::setJsonBody(const QJsonValue& value) {
    if (value.isObject()) {
        setJsonBody(value.toObject());
    } else if (value.isArray()) {
        setJsonBody(value.toArray());
    } else {
        // QJsonDocument holds only objects and arrays, so a scalar is written inside an array and
        // the brackets are cut off: 3 becomes "[3]" and then "3", and null becomes the text
        // "null".
        QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        body = text.mid(1, text.size() - 2);
    }
}

void HttpRequest::setJsonBody(const QJsonObject& value) {
    body = QJsonDocument(value).toJson(QJsonDocument::Compact);
}

void HttpRequest::setJsonBody(const QJsonArray& value) {
    body = QJsonDocument(value).toJson(QJsonDocument::Compact);
}

// Names and values are encoded separately before they are joined, so an "&" or "=" inside a value
// becomes %26 or %3D and cannot split the pair. The order of the pairs and repeated names are
// kept.
QByteArray HttpRequest::encodedQuery() const {
    QByteArrayList parts;
    parts.reserve(query.size());
    for (const auto& [key, value] : query) {
        parts.append(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    }
    return parts.join('&');
}

namespace {

// The base address without its final slashes; QUrl::StripTrailingSlash keeps the lone "/" of a root path,
// which would double the slash before a path.
QByteArray withoutTrailingSlashes(const QUrl& base) {
    QByteArray encoded = base.toEncoded();
    // A loop rather than a single chop, since a base may end in several slashes.
    while (encoded.endsWith('/')) {
        encoded.chop(1);
    }
    return encoded;
}

}  // namespace

QString HttpRequest::pathForLog() const {
    // Parsing the path as a URL drops the host and query of a full address, so neither reaches the
    // log nor the text of an HttpError.
    return QUrl(path).path();
}

// A path that is itself a full http or https address replaces the base; other paths are appended
// with exactly one slash between. A base ending in "/api/" and the path "orders/7" give
// "/api/orders/7". The prefix test is case-sensitive.
QUrl HttpRequest::url(const QUrl& base) const {
    QByteArray address;
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) {
        address = path.toUtf8();
    } else {
        QByteArray root = withoutTrailingSlashes(base);
        // "%" and "?" are not in the list of kept characters, so a relative path must come
        // unencoded: "a%20b" would turn into "a%2520b", and a "?" becomes %3F rather than starting
        // a query. Parameters belong in the query member.
        address = root + (path.startsWith('/') ? QByteArray() : QByteArray("/")) +
                  QUrl::toPercentEncoding(path, "/:@!$&'()*+,;=-._~");
    }
    if (!query.isEmpty()) {
        // A full address may bring a query of its own, such as a signed upload address; the
        // parameters are then added with "&" instead of a second "?".
        address += (address.contains('?') ? '&' : '?') + encodedQuery();
    }
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

// Compares names without regard to case, as HTTP does, and returns the first match when a header
// was received more than once.
QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return {};
}

QJsonObject HttpResponse::object() const {
    return json::asObject(data, QStringLiteral("answer"));
}

QJsonArray HttpResponse::array() const {
    return json::asArray(data, QStringLiteral("answer"));
}

QString httpErrorKindName(HttpErrorKind kind) {
    // The switch has no default, so compilers that check enum switches can point out a kind added
    // without a name here.
    switch (kind) {
        case HttpErrorKind::connectionTimeout:
            return QStringLiteral("connectionTimeout");
        case HttpErrorKind::sendTimeout:
            return QStringLiteral("sendTimeout");
        case HttpErrorKind::receiveTimeout:
            return QStringLiteral("receiveTimeout");
        case HttpErrorKind::badResponse:
            return QStringLiteral("badResponse");
        case HttpErrorKind::connectionError:
            return QStringLiteral("connectionError");
        case HttpErrorKind::cancel:
            return QStringLiteral("cancel");
        case HttpErrorKind::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

HttpError::HttpError(HttpErrorKind kind, HttpRequest request, std::optional<HttpResponse> response,
                     QString message, std::exception_ptr cause)
    : kind(kind),
      request(std::move(request)),
      response(std::move(response)),
      message(std::move(message)),
      cause(std::move(cause)) {
    // The parameters of the same names have been moved from by now, so the text must be read
    // through this->; only kind, a plain enum, can be used directly. A result looks like
    // "badResponse: GET /orders (status 404)".
    what_ = (httpErrorKindName(kind) + QStringLiteral(": ") + this->request.method.toUpper() +
             QLatin1Char(' ') + this->request.pathForLog() +
             (this->message.isEmpty() ? QString() : QStringLiteral(" (") + this->message + ')'))
                .toUtf8();
}

// Everything but GET, HEAD and OPTIONS counts as a write, including verbs unknown here. send then
// gives it a one-shot body and may report its outcome as unknown, so a new read-only verb has to
// be added to this list.
bool isWriteMethod(const QString& method) {
    const QString verb = method.toUpper();
    return verb != QLatin1String("GET") && verb != QLatin1String("HEAD") && verb != QLatin1String("OPTIONS");
}

bool isUnknownWriteOutcome(const std::exception& error) {
    const auto* httpError = dynamic_cast<const HttpError*>(&error);
    return httpError && httpError->outcomeUnknown;
}

bool isUnknownWriteOutcome(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so no error is answered before the
    // try block.
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return isUnknownWriteOutcome(caught);
    } catch (...) {
        return false;
    }
}

InterceptorStep InterceptorStep::next(HttpResponse response) {
    InterceptorStep step;
    step.response = std::move(response);
    return step;
}

InterceptorStep InterceptorStep::next(HttpError error) {
    InterceptorStep step;
    step.error = std::move(error);
    return step;
}

// callFollowing decides whether the interceptors after the one that resolved still see the
// response. It matters for onRequest and onError; in the response chain a resolve ends the walk
// either way.
InterceptorStep InterceptorStep::resolve(HttpResponse response, bool callFollowing) {
    InterceptorStep step;
    step.action = Action::resolve;
    step.response = std::move(response);
    step.callFollowing = callFollowing;
    return step;
}

// With callFollowing the error goes on to the onError of the interceptors after the rejecting one;
// without it the error is thrown straight away. An onError that rejects always ends the chain.
InterceptorStep InterceptorStep::reject(HttpError error, bool callFollowing) {
    InterceptorStep step;
    step.action = Action::reject;
    step.error = std::move(error);
    step.callFollowing = callFollowing;
    return step;
}

// The default hooks change nothing and let the chain go on, so an interceptor overrides just the
// ones it needs.
QCoro::Task<InterceptorStep> Interceptor::onRequest(HttpRequest&) {
    co_return InterceptorStep::next();
}

QCoro::Task<InterceptorStep> Interceptor::onResponse(const HttpResponse&) {
    co_return InterceptorStep::next();
}

QCoro::Task<InterceptorStep> Interceptor::onError(const HttpError&) {
    co_return InterceptorStep::next();
}

// Ports are compared after filling in the scheme's default, so an https address without a port
// equals the same host with port 443, while port 8443 differs. Every scheme other than https is
// given 80.
bool isSameOrigin(const QUrl& first, const QUrl& second) {
    const auto defaultPort = [](const QUrl& url) {
        return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    };
    return first.scheme().compare(second.scheme(), Qt::CaseInsensitive) == 0 &&
           first.host().compare(second.host(), Qt::CaseInsensitive) == 0 &&
           first.port(defaultPort(first)) == second.port(defaultPort(second));
}

// Joins a path to the origin and then checks the result instead of the input, since parsing
// decides which host an address names. With an empty origin, for example, "//other/x" would name
// the host "other"; such an address is refused with an empty string.
QString addressOnOrigin(const QUrl& origin, const QString& path) {
    const QString root = QString::fromUtf8(withoutTrailingSlashes(origin));
    const QString separator =
        path.isEmpty() || path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const QString address = root + separator + path;
    if (!isSameOrigin(QUrl(address), origin)) {
        qCWarning(lcHttp).noquote() << "A public address that leaves the service's host was refused";
        return {};
    }
    return address;
}

QString HttpClient::publicAddress(const QString& path) const {
    return addressOnOrigin(baseUrl_, path);
}

HttpClient::HttpClient(QUrl baseUrl, QObject* parent)
    : QObject(parent), baseUrl_(std::move(baseUrl)), network_(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() {
    if (sharedClient == this) {
        sharedClient = nullptr;
    }
}

HttpClient& HttpClient::instance() {
    if (!sharedClient) {
        // Created without a parent, so Qt's object tree does not delete it.
        sharedClient = new HttpClient(apiOrigin());
    }
    return *sharedClient;
}

// Only the pointer is stored: ownership stays with the caller, and a client set earlier is not
// deleted. After a null pointer the next instance() creates a fresh client.
void HttpClient::setInstance(HttpClient* client) {
    sharedClient = client;
}

// The order of adding is the order of calling for requests, responses and errors alike; the way
// back is not reversed.
void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

void HttpClient::removeInterceptor(const std::shared_ptr<Interceptor>& interceptor) {
    std::erase(interceptors_, interceptor);
}

// Stores the text of body.toJson() as it is. Going through QJsonObject would sort the keys and
// lose their order.
HttpRequest makeOrderedRequest(QString method, QString path, const OrderedJsonObject& body, QueryParams query,
                               QVariantMap extra) {
    HttpRequest request =
        makeRequest(std::move(method), std::move(path), std::nullopt, std::move(query), std::move(extra));
    request.body = body.toJson();
    return request;
}

HttpRequest makeRequest(QString method, QString path, std::optional<QJsonValue> body, QueryParams query,
                        QVariantMap extra) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(query);
    request.extra = std::move(extra);
    // No body and a JSON null differ: nullopt leaves request.body unset, while a null value sends
    // the four characters "null".
    if (body) {
        request.setJsonBody(*body);
    }
    return request;
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, QueryParams query, QVariantMap extra) {
    return fetch(makeRequest(QStringLiteral("GET"), std::move(path), std::nullopt, std::move(query),
                             std::move(extra)));
}

// A successful answer is left in rawBody and data is not filled, which suits files and other
// content that is not JSON. Failed answers are decoded all the same.
QCoro::Task<HttpResponse> HttpClient::getUndecoded(QString path, QueryParams query, QVariantMap extra) {
    HttpRequest request =
        makeRequest(QStringLiteral("GET"), std::move(path), std::nullopt, std::move(query), std::move(extra));
    request.decodeJson = false;
    return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, std::optional<QJsonValue> body, QueryParams query,
                                           QVariantMap extra) {
    return fetch(makeRequest(QStringLiteral("POST"), std::move(path), std::move(body), std::move(query),
                             std::move(extra)));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, std::optional<QJsonValue> body, QueryParams query,
                                          QVariantMap extra) {
    return fetch(makeRequest(QStringLiteral("PUT"), std::move(path), std::move(body), std::move(query),
                             std::move(extra)));
}

QCoro::Task<HttpResponse> HttpClient::patch(QString path, std::optional<QJsonValue> body, QueryParams query,
                                            QVariantMap extra) {
    return fetch(makeRequest(QStringLiteral("PATCH"), std::move(path), std::move(body), std::move(query),
                             std::move(extra)));
}

// Not a coroutine itself: the body is turned into text before fetch is called, so the referenced
// object need not outlive this call even though the request goes on.
QCoro::Task<HttpResponse> HttpClient::post(QString path, const OrderedJsonObject& body, QueryParams query,
                                           QVariantMap extra) {
    return fetch(makeOrderedRequest(QStringLiteral("POST"), std::move(path), body, std::move(query),
                                    std::move(extra)));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, const OrderedJsonObject& body, QueryParams query,
                                          QVariantMap extra) {
    return fetch(
        makeOrderedRequest(QStringLiteral("PUT"), std::move(path), body, std::move(query), std::move(extra)));
}

QCoro::Task<HttpResponse> HttpClient::del(QString path, std::optional<QJsonValue> body, QueryParams query,
                                          QVariantMap extra) {
    return fetch(makeRequest(QStringLiteral("DELETE"), std::move(path), std::move(body), std::move(query),
                             std::move(extra)));
}

// Request interceptors get the request by reference, so each sees the edits of those before it.
// One that resolves or rejects ends the phase and nothing is sent; with callFollowing the chain
// goes on after it, at i + 1. The outcome of a request that was sent starts at the first
// interceptor again.
QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request) {
    // Interceptors may be added while a request is under way; each request walks the chain it started with.
    const auto chain = interceptors_;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        InterceptorStep step = co_await chain[i]->onRequest(request);
        if (step.action == InterceptorStep::Action::resolve) {
            if (step.callFollowing) {
                co_return co_await runResponseChain(i + 1, std::move(*step.response));
            }
            co_return std::move(*step.response);
        }
        if (step.action == InterceptorStep::Action::reject) {
            if (step.callFollowing) {
                co_return co_await runErrorChain(i + 1, std::move(*step.error));
            }
            throw std::move(*step.error);
        }
    }
    // The failure is carried out of the try block because co_await is not allowed inside a catch
    // handler. Only HttpError is caught; other exceptions go to the caller without passing the
    // error chain.
    std::optional<HttpError> failure;
    std::optional<HttpResponse> response;
    try {
        response = co_await send(request);
    } catch (const HttpError& error) {
        failure = error;
    }
    if (failure) {
        co_return co_await runErrorChain(0, std::move(*failure));
    }
    co_return co_await runResponseChain(0, std::move(*response));
}

QCoro::Task<HttpResponse> HttpClient::runResponseChain(std::size_t from, HttpResponse response) {
    const auto chain = interceptors_;
    for (std::size_t i = from; i < chain.size(); ++i) {
        InterceptorStep step = co_await chain[i]->onResponse(response);
        // An interceptor that continues without a response of its own leaves the current one in
        // place; with one, it replaces what the following interceptors and the caller get.
        if (step.response && step.action == InterceptorStep::Action::next) {
            response = std::move(*step.response);
        }
        if (step.action == InterceptorStep::Action::resolve) {
            co_return std::move(*step.response);
        }
        if (step.action == InterceptorStep::Action::reject) {
            if (step.callFollowing) {
                // Starting at i + 1 keeps the interceptor that rejected the response from handling
                // its own error.
                co_return co_await runErrorChain(i + 1, std::move(*step.error));
            }
            throw std::move(*step.error);
        }
    }
    co_return response;
}

// Can still end well: an interceptor may resolve the error, for example with the answer of a
// repeated request. An error that no interceptor resolves or rejects is logged once at the end and
// thrown.
QCoro::Task<HttpResponse> HttpClient::runErrorChain(std::size_t from, HttpError error) {
    const auto chain = interceptors_;
    for (std::size_t i = from; i < chain.size(); ++i) {
        InterceptorStep step = co_await chain[i]->onError(error);
        if (step.error && step.action == InterceptorStep::Action::next) {
            error = std::move(*step.error);
        }
        if (step.action == InterceptorStep::Action::resolve) {
            if (step.callFollowing) {
                co_return co_await runResponseChain(i + 1, std::move(*step.response));
            }
            co_return std::move(*step.response);
        }
        if (step.action == InterceptorStep::Action::reject) {
            throw std::move(*step.error);
        }
    }
    logFailure(error);
    throw error;
}

// Performs one exchange without interceptors. It starts the reply, attaches the watchers, waits
// for it to finish and then sorts the outcome: too large, ended without a status, or answered. The
// request is taken by value because the frame uses it after suspending and moves it into the
// result.
QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    const QUrl address = request.url(baseUrl_);
    QNetworkRequest networkRequest(address);
    // A request to the service carries the session token: a redirect may not take it to another host or
    // port. Outside addresses (uploads, logos) keep Qt's default, which never leaves HTTPS.
    if (!baseUrl_.isEmpty() && isSameOrigin(address, baseUrl_)) {
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::SameOriginRedirectPolicy);
    }
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    // The request's own headers were set above, so the defaults here and for Accept step in only
    // where the caller gave none.
    if (request.body && !request.hasHeader("Content-Type")) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    }
    if (!request.hasHeader("Accept")) {
        networkRequest.setRawHeader("Accept", "application/json");
    }

    const QByteArray verb = request.method.toUpper().toUtf8();
    const bool write = isWriteMethod(request.method);
    QNetworkReply* reply = nullptr;
    QPointer<OneShotBody> oneShot;
    if (write) {
        oneShot = new OneShotBody(request.body.value_or(QByteArray()));
        // Unbuffered, the network reads the body as it sends it; buffered, it could rewind it.
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, oneShot->length());
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply = network_->sendCustomRequest(networkRequest, verb, oneShot.data());
        // The network reads from the body while the reply runs, so the body must live as long; as
        // a child it is deleted together with the reply.
        oneShot->setParent(reply);
    } else {
        reply = request.body ? network_->sendCustomRequest(networkRequest, verb, *request.body)
                             : network_->sendCustomRequest(networkRequest, verb);
    }
    // A write without a body shows no sign of going out: its head leaves as soon as the connection stands.
    // Its wait is timed as the wait for an answer from the start.
    const bool silentWrite = oneShot && oneShot->length() == 0;
    // Becomes null when the reply is deleted. Timer and token callbacks can be called after that,
    // so they go through this pointer rather than the raw one.
    QPointer<QNetworkReply> guard(reply);
    // The answer is taken out of the reply as it arrives and the reply reads no further ahead than this, so
    // an answer over its ceiling is cut off after a few chunks instead of being held whole first.
    reply->setReadBufferSize(kReadAheadBytes);

    // Time-outs by phase: connecting, sending the request, then silence while waiting for the answer.
    auto timedOut = std::make_shared<std::optional<HttpErrorKind>>();
    std::shared_ptr<ClockTimer> timer;
    // Replaces the running phase timer; without the cancel, the limit of an earlier phase would
    // still abort the reply. The flag is set before abort() because aborting can resume the
    // coroutine, which reads it. isRunning() keeps a finished reply from being marked as timed
    // out.
    auto arm = [&timer, timedOut, guard](std::chrono::milliseconds delay, HttpErrorKind kind) {
        if (timer) {
            timer->cancel();
        }
        timer = Clock::instance().startTimer(delay, [timedOut, guard, kind] {
            if (guard && guard->isRunning()) {
                *timedOut = kind;
                guard->abort();
            }
        });
    };
    if (silentWrite) {
        // One wait covers both connecting and answering here, so it gets the longer limit: with 10
        // s to connect and 30 s to receive, it lasts 30 s.
        arm(std::max(request.connectTimeout, request.receiveTimeout), HttpErrorKind::receiveTimeout);
    } else {
        arm(request.connectTimeout, HttpErrorKind::connectionTimeout);
    }
    // Starting as connected for a silent write keeps markConnected from swapping its long wait for
    // the send time-out.
    bool connected = silentWrite;
    auto markConnected = [&] {
        if (!connected) {
            connected = true;
            arm(request.sendTimeout, HttpErrorKind::sendTimeout);
        }
    };
    if (oneShot) {
        oneShot->onFirstRead(markConnected);
    }
    // Also serves a request with a body that is not a write: it has no OneShotBody whose first
    // read would show that the connection stands.
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64 sent, qint64) {
        if (sent > 0) {
            markConnected();
        }
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [&] {
        connected = true;
        arm(request.receiveTimeout, HttpErrorKind::receiveTimeout);
    });
    // Each sign of the answer restarts the silence timer. Setting connected as well stops late
    // upload progress from putting the send time-out back.
    auto receiving = [&] {
        connected = true;
        arm(request.receiveTimeout, HttpErrorKind::receiveTimeout);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, receiving);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, receiving);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, receiving);

    // A trickle of bytes restarts the receive time-out at every chunk: the exchange as a whole has a
    // deadline.
    const std::shared_ptr<ClockTimer> deadline =
        Clock::instance().startTimer(request.overallDeadline, [timedOut, guard] {
            // Covers the whole exchange, so even a request still connecting is reported as
            // receiveTimeout when this limit strikes first.
            if (guard && guard->isRunning()) {
                *timedOut = HttpErrorKind::receiveTimeout;
                guard->abort();
            }
        });

    // Aborting finishes the reply at once, which may end this coroutine: it is the last thing a handler does.
    const qint64 ceiling = request.maxAnswerBytes;
    auto tooLarge = std::make_shared<bool>(false);
    auto refuseAnswer = [tooLarge, guard] {
        if (guard && guard->isRunning()) {
            *tooLarge = true;
            guard->abort();
        }
    };
    // Kept as the chunks came and joined once at the end: growing one array would hold its old and new
    // copies at once. Shared with the handler, which the reply may outlive this frame to call.
    struct Received {
        QByteArrayList chunks;
        qint64 bytes = 0;
    };
    auto body = std::make_shared<Received>();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [guard, ceiling, refuseAnswer] {
        const QVariant announced = guard ? guard->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        // Refuses an answer by its announced length before its body is collected. An answer
        // without Content-Length passes here and is caught by the byte count below. Exactly the
        // ceiling is accepted, one byte more is not.
        if (announced.isValid() && announced.toLongLong() > ceiling) {
            refuseAnswer();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [body, guard, ceiling, refuseAnswer] {
        if (!guard) {
            return;
        }
        // The reply must be emptied at every chunk: with its limited read buffer it would stop
        // reading from the network once that is full.
        body->chunks.append(guard->readAll());
        body->bytes += body->chunks.last().size();
        if (body->bytes > ceiling) {
            refuseAnswer();
        }
    });

    auto cancelled = std::make_shared<bool>(false);
    if (request.cancelToken) {
        // The callback stays with the token after this request has ended, so it holds only the
        // guarded pointer and a shared flag, nothing from this frame. A token cancelled beforehand
        // aborts the reply right here.
        request.cancelToken->onCancel([guard, cancelled] {
            if (guard && guard->isRunning()) {
                *cancelled = true;
                guard->abort();
            }
        });
    }

    Completer<bool> finished;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [finished]() mutable { finished.complete(true); });
    // The reply may already be finished, for instance through a token cancelled beforehand. Its
    // signal came before the connection above, and without this check the wait would never end.
    if (reply->isFinished()) {
        finished.complete(true);
    }
    co_await finished;
    if (timer) {
        timer->cancel();
    }
    deadline->cancel();
    // Whether any of a write may have reached the backend: a body is read only on its way out, and an empty
    // one leaves with the connection, so then only a failure to connect at all rules it out.
    bool mayHaveGoneOut = false;
    if (oneShot) {
        // The callback refers to locals of this frame while the body lives on until the reply is
        // deleted, so it is detached first.
        oneShot->onFirstRead({});
        const bool abortedHere = *timedOut || *cancelled;
        // A body decides by whether it was read. Without one, an unknown host gives false, while a
        // time-out or cancellation from here gives true, since the head may have left by then.
        mayHaveGoneOut =
            oneShot->length() > 0 ? oneShot->handedOut() : abortedHere || !isNeverSent(reply->error());
    }
    // Several handlers hold references into this frame and must not fire once it is gone.
    // deleteLater rather than delete, because the coroutine may have been resumed from within one
    // of the reply's own signals; the reply stays readable below as nothing suspends any more.
    reply->disconnect();
    reply->deleteLater();
    // Picks up bytes that no readyRead handler took. They count towards the ceiling too, so the
    // size is checked again before the result is sorted.
    if (!*tooLarge && !*timedOut && !*cancelled) {
        body->chunks.append(reply->readAll());
        body->bytes += body->chunks.last().size();
        *tooLarge = body->bytes > ceiling;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*tooLarge) {
        // The partial body is dropped, but the status and headers go into the error when they had
        // arrived, so handlers can still see how the backend answered.
        body->chunks.clear();
        std::optional<HttpResponse> answered;
        if (status.isValid()) {
            answered.emplace();
            answered->statusCode = status.toInt();
            answered->statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            for (const auto& pair : reply->rawHeaderPairs()) {
                answered->headers.append(pair);
            }
            answered->request = request;
        }
        const QString message = QStringLiteral("answer larger than %1 bytes").arg(ceiling);
        throw HttpError(HttpErrorKind::badResponse, std::move(request), std::move(answered), message);
    }
    if (*timedOut || *cancelled || !status.isValid()) {
        // The client's own flags come before the reply's error: abort() reports
        // OperationCanceledError for time-outs too, and kindOf would call them all cancel.
        const HttpErrorKind kind = *timedOut    ? **timedOut
                                   : *cancelled ? HttpErrorKind::cancel
                                                : kindOf(reply->error());
        HttpError error(kind, std::move(request), std::nullopt, reply->errorString());
        // Only a write can leave this doubt. Callers find it through isUnknownWriteOutcome() and
        // must not take such a failure as proof that nothing was changed.
        error.outcomeUnknown = write && mayHaveGoneOut;
        throw error;
    }

    HttpResponse response;
    response.statusCode = status.toInt();
    response.statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    for (const auto& pair : reply->rawHeaderPairs()) {
        response.headers.append(pair);
    }
    // A single chunk is moved out without copying; only several need joining.
    response.rawBody = body->chunks.size() == 1 ? body->chunks.takeFirst() : body->chunks.join();
    body->chunks.clear();
    const bool succeeded = response.statusCode >= 200 && response.statusCode <= 299;
    // Failed answers are decoded even when the caller asked for raw bytes, so error handling can
    // read a JSON error body.
    if (!succeeded || request.decodeJson) {
        response.data = decodeBody(response.rawBody);
    }
    response.isRedirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
    response.request = std::move(request);
    if (!succeeded) {
        // The error holds the request both by itself and inside the response, so it is copied
        // before the response is moved away.
        HttpRequest failed = response.request;
        throw HttpError(HttpErrorKind::badResponse, std::move(failed), std::move(response),
                        QStringLiteral("status %1").arg(status.toInt()));
    }
    co_return response;
}
