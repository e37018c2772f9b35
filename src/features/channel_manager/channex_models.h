#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The lenient readers of the channel-manager report: a value of the wrong kind never fails the read.
namespace channex_read {
bool asBool(const QJsonValue& value);
qint64 asInt(const QJsonValue& value);
std::optional<qint64> asIntOrNull(const QJsonValue& value);
std::optional<QDateTime> asDateOrNull(const QJsonValue& value);
QStringList asStringList(const QJsonValue& value);
}  // namespace channex_read

// One room type known to the channel-manager link.
struct ChannexRoomTypeMap {
    QString roomTypeName;
    QString channexRoomTypeId;
    QString channexRatePlanId;
    bool syncing = false;

    bool isMapped() const { return !channexRoomTypeId.isEmpty() && !channexRatePlanId.isEmpty(); }
    static ChannexRoomTypeMap fromJson(const QJsonObject& json);
};

// One availability-and-rates push.
struct ChannexAriLog {
    std::optional<QDateTime> dateFrom;
    std::optional<QDateTime> dateTo;
    QString status;
    QString reason;
    qint64 attempts = 0;
    std::optional<qint64> responseStatus;
    std::optional<QDateTime> created;

    // A success word first ("success", "ok", "sent", "completed"), else a 2xx answer of the service.
    bool isSuccess() const;
    static ChannexAriLog fromJson(const QJsonObject& json);
};

// One booking received from an OTA.
struct ChannexBooking {
    QString otaName;
    QString otaReservationCode;
    QString status;
    std::optional<QDateTime> created;
    bool hasFolio = false;
    QString error;

    bool hasError() const { return !error.isEmpty(); }
    static ChannexBooking fromJson(const QJsonObject& json);
};

// The report of GET /api/channex/status/. Scalars are read leniently; a body that is not an object, or a list
// key holding anything but a list of objects, cannot be read (JsonReadError).
struct ChannexStatus {
    bool enabled = false;
    bool connected = false;
    std::optional<QString> propertyId;
    bool webhookRegistered = false;
    std::optional<QDateTime> lastAriPush;
    QString lastError;
    qint64 pendingPushes = 0;
    qint64 failedPushes = 0;
    QStringList unmappedRoomTypes;
    QList<ChannexRoomTypeMap> roomTypes;
    QList<ChannexAriLog> recentPushes;
    QList<ChannexBooking> recentBookings;

    qsizetype mappedRoomTypesCount() const;
    qsizetype totalRoomTypesCount() const { return roomTypes.size() + unmappedRoomTypes.size(); }
    bool allRoomTypesMapped() const { return mappedRoomTypesCount() == totalRoomTypesCount(); }

    static ChannexStatus fromJson(const QJsonObject& json);
    static ChannexStatus fromJsonValue(const QJsonValue& body);
};

// "just now", "5m ago", "3h ago", "6d ago"; a future time or one a week or more ago shows its short date
// ("MMM d"). Whole units, truncated.
QString channexTimeAgo(const QDateTime& time, const QDateTime& now);
