/*
 * Reads and writes the moments, integers and ids of the folio records. The optional moment forms
 * handle the empty case and pass a present value to the required ones.
 */
#include "features/folios/folio_json.h"

#include "core/json_read.h"

namespace folio_json {

QDateTime readMoment(const QJsonObject& object, const QString& key) {
    const QDateTime moment = json::requireDateTime(object, key);
    // A text without a zone stays local time; one with an offset becomes UTC, so 10:00+02:00 is
    // held as 08:00Z.
    return moment.timeSpec() == Qt::LocalTime ? moment : moment.toUTC();
}

std::optional<QDateTime> readOptionalMoment(const QJsonObject& object, const QString& key) {
    if (!json::optionalString(object, key)) {
        return std::nullopt;
    }
    return readMoment(object, key);
}

QJsonValue momentValue(const QDateTime& moment) {
    // A UTC moment ends in Z and a local one has no suffix, so readMoment can tell them apart
    // again.
    return moment.toString(Qt::ISODateWithMs);
}

QJsonValue momentValue(const std::optional<QDateTime>& moment) {
    return moment ? momentValue(*moment) : QJsonValue(QJsonValue::Null);
}

int readInt(const QJsonObject& object, const QString& key) {
    return static_cast<int>(json::requireTruncatedInt(object, key));
}

qint64 readId(const QJsonObject& object, const QString& key) {
    return json::requireTruncatedInt(object, key);
}

std::optional<qint64> readOptionalId(const QJsonObject& object, const QString& key) {
    return json::optionalTruncatedInt(object, key);
}

}  // namespace folio_json
