/*
 * Sits in the HTTP client's chain and turns certain refused requests into a prompt followed by one
 * retry. onError() sorts the refusal by its code, waits on the prompt that promptOnce() supplies,
 * and replaces the error with the outcome of the retry. Requests refused while a prompt is open
 * wait on the same completer in promptInFlight_, so one answer releases them together.
 * joinOrStartPrompt() gives screens the same entry without a request to retry.
 */
#include "features/staff/staff_interceptor.h"
#include "core/detached_task.h"

#include "core/clock.h"
#include "features/staff/staff_prompt.h"
#include "features/staff/staff_services.h"

#include <QJsonObject>

namespace {

// Answers within 20 seconds of the stored moment leave it alone, which spares listeners a
// changed() signal for each one; the stored moment can therefore lag by that much.
constexpr qint64 lastSeenStepMs = 20'000;

// Held weakly, so installed() gives null once the last owner has let the gate go.
std::weak_ptr<StaffGateInterceptor> installedGate;

// Whatever is not a 428 with a JSON object as its body gives an empty code, which equals none of
// the three known ones, so onError() passes the error on.
QString refusalCode(const HttpError& error) {
    if (!error.response || error.response->statusCode != 428 || !error.response->data.isObject()) {
        return {};
    }
    return error.response->data.toObject().value(QStringLiteral("code")).toString();
}

}  // namespace

StaffGateInterceptor::StaffGateInterceptor(HttpClient& client, std::function<void()> reloadConfiguration)
    : client_(client), reloadConfiguration_(std::move(reloadConfiguration)) {}

QCoro::Task<InterceptorStep> StaffGateInterceptor::onResponse(const HttpResponse&) {
    noteServerSawUs();
    co_return InterceptorStep::next();
}

void StaffGateInterceptor::noteServerSawUs() {
    const QDateTime now = Clock::instance().now();
    auto& lastSeen = LastSeenByServer::instance();
    const auto stored = lastSeen.value();
    if (!stored || stored->msecsTo(now) > lastSeenStepMs) {
        lastSeen.setValue(now);
    }
}

QCoro::Task<InterceptorStep> StaffGateInterceptor::onError(const HttpError& error) {
    // Set on the retry further down: a retry that is refused again passes on instead of opening
    // prompt after prompt.
    if (error.request.extra.value(retriedExtra).toBool()) {
        co_return InterceptorStep::next();
    }
    const QString code = refusalCode(error);
    if (code != signInRequired && code != pinRequired && code != shiftRequired) {
        co_return InterceptorStep::next();
    }
    // A prompt's own request must not wait on the prompt that is waiting for it: the prompt shows the
    // refusal.
    if (error.request.extra.value(StaffService::promptRequestExtra).toBool()) {
        co_return InterceptorStep::next();
    }
    StaffPromptProvider* provider = StaffPromptProvider::current();
    if (!provider || !provider->canPrompt()) {
        co_return InterceptorStep::next();
    }
    const auto prompt = promptOnce(code);
    if (!prompt) {
        co_return InterceptorStep::next();
    }
    const bool succeeded = co_await *prompt;
    if (!succeeded) {
        co_return InterceptorStep::next();
    }
    // A confirmed PIN goes straight to the retry; only the other two codes start a reload first.
    if ((code == signInRequired || code == shiftRequired) && reloadConfiguration_) {
        reloadConfiguration_();
    }
    HttpRequest retry = error.request;
    retry.extra.insert(retriedExtra, true);
    std::optional<HttpResponse> answer;
    std::optional<HttpError> failure;
    try {
        answer = co_await client_.fetch(retry);
    } catch (const HttpError& retryError) {
        failure = retryError;
    }
    if (answer) {
        co_return InterceptorStep::resolve(std::move(*answer));
    }
    // An exception of another type would have left the coroutine in the try block, so without an
    // answer failure is set here.
    co_return InterceptorStep::reject(std::move(*failure));
}

QCoro::Task<bool> StaffGateInterceptor::joinOrStartPrompt(QString code) {
    StaffPromptProvider* provider = StaffPromptProvider::current();
    if (!provider || !provider->canPrompt()) {
        co_return false;
    }
    const auto prompt = promptOnce(code);
    if (!prompt) {
        co_return false;
    }
    co_return co_await *prompt;
}

std::shared_ptr<StaffGateInterceptor> StaffGateInterceptor::installed() {
    return installedGate.lock();
}

std::optional<Completer<bool>> StaffGateInterceptor::promptOnce(const QString& code) {
    // The code is not compared: a request refused for want of a PIN while a sign-in prompt is open
    // waits for that sign-in, and its retry then passes or fails for good.
    if (promptInFlight_) {
        return promptInFlight_;
    }
    StaffPromptProvider* provider = StaffPromptProvider::current();
    // The provider is used without a null check, so callers must test it first, as both callers
    // here do.
    if (code == shiftRequired && !provider->hasOpenShiftPrompt()) {
        return std::nullopt;
    }
    Completer<bool> completion;
    // Stored before the prompt starts, because a prompt that answers at once lets runPrompt()
    // finish inside detach(); stored afterwards, a finished completer would stay in the holder.
    promptInFlight_ = completion;
    detach(runPrompt(code, completion), "runPrompt");
    return completion;
}

QCoro::Task<> StaffGateInterceptor::runPrompt(QString code, Completer<bool> completion) {
    StaffPromptProvider* provider = StaffPromptProvider::current();
    bool result = false;
    try {
        if (code == pinRequired) {
            result = co_await provider->promptStaffPin();
        } else if (code == shiftRequired) {
            result = co_await provider->promptOpenShift();
        } else {
            result = co_await provider->promptStaffSignIn();
        }
    } catch (...) {
        // A prompt that throws counts as closed. The exception must not escape, or the completer
        // would stay open and the waiting requests would hang.
        result = false;
    }
    // The holder is emptied before the waiting requests continue, so a refusal after this opens a new prompt.
    promptInFlight_.reset();
    completion.complete(result);
}

std::shared_ptr<StaffGateInterceptor> installStaffInterceptor(HttpClient& client,
                                                              std::function<void()> reloadConfiguration) {
    auto interceptor = std::make_shared<StaffGateInterceptor>(client, std::move(reloadConfiguration));
    client.addInterceptor(interceptor);
    installedGate = interceptor;
    return interceptor;
}
