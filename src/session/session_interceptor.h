#pragma once

#include "core/http_client.h"

#include <functional>

class SessionTokenStore;

// True when a request got no answer at all (a time-out or a connection failure); a cancelled request is not
// one.
bool isNoAnswer(const HttpError& error);

// The last interceptor of the shared client: adds the stored session token and the application headers to
// every request, forgets the token on a 410 answer and reports requests that got no answer.
class SessionInterceptor : public Interceptor {
public:
    SessionInterceptor(SessionTokenStore& store, std::function<void()> onNoAnswer);

    static inline const QByteArray tokenHeader = "X-Session-Token";

    QCoro::Task<InterceptorStep> onRequest(HttpRequest& request) override;
    QCoro::Task<InterceptorStep> onError(const HttpError& error) override;

private:
    SessionTokenStore& store_;
    std::function<void()> onNoAnswer_;
};
