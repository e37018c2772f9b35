/*
 * Joins identical GET requests that overlap in time. The first becomes the leader: onRequest files
 * a completion under its key, tags the request with that key and lets it go on, while later ones
 * wait on the same completion. When the leader ends, onResponse or onError finds the entry through
 * the tag, removes it and passes the outcome on; a timer fails the completion if it is still open
 * after the guard delay.
 */
#include "core/request_dedup.h"

#include "core/clock.h"

namespace {

bool isGet(const QString& method) {
    return method.toUpper() == QLatin1String("GET");
}

}  // namespace

QString RequestDedupInterceptor::keyFor(const HttpRequest& request, const QUrl& base) {
    // A caller that reads the body itself gets no decoded data, so it never shares an answer with one that
    // expects it.
    const QString method =
        request.decodeJson ? request.method : request.method + QStringLiteral(" undecoded");
    return method + QLatin1Char('|') + QString::fromUtf8(request.url(base).toEncoded());
}

QCoro::Task<InterceptorStep> RequestDedupInterceptor::onRequest(HttpRequest& request) {
    if (!isGet(request.method)) {
        co_return InterceptorStep::next();
    }
    const QString key = keyFor(request, (client_ ? *client_ : HttpClient::instance()).baseUrl());
    const auto existing = inFlight_.constFind(key);
    if (existing != inFlight_.constEnd()) {
        // A follower waits for the leader and goes straight back to its caller, past the later interceptors.
        const Completion completion = *existing;
        // The completion above is a copy, since the table can change during the wait and leave the
        // iterator dangling. Afterwards either the answer or the failure is set.
        std::exception_ptr failure;
        std::optional<HttpResponse> answer;
        try {
            answer = co_await completion;
        } catch (...) {
            failure = std::current_exception();
        }
        if (answer) {
            co_return InterceptorStep::resolve(copyFor(*answer, request));
        }
        // Rethrowing sorts the failure by type: an HttpError is passed on as it is, anything else
        // is wrapped in one that carries this follower's request.
        try {
            std::rethrow_exception(failure);
        } catch (const HttpError& error) {
            co_return InterceptorStep::reject(error);
        } catch (...) {
            co_return InterceptorStep::reject(HttpError(HttpErrorKind::unknown, request, std::nullopt,
                                                        QString(), std::current_exception()));
        }
    }
    // Nothing suspends between the lookup and this insert, so no identical request can slip in
    // between and become a second leader.
    Completion completion;
    inFlight_.insert(key, completion);
    request.extra.insert(dedupKeyExtra, key);
    startGuard(key, completion, request);
    co_return InterceptorStep::next();
}

QCoro::Task<InterceptorStep> RequestDedupInterceptor::onResponse(const HttpResponse& response) {
    if (isGet(response.request.method)) {
        settle(response.request, [&response](Completion& completion) { completion.complete(response); });
    } else {
        // The removed completions stay pending: their followers fail when the leader's guard expires.
        inFlight_.clear();
    }
    co_return InterceptorStep::next();
}

QCoro::Task<InterceptorStep> RequestDedupInterceptor::onError(const HttpError& error) {
    settle(error.request,
           [&error](Completion& completion) { completion.fail(std::make_exception_ptr(error)); });
    co_return InterceptorStep::next();
}

void RequestDedupInterceptor::startGuard(const QString& key, Completion completion,
                                         const HttpRequest& leader) {
    // The weak pointer keeps the timer from prolonging the interceptor's life; the completion is
    // held by value, so it can be failed even when the interceptor is gone.
    Clock::instance().startTimer(guardDelay, [self = weak_from_this(), key, completion, leader]() mutable {
        if (auto table = self.lock()) {
            const auto entry = table->inFlight_.constFind(key);
            // The key may by now belong to a newer leader, whose entry must stay.
            if (entry != table->inFlight_.constEnd() && entry->sameAs(completion)) {
                table->inFlight_.erase(entry);
            }
        }
        if (!completion.isCompleted()) {
            completion.fail(std::make_exception_ptr(
                HttpError(HttpErrorKind::unknown, leader, std::nullopt, guardExpiredMessage)));
        }
    });
}

void RequestDedupInterceptor::settle(const HttpRequest& request,
                                     const std::function<void(Completion&)>& action) {
    // Without the tag this is an invalid QVariant, so an untagged request stops here.
    const QVariant key = request.extra.value(dedupKeyExtra);
    if (key.typeId() != QMetaType::QString) {
        return;
    }
    const auto entry = inFlight_.find(key.toString());
    if (entry == inFlight_.end()) {
        return;
    }
    // The copy outlives the erased entry, and the key is free before the action runs.
    Completion completion = *entry;
    inFlight_.erase(entry);
    if (!completion.isCompleted()) {
        action(completion);
    }
}

HttpResponse RequestDedupInterceptor::copyFor(const HttpResponse& answer, const HttpRequest& follower) {
    HttpResponse copy = answer;  // the decoded body is implicitly shared, not copied
    copy.request = follower;
    return copy;
}

std::shared_ptr<RequestDedupInterceptor> installDedupInterceptor(HttpClient& client) {
    // A shared pointer must own the interceptor, or weak_from_this in startGuard would yield
    // nothing and expired entries would stay in the table.
    auto interceptor = std::make_shared<RequestDedupInterceptor>(&client);
    client.addInterceptor(interceptor);
    return interceptor;
}
