#pragma once

#include "core/json_reader.h"
#include "core/simdjson_reader.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Reading and writing rules shared by the folio records: moments with a zone become UTC instants, moments go
// out as ISO texts that always carry milliseconds, integers are truncated.
namespace folio_json {

QDateTime readMoment(const json::ObjectReader& object, QAnyStringView key);
std::optional<QDateTime> readOptionalMoment(const json::ObjectReader& object, QAnyStringView key);
int readInt(const json::ObjectReader& object, QAnyStringView key);
qint64 readId(const json::ObjectReader& object, QAnyStringView key);
std::optional<qint64> readOptionalId(const json::ObjectReader& object, QAnyStringView key);

QDateTime readMoment(const json::FastObject& object, QAnyStringView key);
std::optional<QDateTime> readOptionalMoment(const json::FastObject& object, QAnyStringView key);
int readInt(const json::FastObject& object, QAnyStringView key);
qint64 readId(const json::FastObject& object, QAnyStringView key);
std::optional<qint64> readOptionalId(const json::FastObject& object, QAnyStringView key);

QDateTime readMoment(const QJsonObject& object, const QString& key);
std::optional<QDateTime> readOptionalMoment(const QJsonObject& object, const QString& key);
QJsonValue momentValue(const QDateTime& moment);
QJsonValue momentValue(const std::optional<QDateTime>& moment);

int readInt(const QJsonObject& object, const QString& key);
qint64 readId(const QJsonObject& object, const QString& key);
std::optional<qint64> readOptionalId(const QJsonObject& object, const QString& key);

}  // namespace folio_json
