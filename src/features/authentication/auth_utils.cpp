/*
 * Takes the session token from the "meta" object of a response body and stores it; without a
 * string token, the store stays unchanged.
 */
#include "features/authentication/auth_utils.h"

#include "features/authentication/session_token_store.h"

#include <QJsonObject>

QCoro::Task<> setSessionToken(QJsonValue body, SessionTokenStore& store) {
    const QJsonValue token =
        body.toObject().value(QStringLiteral("meta")).toObject().value(QStringLiteral("session_token"));
    if (token.isString()) {
        co_await store.write(token.toString());
    }
}
