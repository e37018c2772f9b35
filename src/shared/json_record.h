#pragma once

#include "core/json_read.h"

#include <optional>

// Nested records: the object under a key is read by the record's own reader, and an error inside it is
// reported with the outer key in front ("tax.title: missing").
namespace json {

template <typename Reader>
auto readNested(const QJsonObject& nested, const QString& key, Reader read) -> decltype(read(nested)) {
    try {
        return read(nested);
    } catch (const JsonReadError& error) {
        throw JsonReadError(key + QLatin1Char('.') + error.message());
    }
}

template <typename Reader>
auto requireRecord(const QJsonObject& object, const QString& key, Reader read) -> decltype(read(object)) {
    return readNested(requireObject(object, key), key, read);
}

// Absent or null gives no record.
template <typename Reader>
auto optionalRecord(const QJsonObject& object, const QString& key, Reader read)
    -> std::optional<decltype(read(object))> {
    const std::optional<QJsonObject> nested = optionalObject(object, key);
    if (!nested) {
        return std::nullopt;
    }
    return readNested(*nested, key, read);
}

// Lists of records whose reader is a plain function such as Tax::fromJson.
template <typename Reader>
auto requireRecordList(const QJsonObject& object, const QString& key, Reader read)
    -> QList<decltype(read(object))> {
    using T = decltype(read(object));
    return requireList<T>(object, key, std::function<T(const QJsonObject&)>(read));
}

// Absent or null gives an empty list.
template <typename Reader>
auto optionalRecordList(const QJsonObject& object, const QString& key, Reader read)
    -> QList<decltype(read(object))> {
    using T = decltype(read(object));
    const std::optional<QJsonArray> array = optionalArray(object, key);
    if (!array) {
        return {};
    }
    return readList<T>(*array, key, std::function<T(const QJsonObject&)>(read));
}

// Writes a list of records with their own writers.
template <typename T>
QJsonArray recordListJson(const QList<T>& records) {
    QJsonArray array;
    for (const T& record : records) {
        array.append(record.toJson());
    }
    return array;
}

}  // namespace json

namespace json {

// A required list of ids: every element any JSON number, truncated to an integer.
QList<qint64> requireTruncatedIntList(const QJsonObject& object, const QString& key);
// Absent or null gives no list.
std::optional<QList<qint64>> optionalTruncatedIntList(const QJsonObject& object, const QString& key);

// A required list whose every element is a text.
QList<QString> requireStringList(const QJsonObject& object, const QString& key);

QJsonArray integerListJson(const QList<qint64>& values);

}  // namespace json

namespace json {

// The ISO 8601 text a writer sends for a stored date-time; milliseconds only when there are any.
QString dateTimeText(const QDateTime& moment);

// A date-time for a writer, or null when absent.
QJsonValue dateTimeValue(const std::optional<QDateTime>& moment);

// Absent optional values are written as null.
template <typename T>
QJsonValue valueOrNull(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

}  // namespace json
