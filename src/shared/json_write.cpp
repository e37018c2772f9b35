/*
 * Formats dates and integer lists for records that are being written.
 */
#include "shared/json_write.h"

namespace json {

QString dateTimeText(const QDateTime& moment) {
    if (moment.timeSpec() == Qt::LocalTime) {
        return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    // The shift to UTC must come before the "Z" is added: 14:00 at +02:00 becomes 12:00:00.000Z.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QJsonArray integerArray(const QList<qint64>& values) {
    QJsonArray array;
    for (const qint64 value : values) {
        array.append(value);
    }
    return array;
}

}  // namespace json
