/*
 * Reads lists of plain values out of a JSON object. Each public reader fetches the array, then
 * hands it to one shared template together with the single-value reader for its element type. A
 * reader that throws ends the loop, so no partial list reaches the caller.
 */
#include "shared/json_nested.h"

#include <QJsonArray>

#include <functional>

namespace json {
namespace {

// Reads each element as the only key of a one-key object, so the element readers' rules and messages apply.
template <typename T>
QList<T> readValues(const QJsonArray& array, const QString& key,
                    const std::function<T(const QJsonObject&, const QString&)>& read) {
    QList<T> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The made-up key is what an error message will name: for key "blocks" and i = 2 it is
        // "blocks[2]", counted from 0.
        const QString where = QStringLiteral("%1[%2]").arg(key).arg(i);
        result.append(read(QJsonObject{{where, array.at(i)}}, where));
    }
    return result;
}

}  // namespace

QList<qint64> requireTruncatedIntList(const QJsonObject& object, const QString& key) {
    return readValues<qint64>(requireArray(object, key), key, requireTruncatedInt);
}

std::optional<QList<qint64>> optionalTruncatedIntList(const QJsonObject& object, const QString& key) {
    const std::optional<QJsonArray> array = optionalArray(object, key);
    // No list and an empty list stay distinct: nullopt here, an empty QList from the template.
    if (!array) {
        return std::nullopt;
    }
    return readValues<qint64>(*array, key, requireTruncatedInt);
}

QList<QString> requireStringList(const QJsonObject& object, const QString& key) {
    return readValues<QString>(requireArray(object, key), key, requireString);
}

}  // namespace json
