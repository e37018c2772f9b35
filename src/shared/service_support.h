#pragma once

#include "core/http_client.h"
#include "core/json_read.h"
#include "core/simdjson_reader.h"

#include <QJsonObject>
#include <QList>

#include <functional>

// A record's address: the collection's path, the decimal id and a closing slash ("/api/rooms/12/").
QString pathWithId(const QString& collectionPath, qint64 id);

// Turn a service's HTTP answer into what the operation returns. A wrong shape raises a JsonReadError, so an
// unreadable answer fails the operation as a whole.

// The answer's object, handed back unread. A success without a body (a 204 to a DELETE) is an empty object.
QJsonObject mapAnswer(const HttpResponse& response);

template <typename T>
QList<T> listAnswer(const HttpResponse& response, const std::function<T(const QJsonObject&)>& read) {
    return json::readList<T>(response.array(), QStringLiteral("answer"), read);
}

template <typename T>
T recordAnswer(const HttpResponse& response, const std::function<T(const QJsonObject&)>& read) {
    const QJsonObject object = response.object();
    try {
        return read(object);
    } catch (const JsonReadError& error) {
        throw JsonReadError(QStringLiteral("answer.%1").arg(error.message()));
    }
}

// A list answer the client left undecoded (HttpClient::getUndecoded), parsed with the fast parser and read
// under the same rules by the records' readers of its fast views: a body that is not a list, or is no JSON at
// all, fails like listAnswer does.
template <typename Read>
auto listAnswerFromBody(const QByteArray& body, Read read)
    -> QList<std::decay_t<decltype(read(std::declval<const json::FastObject&>()))>> {
    return json::readRecordListAnswer(body, read);
}
