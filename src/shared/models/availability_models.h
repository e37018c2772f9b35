#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The price of one night of an availability answer.
struct NightlyPriceFromAvailability {
    QDateTime date;  // a text with a zone is read as a UTC instant
    Money price;

    static NightlyPriceFromAvailability fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The price of the whole asked period for one room type.
struct RoomTypePricing {
    QList<NightlyPriceFromAvailability> nightlyPrices;
    Money total;

    static RoomTypePricing fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One room type of GET /api/rooms/availability/: its counts, its free rooms and the price of the period.
struct AvailabilityDataPerRoomType {
    QString desc;
    qint64 roomTypeId = 0;
    QString roomTypeName;
    qint64 total = 0;
    qint64 available = 0;  // free for the whole period; the booking form hides types with none
    QList<qint64> availableRoomIdsIncludingUnassigned;
    QList<QString> availableRoomIdsIncludingUnassignedNames;
    qint64 blocked = 0;
    RoomTypePricing pricing;

    static AvailabilityDataPerRoomType fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The booking form's choice of a room type and how many rooms of it; only written.
struct SelectedRoomType {
    qint64 roomTypeId = 0;
    qint64 count = 0;

    QJsonObject toJson() const;
};
