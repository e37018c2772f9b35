#pragma once

#include "core/completer.h"
#include "core/http_client.h"

#include <QHash>

#include <chrono>

// Lets only one of several identical GET requests reach the network at a time; the others receive copies of
// its answer. A successful write empties the table, since it may change what a running GET returns.
class RequestDedupInterceptor : public Interceptor,
                                public std::enable_shared_from_this<RequestDedupInterceptor> {
public:
    explicit RequestDedupInterceptor(const HttpClient* client = nullptr) : client_(client) {}

    static constexpr std::chrono::seconds guardDelay{45};
    static inline const QString dedupKeyExtra = QStringLiteral("dedup_key");
    static inline const QString guardExpiredMessage =
        QStringLiteral("Dedup guard expired before the request settled.");

    QCoro::Task<InterceptorStep> onRequest(HttpRequest& request) override;
    QCoro::Task<InterceptorStep> onResponse(const HttpResponse& response) override;
    QCoro::Task<InterceptorStep> onError(const HttpError& error) override;

    int inFlightCount() const { return static_cast<int>(inFlight_.size()); }

    static QString keyFor(const HttpRequest& request, const QUrl& base);

private:
    using Completion = Completer<HttpResponse>;

    void startGuard(const QString& key, Completion completion, const HttpRequest& leader);
    void settle(const HttpRequest& request, const std::function<void(Completion&)>& action);
    static HttpResponse copyFor(const HttpResponse& answer, const HttpRequest& follower);

    const HttpClient* client_;
    QHash<QString, Completion> inFlight_;
};

// Appends the de-duplication interceptor to the client's chain; called once, before any other interceptor.
std::shared_ptr<RequestDedupInterceptor> installDedupInterceptor(HttpClient& client);
