/*
 * Holds the non-template helpers for records: list readers that name the failing element, and
 * writers for integer lists and date-times. Readers hand back a list only once the whole array has
 * passed.
 */
#include "shared/json_record.h"

namespace json {

QList<qint64> requireTruncatedIntList(const QJsonObject& object, const QString& key) {
    return requireTruncatedIntList(QJsonObjectReader(object), key);
}

std::optional<QList<qint64>> optionalTruncatedIntList(const QJsonObject& object, const QString& key) {
    // This call only tests for presence; the elements are read by the required reader, so both
    // share its rules.
    if (!optionalArray(object, key)) {
        return std::nullopt;
    }
    return requireTruncatedIntList(object, key);
}

QList<QString> requireStringList(const QJsonObject& object, const QString& key) {
    const QJsonArray array = requireArray(object, key);
    QList<QString> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Wrapping the element under a key such as "names[1]" lets requireString report its
        // position.
        const QString where = QStringLiteral("%1[%2]").arg(key).arg(i);
        result.append(requireString(QJsonObject{{where, array.at(i)}}, where));
    }
    return result;
}

QJsonArray integerListJson(const QList<qint64>& values) {
    QJsonArray array;
    for (const qint64 value : values) {
        array.append(value);
    }
    return array;
}

}  // namespace json

namespace json {

QString dateTimeText(const QDateTime& moment) {
    // 12:30:00.250 keeps its ".250", while 12:30:00.000 is written as 12:30:00.
    const Qt::DateFormat format = moment.time().msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate;
    return moment.toString(format);
}

QJsonValue dateTimeValue(const std::optional<QDateTime>& moment) {
    return moment ? QJsonValue(dateTimeText(*moment)) : QJsonValue();
}

}  // namespace json
