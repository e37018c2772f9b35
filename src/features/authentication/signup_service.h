#pragma once

#include "core/http_client.h"
#include "features/authentication/signup_data.h"

#include <QCoro/QCoroTask>

// The requests of the sign-up wizard, in the order it sends them: the backend checks the new property, the
// authentication API creates the administrator's account and verifies its e-mail, then the property is
// created. Each throws the HTTP client's error when refused.
class SignupService {
public:
    static inline const QString validateOrgPath = QStringLiteral("/api/user/org/validate/");
    static inline const QString signupPath = QStringLiteral("/authentication/app/v1/auth/signup");
    static inline const QString verifyEmailPath = QStringLiteral("/authentication/app/v1/auth/email/verify");
    static inline const QString createOrgPath = QStringLiteral("/api/user/org/");

    static QCoro::Task<HttpResponse> validateOrg(SignupData data);
    // The normal answer is a 401 carrying the session token of the pending e-mail verification.
    static QCoro::Task<HttpResponse> signup(QString email, QString password);
    // Sent with the application headers on the request itself.
    static QCoro::Task<HttpResponse> verifyEmail(QString key);
    static QCoro::Task<HttpResponse> createOrg(SignupData data);

private:
    static QCoro::Task<HttpResponse> postData(QString path, SignupData data);
};
