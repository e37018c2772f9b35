/*
 * Turns one feedback answer into a JSON body with the backend's key names and posts it; a failed
 * request surfaces as an exception to whoever awaits submit().
 */
#include "features/feedback/app_feedback_service.h"

#include "core/http_client.h"

QJsonObject AppFeedback::toJson() const {
    return {
        {QStringLiteral("score"), score},     {QStringLiteral("review"), review},
        {QStringLiteral("screen"), screen},   {QStringLiteral("app_version"), appVersion},
        {QStringLiteral("variant"), variant}, {QStringLiteral("trigger"), trigger},
    };
}

QCoro::Task<> AppFeedbackService::submit(AppFeedback feedback) {
    const QJsonObject body = feedback.toJson();
    co_await HttpClient::instance().post(QStringLiteral("/api/user/app-feedback/"), body);
}
