#pragma once

#include "core/http_client.h"

#include <QPointer>

#include <functional>

class SessionTokenStore;

// True when a request got no answer at all (a time-out or a connection failure); a cancelled request is not
// one.
bool isNoAnswer(const HttpError& error);

// The last interceptor of the shared client: adds the application headers to every request and the stored
// session token to those for the client's own origin, forgets the token on a 410 answer and reports requests
// that got no answer.
class SessionInterceptor : public Interceptor {
public:
    // The client whose origin receives the token defaults to the shared one.
    SessionInterceptor(SessionTokenStore& store, std::function<void()> onNoAnswer,
                       HttpClient* client = nullptr);

    static inline const QByteArray tokenHeader = "X-Session-Token";

    QCoro::Task<InterceptorStep> onRequest(HttpRequest& request) override;
    QCoro::Task<InterceptorStep> onError(const HttpError& error) override;

    // A token sent while the store holds none: the logout forgets the stored token first and still signs out
    // with it. Never written anywhere; none drops it.
    void holdToken(std::optional<QString> token) { heldToken_ = std::move(token); }

private:
    bool isForOrigin(const HttpRequest& request) const;

    SessionTokenStore& store_;
    std::optional<QString> heldToken_;
    std::function<void()> onNoAnswer_;
    QPointer<HttpClient> client_;
};
