/*
 * Supplies a fixed form-error text and saves the session token found in an answer's body.
 */
#include "session/auth_utils.h"

#include "session/session_token_store.h"

#include <QJsonObject>

QString invalidFormText() {
    return QStringLiteral(
        "There was a problem with the information you submitted. Please double-check what you entered and "
        "try "
        "again.");
}

QCoro::Task<> setSessionToken(QJsonValue body, SessionTokenStore& store) {
    // Qt turns a missing or non-object level into an empty object, so a body of another shape ends
    // as a non-string here.
    const QJsonValue token =
        body.toObject().value(QStringLiteral("meta")).toObject().value(QStringLiteral("session_token"));
    if (token.isString()) {
        co_await store.write(token.toString());
    }
}
