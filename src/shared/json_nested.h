#pragma once

#include "shared/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Readers of values nested in a record: lists of plain values and embedded records. Any element of another
// kind fails the whole read, and the error names the path to it ("pricing.total", "blocks[2]").
namespace json {

// An embedded record read with its own reader.
template <typename T>
T requireRecord(const QJsonObject& object, const QString& key,
                const std::function<T(const QJsonObject&)>& read) {
    const QJsonObject inner = requireObject(object, key);
    try {
        return read(inner);
    } catch (const JsonReadError& error) {
        throw JsonReadError(QStringLiteral("%1.%2").arg(key, error.message()));
    }
}

// Every element any JSON number, truncated toward zero.
QList<qint64> requireTruncatedIntList(const QJsonObject& object, const QString& key);
std::optional<QList<qint64>> optionalTruncatedIntList(const QJsonObject& object, const QString& key);

QList<QString> requireStringList(const QJsonObject& object, const QString& key);

}  // namespace json
