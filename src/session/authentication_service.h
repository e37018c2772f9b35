#pragma once

#include "core/http_client.h"
#include "session/checklist_model.h"
#include "session/essentials_model.h"
#include "session/user_config.h"

#include <QCoro/QCoroTask>

// The reads with which the session state loads the configuration, the essentials lists and the checklist, and
// the requests of the e-mail code login, the property switch and the logout.
class AuthenticationService {
public:
    static inline const QString codeRequestPath = QStringLiteral("/authentication/app/v1/auth/code/request");
    static inline const QString codeConfirmPath = QStringLiteral("/authentication/app/v1/auth/code/confirm");
    static inline const QString sessionPath = QStringLiteral("/authentication/app/v1/auth/session/");

    static QCoro::Task<UserConfig> getUserInfo();
    static QCoro::Task<Essentials> getEssentials();
    static QCoro::Task<QList<ChecklistStep>> getChecklist();

    // Asks the backend to e-mail a sign-in code; the normal answer is a 401 carrying the pending session
    // token.
    static QCoro::Task<HttpResponse> requestLoginCode(QString email);
    // Confirms the e-mailed code, with the application headers on the request itself.
    static QCoro::Task<HttpResponse> confirmLoginCode(QString code);
    // Ends the session on the backend; a 401 answer is the normal outcome. The request is abandoned when the
    // token is cancelled.
    static QCoro::Task<HttpResponse> deleteSession(std::shared_ptr<CancelToken> cancelToken = nullptr);
    // Switches the signed-in user to another property.
    static QCoro::Task<HttpResponse> changeOrg(qint64 orgId);
};
