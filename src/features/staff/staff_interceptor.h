#pragma once

#include "core/completer.h"
#include "core/http_client.h"

#include <functional>
#include <memory>
#include <optional>

// Turns the backend's 428 refusals for want of a staff sign-in, a fresh PIN or an open shift into one shared
// prompt, then re-sends the refused request once. Also notes every successful answer in LastSeenByServer.
class StaffGateInterceptor : public Interceptor {
public:
    static inline const QString retriedExtra = QStringLiteral("staff_retried");
    static inline const QString signInRequired = QStringLiteral("STAFF_SIGN_IN_REQUIRED");
    static inline const QString pinRequired = QStringLiteral("PIN_REQUIRED");
    static inline const QString shiftRequired = QStringLiteral("SHIFT_REQUIRED");

    // reloadConfiguration starts the session's configuration reload without waiting for it.
    StaffGateInterceptor(HttpClient& client, std::function<void()> reloadConfiguration);

    QCoro::Task<InterceptorStep> onResponse(const HttpResponse& response) override;
    QCoro::Task<InterceptorStep> onError(const HttpError& error) override;

    void setReloadConfiguration(std::function<void()> reload) { reloadConfiguration_ = std::move(reload); }
    bool promptInFlight() const { return promptInFlight_.has_value(); }

    // For screens that offer a prompt of their own (the cash drawer's "Open shift"): joins the prompt in
    // flight, or opens the one of the code, so that two dialogs never stack. False when nothing can be shown.
    QCoro::Task<bool> joinOrStartPrompt(QString code);

    // The gate installed on the shared client, if any.
    static std::shared_ptr<StaffGateInterceptor> installed();

private:
    std::optional<Completer<bool>> promptOnce(const QString& code);
    QCoro::Task<> runPrompt(QString code, Completer<bool> completion);
    static void noteServerSawUs();

    HttpClient& client_;
    std::function<void()> reloadConfiguration_;
    std::optional<Completer<bool>> promptInFlight_;
};

// Appends the staff gate to the client's chain; called once at start-up, after the de-duplication
// interceptor.
std::shared_ptr<StaffGateInterceptor> installStaffInterceptor(HttpClient& client,
                                                              std::function<void()> reloadConfiguration = {});
