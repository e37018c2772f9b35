/*
 * Sends the user, login and session requests through the shared HttpClient, one request per
 * method. The three reads turn the JSON answer into models, while the login, logout and
 * property-switch calls hand back the raw HttpResponse for the caller to judge. The methods share
 * no state, and they take their arguments by value so that these outlive each suspension of the
 * coroutine.
 */
#include "session/authentication_service.h"

#include "core/app_version.h"
#include "shared/service_support.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuthService, "dovrel.authentication.service")

QCoro::Task<UserConfig> AuthenticationService::getUserInfo() {
    qCDebug(lcAuthService) << "getUserInfo called";
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/user/"));
    co_return UserConfig::fromJson(response.object());
}

QCoro::Task<Essentials> AuthenticationService::getEssentials() {
    qCDebug(lcAuthService) << "getEssentials called";
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/user/essentials/"));
    co_return Essentials::fromJson(response.object());
}

QCoro::Task<QList<ChecklistStep>> AuthenticationService::getChecklist() {
    qCDebug(lcAuthService) << "getChecklist called";
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/user/checklist/"));
    // The checklist answer is read as a bare JSON array, unlike the two objects above.
    co_return ChecklistStep::listFromJson(response.array());
}

QCoro::Task<HttpResponse> AuthenticationService::requestLoginCode(QString email) {
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    co_return co_await HttpClient::instance().post(codeRequestPath, QJsonValue(body));
}

QCoro::Task<HttpResponse> AuthenticationService::confirmLoginCode(QString code) {
    QJsonObject body;
    body.insert(QStringLiteral("code"), code);
    // Built by hand instead of with post(), because the headers must be on the request before it
    // is sent.
    HttpRequest request = makeRequest(QStringLiteral("POST"), codeConfirmPath, QJsonValue(body));
    for (const auto& [name, value] : co_await frontendAppInfo()) {
        request.setHeader(name, value);
    }
    co_return co_await HttpClient::instance().fetch(request);
}

QCoro::Task<HttpResponse> AuthenticationService::deleteSession(std::shared_ptr<CancelToken> cancelToken) {
    HttpRequest request = makeRequest(QStringLiteral("DELETE"), sessionPath);
    // The request carries the token into fetch(); the default null leaves it without one.
    request.cancelToken = std::move(cancelToken);
    co_return co_await HttpClient::instance().fetch(std::move(request));
}

QCoro::Task<HttpResponse> AuthenticationService::changeOrg(qint64 orgId) {
    // The id in the path names the property; no body is passed.
    co_return co_await HttpClient::instance().put(pathWithId(QStringLiteral("/api/user/change-org/"), orgId));
}
