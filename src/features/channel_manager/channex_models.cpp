/*
 * Turns the JSON of the channel-manager status into plain structs and words the age of a moment.
 * Reading starts at ChannexStatus::fromJsonValue, which insists on an object and passes it to
 * fromJson. That reads single values through channexText and the channex_read functions, and the
 * three object lists through channexList, which calls the fromJson of the item type. An unreadable
 * single value falls back to a default or an empty optional, while a misshapen object list throws
 * and so discards the whole report. No state is kept between calls.
 */
#include "features/channel_manager/channex_models.h"

#include "core/json_read.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace channex_read {

namespace {

// Gives 42.0 as "42" and 2.5 as "2.5". Null, arrays and objects have no text form and come back
// empty, which the callers then treat as unreadable.
QString textForm(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double: {
            const double number = value.toDouble();
            // The bound is tested before the cast runs, so the number fits a qint64; larger,
            // infinite or fractional numbers take the 17-digit form.
            return number == std::trunc(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                           : QString::number(number, 'g', 17);
        }
        case QJsonValue::String:
            return value.toString();
        default:
            return QString();
    }
}

}  // namespace

// Numbers count as true when they are not zero, so 2 is true. Text must be "true" in any case or
// "1", and is not trimmed; "yes", arrays and objects read as false.
bool asBool(const QJsonValue& value) {
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isDouble()) {
        return value.toDouble() != 0;
    }
    if (value.isNull() || value.isUndefined()) {
        return false;
    }
    const QString text = textForm(value).toLower();
    return text == QStringLiteral("true") || text == QStringLiteral("1");
}

// A JSON number loses its fraction towards zero, so 3.9 gives 3 and -3.9 gives -3. Text must be a
// whole number after trimming: " 12 " gives 12, but "3.9" gives no value.
std::optional<qint64> asIntOrNull(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined()) {
        return std::nullopt;
    }
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // The limit lies just under the qint64 maximum of about 9.22e18. Casting a double beyond
        // that range would be undefined behaviour.
        if (!std::isfinite(number) || std::abs(number) > 9e18) {
            return std::nullopt;
        }
        return static_cast<qint64>(number);
    }
    bool ok = false;
    const qint64 parsed = textForm(value).trimmed().toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

// Missing and unreadable both become 0, so a field where 0 must differ from "not sent" has to use
// asIntOrNull instead.
qint64 asInt(const QJsonValue& value) {
    return asIntOrNull(value).value_or(0);
}

// Tries the ISO form with milliseconds, then the plain one, then a bare date, which stands for the
// start of that day in local time. Text that fits none of them gives no value.
std::optional<QDateTime> asDateOrNull(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined()) {
        return std::nullopt;
    }
    const QString text = textForm(value).trimmed();
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        moment = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) {
            moment = date.startOfDay();
        }
    }
    return moment.isValid() ? std::optional(moment) : std::nullopt;
}

// Drops elements without a text form, so ["Suite", 12, null] gives "Suite" and "12". Unlike
// channexList, a value that is not an array gives an empty list instead of an error.
QStringList asStringList(const QJsonValue& value) {
    QStringList texts;
    if (!value.isArray()) {
        return texts;
    }
    for (const QJsonValue& element : value.toArray()) {
        const QString text = textForm(element);
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    return texts;
}

}  // namespace channex_read

using namespace channex_read;

namespace {

QString channexText(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isNull() || value.isUndefined()) {
        return QString();
    }
    if (value.isString()) {
        return value.toString();
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number == std::trunc(number) ? QString::number(qint64(number)) : QString::number(number);
    }
    return QString();
}

// A missing or null key is an empty list, but one element that is not an object fails the whole
// read. T is deduced from the reader passed in, which lets the static fromJson functions serve
// directly.
template <typename T>
QList<T> channexList(const QJsonObject& json, const char* key, T (*read)(const QJsonObject&)) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isNull() || value.isUndefined()) {
        return {};
    }
    if (!value.isArray()) {
        throw JsonReadError(QStringLiteral("%1 is not a list").arg(QLatin1String(key)));
    }
    QList<T> items;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) {
            throw JsonReadError(
                QStringLiteral("%1 holds something other than objects").arg(QLatin1String(key)));
        }
        items.append(read(element.toObject()));
    }
    return items;
}

}  // namespace

ChannexRoomTypeMap ChannexRoomTypeMap::fromJson(const QJsonObject& json) {
    ChannexRoomTypeMap map;
    map.roomTypeName = channexText(json, "room_type_name");
    // A missing id reads as an empty string, which isMapped() takes as not mapped.
    map.channexRoomTypeId = channexText(json, "channex_room_type_id");
    map.channexRatePlanId = channexText(json, "channex_rate_plan_id");
    map.syncing = asBool(json.value(QStringLiteral("syncing")));
    return map;
}

