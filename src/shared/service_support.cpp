/*
 * Builds record addresses and reads answers whose body may be blank.
 */
#include "shared/service_support.h"

// The collection path must already end in a slash, since none is added before the id.
QString pathWithId(const QString& collectionPath, qint64 id) {
    return collectionPath + QString::number(id) + QLatin1Char('/');
}

QJsonObject mapAnswer(const HttpResponse& response) {
    // Both conditions must hold: a body with any text in it goes on to object(), even when no data
    // was decoded from it.
    if (response.data.isNull() && response.rawBody.trimmed().isEmpty()) {
        return {};
    }
    return response.object();
}
