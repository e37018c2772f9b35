/*
 * Converts availability answers between JSON and nested records: a room type holds its pricing,
 * which holds a list of nightly prices. Each level reads and writes its own fields and leaves the
 * inner level to that type's fromJson and toJson. The booking form's room choice is the exception
 * and has only a writer.
 */
#include "shared/models/availability_models.h"

#include "core/json_read.h"
#include "shared/json_record.h"
#include "shared/models/folio_json.h"

#include <QJsonArray>

NightlyPriceFromAvailability NightlyPriceFromAvailability::fromJson(const QJsonObject& json) {
    NightlyPriceFromAvailability night;
    // The date goes through the folio_json helpers in both directions, so reading and writing must
    // change together.
    night.date = folio_json::readMoment(json, QStringLiteral("date"));
    night.price = json::requireMoney(json, QStringLiteral("price"));
    return night;
}

QJsonObject NightlyPriceFromAvailability::toJson() const {
    return {{QStringLiteral("date"), folio_json::momentValue(date)},
            {QStringLiteral("price"), price.toJsonNumber()}};
}

RoomTypePricing RoomTypePricing::fromJson(const QJsonObject& json) {
    RoomTypePricing pricing;
    pricing.nightlyPrices = json::requireList<NightlyPriceFromAvailability>(
        json, QStringLiteral("nightly_prices"), NightlyPriceFromAvailability::fromJson);
    // The total is taken as sent and not summed from the nights, so nothing here ensures that the
    // two agree.
    pricing.total = json::requireMoney(json, QStringLiteral("total"));
    return pricing;
}

QJsonObject RoomTypePricing::toJson() const {
    return {{QStringLiteral("nightly_prices"), json::recordListJson(nightlyPrices)},
            {QStringLiteral("total"), total.toJsonNumber()}};
}

AvailabilityDataPerRoomType AvailabilityDataPerRoomType::fromJson(const QJsonObject& json) {
    AvailabilityDataPerRoomType data;
    data.desc = json::requireString(json, QStringLiteral("desc"));
    data.roomTypeId = json::requireTruncatedInt(json, QStringLiteral("room_type_id"));
    data.roomTypeName = json::requireString(json, QStringLiteral("room_type_name"));
    data.total = json::requireTruncatedInt(json, QStringLiteral("total"));
    data.available = json::requireTruncatedInt(json, QStringLiteral("available"));
    // Ids and names arrive as two separate lists, and their lengths are not compared here. Code
    // that pairs them by index has to check both sizes.
    data.availableRoomIdsIncludingUnassigned =
        json::requireTruncatedIntList(json, QStringLiteral("available_room_ids_including_unassigned"));
    data.availableRoomIdsIncludingUnassignedNames =
        json::requireStringList(json, QStringLiteral("available_room_ids_including_unassigned_names"));
    data.blocked = json::requireTruncatedInt(json, QStringLiteral("blocked"));
    // An error inside the pricing gets the outer key in front, so a problem with its total is
    // reported under "pricing.total".
    data.pricing = json::requireRecord(json, QStringLiteral("pricing"), RoomTypePricing::fromJson);
    return data;
}

QJsonObject AvailabilityDataPerRoomType::toJson() const {
    return {
        {QStringLiteral("desc"), desc},
        {QStringLiteral("room_type_id"), roomTypeId},
        {QStringLiteral("room_type_name"), roomTypeName},
        {QStringLiteral("total"), total},
        {QStringLiteral("available"), available},
        {QStringLiteral("available_room_ids_including_unassigned"),
         json::integerListJson(availableRoomIdsIncludingUnassigned)},
        {QStringLiteral("available_room_ids_including_unassigned_names"),
         QJsonArray::fromStringList(availableRoomIdsIncludingUnassignedNames)},
        {QStringLiteral("blocked"), blocked},
        {QStringLiteral("pricing"), pricing.toJson()},
    };
}

// The count is written as it stands, zero included; leaving out unchosen types is up to the
// caller.
QJsonObject SelectedRoomType::toJson() const {
    return {{QStringLiteral("room_type_id"), roomTypeId}, {QStringLiteral("count"), count}};
}
