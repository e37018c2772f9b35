#pragma once

#include "core/http_client.h"
#include "shared/models/availability_models.h"
#include "shared/models/price_calendar_models.h"
#include "shared/models/product.h"
#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// The client of the rooms and pricing endpoints. Operations throw the HTTP client's error when the backend
// refuses, and a JsonReadError when the answer cannot be read; an answer is never read partly.
class RoomService {
public:
    static QCoro::Task<QList<Room>> fetchRooms();
    static QCoro::Task<Room> createRoom(Room room);
    static QCoro::Task<Room> updateRoom(Room room, qint64 id);
    static QCoro::Task<QJsonObject> deleteRoom(Room room);
    // Each text is one room's compact JSON object {"name", "room_type", "status"}; the body is an array of
    // these texts, not of objects.
    static QCoro::Task<QList<Room>> createRoomsInBulk(QList<QString> list);
    // One element of that list: a clean room of the given name and room type.
    static QString bulkRoomEntry(const QString& name, qint64 roomTypeId);

    // The query goes out unchanged ("start", "end", "include_pricing", "rate_plan", ...).
    static QCoro::Task<QList<AvailabilityDataPerRoomType>> fetchAvailability(QueryParams query);

    static QCoro::Task<QList<RoomType>> fetchRoomTypes();
    static QCoro::Task<RoomType> createRoomType(RoomType roomType);
    static QCoro::Task<RoomType> updateRoomType(RoomType roomType, qint64 id);
    static QCoro::Task<QJsonObject> deleteRoomType(RoomType roomType);

    static QCoro::Task<QList<Product>> fetchAddons();
    static QCoro::Task<Product> createAddon(Product product);
    static QCoro::Task<Product> updateAddon(Product product, qint64 id);
    static QCoro::Task<QJsonObject> deleteAddon(Product product);

    static QCoro::Task<RatePlan> createRatePlan(RatePlan plan);
    static QCoro::Task<RatePlan> updateRatePlan(RatePlan plan, qint64 id);

    static QCoro::Task<QList<SeasonalOverride>> fetchSeasonalOverrides();
    static QCoro::Task<SeasonalOverride> createSeasonalOverride(SeasonalOverride override);
    static QCoro::Task<SeasonalOverride> updateSeasonalOverride(SeasonalOverride override, qint64 id);
    static QCoro::Task<QJsonObject> deleteSeasonalOverride(SeasonalOverride override);

    // The weekday form sends "monday" to "sunday", each the day's price factor as a number.
    static QCoro::Task<QJsonObject> updateWeekdayOverrides(QJsonObject map);

    static QCoro::Task<PriceCalendar> fetchPriceCalendar(QDate from, QDate to);
    static QCoro::Task<QJsonObject> savePriceOverrides(QList<PriceOverrideChange> changes);
};
