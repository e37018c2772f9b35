/*
 * Gives the folio records one set of rules for reading moments, integers and ids, and for writing
 * moments. The public overloads for the two reader types call shared templates or json helpers,
 * and those for QJsonObject wrap the object and call the ObjectReader overload. A change to the
 * moment rule therefore belongs in asStoredMoment, which both the required and the optional path
 * pass through.
 */
#include "shared/models/folio_json.h"

#include "core/json_read.h"

namespace folio_json {
namespace {

// A local time is kept as it stands, since it carries no zone of its own to convert from. Others
// become UTC: 10:00+02:00 is stored as 08:00Z.
QDateTime asStoredMoment(const QDateTime& moment) {
    return moment.timeSpec() == Qt::LocalTime ? moment : moment.toUTC();
}

template <typename Object>
QDateTime momentAt(const Object& object, QAnyStringView key) {
    return asStoredMoment(json::requireDateTime(object, key));
}

template <typename Object>
std::optional<QDateTime> optionalMomentAt(const Object& object, QAnyStringView key) {
    const std::optional<QDateTime> moment = json::optionalDateTime(object, key);
    // None stays none, so callers can tell a stamp that was not set from a real moment.
    if (!moment) {
        return std::nullopt;
    }
    return asStoredMoment(*moment);
}

}  // namespace

QDateTime readMoment(const json::ObjectReader& object, QAnyStringView key) {
    return momentAt(object, key);
}

QDateTime readMoment(const json::FastObject& object, QAnyStringView key) {
    return momentAt(object, key);
}

std::optional<QDateTime> readOptionalMoment(const json::ObjectReader& object, QAnyStringView key) {
    return optionalMomentAt(object, key);
}

std::optional<QDateTime> readOptionalMoment(const json::FastObject& object, QAnyStringView key) {
    return optionalMomentAt(object, key);
}

int readInt(const json::ObjectReader& object, QAnyStringView key) {
    // Narrows to int after truncation, so this suits small codes and counts; ids go through
    // readId, which keeps 64 bits.
    return static_cast<int>(json::requireTruncatedInt(object, key));
}

int readInt(const json::FastObject& object, QAnyStringView key) {
    return static_cast<int>(json::requireTruncatedInt(object, key));
}

qint64 readId(const json::ObjectReader& object, QAnyStringView key) {
    return json::requireTruncatedInt(object, key);
}

qint64 readId(const json::FastObject& object, QAnyStringView key) {
    return json::requireTruncatedInt(object, key);
}

std::optional<qint64> readOptionalId(const json::ObjectReader& object, QAnyStringView key) {
    return json::optionalTruncatedInt(object, key);
}

std::optional<qint64> readOptionalId(const json::FastObject& object, QAnyStringView key) {
    return json::optionalTruncatedInt(object, key);
}

QDateTime readMoment(const QJsonObject& object, const QString& key) {
    return readMoment(json::QJsonObjectReader(object), key);
}

std::optional<QDateTime> readOptionalMoment(const QJsonObject& object, const QString& key) {
    return readOptionalMoment(json::QJsonObjectReader(object), key);
}

QJsonValue momentValue(const QDateTime& moment) {
    // A UTC moment ends in "Z", as in "2024-05-01T08:00:00.000Z"; a local one has no suffix, so
    // the text keeps the difference.
    return moment.toString(Qt::ISODateWithMs);
}

QJsonValue momentValue(const std::optional<QDateTime>& moment) {
    // Writes an explicit null, so the key stays in the object.
    return moment ? momentValue(*moment) : QJsonValue(QJsonValue::Null);
}

int readInt(const QJsonObject& object, const QString& key) {
    return readInt(json::QJsonObjectReader(object), key);
}

qint64 readId(const QJsonObject& object, const QString& key) {
    return readId(json::QJsonObjectReader(object), key);
}

std::optional<qint64> readOptionalId(const QJsonObject& object, const QString& key) {
    return readOptionalId(json::QJsonObjectReader(object), key);
}

}  // namespace folio_json
