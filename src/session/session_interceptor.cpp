/*
 * Adds the session token and the application headers to outgoing requests, and reacts to failed
 * ones. Before a request, the token comes from the store or else from the held copy, and only for
 * the client's own origin. After an error, a missing answer is reported through the callback, and
 * a 410 removes the stored token. Both hooks end in next() on every path.
 */
#include "session/session_interceptor.h"

#include "core/app_version.h"
#include "session/session_token_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "dovrel.session")

bool isNoAnswer(const HttpError& error) {
    // A cancelled request has no response either, but that says nothing about the connection, so
    // it does not count.
    return !error.response && error.kind != HttpErrorKind::cancel;
}

SessionInterceptor::SessionInterceptor(SessionTokenStore& store, std::function<void()> onNoAnswer,
                                       HttpClient* client)
    : store_(store), onNoAnswer_(std::move(onNoAnswer)), client_(client) {}

bool SessionInterceptor::isForOrigin(const HttpRequest& request) const {
    // The base URL is read anew for each request, so a changed one takes effect at once.
    const QUrl origin = (client_ ? *client_ : HttpClient::instance()).baseUrl();
    return isSameOrigin(request.url(origin), origin);
}

QCoro::Task<InterceptorStep> SessionInterceptor::onRequest(HttpRequest& request) {
    // An absolute address elsewhere never sees the token.
    if (isForOrigin(request)) {
        std::optional<QString> token = co_await store_.read();
        // The stored token wins; the held one serves only while the store has none.
        if (!token) {
            token = heldToken_;
        }
        if (token) {
            request.setHeader(tokenHeader, token->toUtf8());
        }
    }
    for (const auto& [name, value] : co_await frontendAppInfo()) {
        request.setHeader(name, value);
    }
    qCDebug(lcSession).noquote() << request.method.toUpper() << request.pathForLog();
    co_return InterceptorStep::next();
}

QCoro::Task<InterceptorStep> SessionInterceptor::onError(const HttpError& error) {
    if (isNoAnswer(error)) {
        if (onNoAnswer_) {
            onNoAnswer_();
        }
        co_return InterceptorStep::next();
    }
    // Only a cancelled request gets this far without a response, and it has no status to look at.
    if (!error.response) {
        co_return InterceptorStep::next();
    }
    const int status = error.response->statusCode;
    // Bodies are never logged: the authentication API's carry the session token, the others guests' data.
    qCDebug(lcSession).noquote() << error.request.method.toUpper() << error.request.pathForLog() << "status"
                                 << status;
    // Other statuses leave the token in place, including the 401 that is a normal answer when a
    // login code is requested.
    if (status == 410) {
        co_await store_.remove();
        qCDebug(lcSession) << "Removing session_token as status is 410";
    }
    co_return InterceptorStep::next();
}
