/*
 * Builds and sends the sign-up requests through the shared HTTP client and returns its responses.
 * The two property requests go through postData(), which sends the ordered text of SignupData,
 * while the account requests build small JSON objects whose key order does not matter.
 */
#include "features/authentication/signup_service.h"

#include "core/app_version.h"

#include <QJsonObject>

QCoro::Task<HttpResponse> SignupService::postData(QString path, SignupData data) {
    // No JSON value is passed to makeRequest(), because the body is set as finished text below.
    HttpRequest request = makeRequest(QStringLiteral("POST"), std::move(path));
    // Written by hand so the keys keep the order in which the wizard filled them.
    request.body = data.toJson();
    co_return co_await HttpClient::instance().fetch(request);
}

QCoro::Task<HttpResponse> SignupService::validateOrg(SignupData data) {
    co_return co_await postData(validateOrgPath, std::move(data));
}

QCoro::Task<HttpResponse> SignupService::signup(QString email, QString password) {
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    const QJsonValue value(body);
    co_return co_await HttpClient::instance().post(signupPath, value);
}

QCoro::Task<HttpResponse> SignupService::verifyEmail(QString key) {
    QJsonObject body;
    body.insert(QStringLiteral("key"), key);
    HttpRequest request = makeRequest(QStringLiteral("POST"), verifyEmailPath, QJsonValue(body));
    // The headers are awaited before sending and set on this request only, so the other sign-up
    // calls do not get them from here.
    const auto headers = co_await frontendAppInfo();
    for (const auto& [name, value] : headers) {
        request.setHeader(name, value);
    }
    co_return co_await HttpClient::instance().fetch(request);
}

QCoro::Task<HttpResponse> SignupService::createOrg(SignupData data) {
    co_return co_await postData(createOrgPath, std::move(data));
}
