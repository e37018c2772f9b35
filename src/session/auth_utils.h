#pragma once

#include <QCoro/QCoroTask>
#include <QJsonValue>

#include <QString>

class SessionTokenStore;

// The fixed text of a login or sign-up form whose fields did not pass their checks.
QString invalidFormText();

// Stores the session token that an answer of the authentication API carries under "meta" "session_token";
// any other body stores and removes nothing. The token is never logged.
QCoro::Task<> setSessionToken(QJsonValue body, SessionTokenStore& store);
