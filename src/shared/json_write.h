#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Building blocks for record writers.
namespace json {

// ISO 8601 with milliseconds; a UTC moment (or one read with an offset) ends with "Z", a local one has no
// zone.
QString dateTimeText(const QDateTime& moment);

// "yyyy-MM-dd".
QString dateText(const QDate& date);

QJsonArray integerArray(const QList<qint64>& values);

// Each record through its own writer, in list order.
template <typename T>
QJsonArray recordArray(const QList<T>& records) {
    QJsonArray array;
    for (const T& record : records) {
        array.append(record.toJson());
    }
    return array;
}

template <typename T>
QJsonValue valueOrNull(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace json
