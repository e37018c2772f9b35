#include "features/feedback/app_feedback_service.h"

#include "http_client.h"

#include <QtMath>

QJsonObject AppFeedback::toJson() const {
    return {
        {QStringLiteral("score"), score},     {QStringLiteral("review"), review},
        {QStringLiteral("screen"), screen},   {QStringLiteral("app_version"), appVersion},
        {QStringLiteral("variant"), variant}, {QStringLiteral("trigger"), trigger},
    };
}

QString feedbackScreenText(const QSizeF& windowSize) {
    return QStringLiteral("%1x%2").arg(qRound(windowSize.height())).arg(qRound(windowSize.width()));
}

QCoro::Task<> AppFeedbackService::submit(AppFeedback feedback) {
    const QJsonObject body = feedback.toJson();
    co_await HttpClient::instance().post(QStringLiteral("/api/user/app-feedback/"), body);
}
