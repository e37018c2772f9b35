#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Reading and writing rules shared by the folio records: moments with a zone become UTC instants, moments go
// out as ISO texts with milliseconds, integers are truncated, optionals go out as null.
namespace folio_json {

QDateTime readMoment(const QJsonObject& object, const QString& key);
std::optional<QDateTime> readOptionalMoment(const QJsonObject& object, const QString& key);
QJsonValue momentValue(const QDateTime& moment);
QJsonValue momentValue(const std::optional<QDateTime>& moment);

int readInt(const QJsonObject& object, const QString& key);
qint64 readId(const QJsonObject& object, const QString& key);
std::optional<qint64> readOptionalId(const QJsonObject& object, const QString& key);

QJsonValue idValue(const std::optional<qint64>& id);
QJsonArray idArray(const QList<qint64>& ids);

}  // namespace folio_json