bool ChannexAriLog::isSuccess() const {
    const QString word = status.toLower();
    if (word == QStringLiteral("success") || word == QStringLiteral("ok") || word == QStringLiteral("sent") ||
        word == QStringLiteral("completed")) {
        return true;
    }
    // Without a success word a missing response status means failure; an empty status with 204 is
    // a success.
    return responseStatus && *responseStatus >= 200 && *responseStatus <= 299;
}

ChannexAriLog ChannexAriLog::fromJson(const QJsonObject& json) {
    ChannexAriLog log;
    log.dateFrom = asDateOrNull(json.value(QStringLiteral("date_from")));
    log.dateTo = asDateOrNull(json.value(QStringLiteral("date_to")));
    log.status = channexText(json, "status");
    log.reason = channexText(json, "reason");
    log.attempts = asInt(json.value(QStringLiteral("attempts")));
    log.responseStatus = asIntOrNull(json.value(QStringLiteral("response_status")));
    log.created = asDateOrNull(json.value(QStringLiteral("created")));
    return log;
}

ChannexBooking ChannexBooking::fromJson(const QJsonObject& json) {
    ChannexBooking booking;
    booking.otaName = channexText(json, "ota_name");
    booking.otaReservationCode = channexText(json, "ota_reservation_code");
    booking.status = channexText(json, "status");
    booking.created = asDateOrNull(json.value(QStringLiteral("created")));
    booking.hasFolio = asBool(json.value(QStringLiteral("has_folio")));
    booking.error = channexText(json, "error");
    return booking;
}

// Names in unmappedRoomTypes count towards the total but not here: three mapped entries among
// four, plus one unmapped name, make 3 of 5.
qsizetype ChannexStatus::mappedRoomTypesCount() const {
    return std::count_if(roomTypes.cbegin(), roomTypes.cend(),
                         [](const ChannexRoomTypeMap& map) { return map.isMapped(); });
}

ChannexStatus ChannexStatus::fromJson(const QJsonObject& json) {
    ChannexStatus status;
    status.enabled = asBool(json.value(QStringLiteral("enabled")));
    status.connected = asBool(json.value(QStringLiteral("connected")));
    // The optional stays unset for a missing or null id. An id of a wrong kind, such as an object,
    // leaves it set but empty, so users have to test both.
    const QJsonValue property = json.value(QStringLiteral("property_id"));
    if (!property.isNull() && !property.isUndefined()) {
        status.propertyId = channexText(json, "property_id");
    }
    status.webhookRegistered = asBool(json.value(QStringLiteral("webhook_registered")));
    status.lastAriPush = asDateOrNull(json.value(QStringLiteral("last_ari_push")));
    status.lastError = channexText(json, "last_error");
    status.pendingPushes = asInt(json.value(QStringLiteral("pending_pushes")));
    status.failedPushes = asInt(json.value(QStringLiteral("failed_pushes")));
    status.unmappedRoomTypes = asStringList(json.value(QStringLiteral("unmapped_room_types")));
    status.roomTypes = channexList(json, "room_types", &ChannexRoomTypeMap::fromJson);
    status.recentPushes = channexList(json, "recent_pushes", &ChannexAriLog::fromJson);
    status.recentBookings = channexList(json, "recent_bookings", &ChannexBooking::fromJson);
    return status;
}

ChannexStatus ChannexStatus::fromJsonValue(const QJsonValue& body) {
    // Without this check toObject() would turn a wrong body into an empty object, and the report
    // would look like a valid one full of defaults.
    if (!body.isObject()) {
        throw JsonReadError(QStringLiteral("the channel-manager status is not an object"));
    }
    return fromJson(body.toObject());
}

// Each unit is divided down from the one before: 7199 seconds are 119 minutes, then 1 hour, shown
// as "1h ago"; 167 hours are still "6d ago", while 168 show the date.
QString channexTimeAgo(const QDateTime& time, const QDateTime& now) {
    const QDateTime local = time.toLocalTime();
    const qint64 seconds = local.secsTo(now.toLocalTime());
    const QString shortDate =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(local.date(), QStringLiteral("MMM d"));
    if (seconds < 0) {
        return shortDate;
    }
    const qint64 minutes = seconds / 60;
    if (minutes < 1) {
        return QStringLiteral("just now");
    }
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral("m ago");
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + QStringLiteral("h ago");
    }
    const qint64 days = hours / 24;
    if (days < 7) {
        return QString::number(days) + QStringLiteral("d ago");
    }
    return shortDate;
}
