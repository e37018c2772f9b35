/*
 * Reads rooms, room types, rate plans and seasonal price factors from JSON and writes them back
 * under the same keys. A room holds a full room type by value, and a room type extends a product
 * with its occupancy and online settings. Optional fields fall back to a default given at the
 * call. Equality and hashing for rooms and room types use the same fields, so a change to one
 * needs the same change in the other.
 */
#include "shared/models/rooms_models.h"

#include "shared/json_record.h"

RoomTypeProperties RoomTypeProperties::fromJson(const QJsonObject& json) {
    RoomTypeProperties properties;
    // beds has no fallback, while missing child or infant counts become 0.
    properties.beds = json::requireTruncatedInt(json, QStringLiteral("beds"));
    properties.occChildren = json::optionalTruncatedInt(json, QStringLiteral("occ_children")).value_or(0);
    properties.occInfants = json::optionalTruncatedInt(json, QStringLiteral("occ_infants")).value_or(0);
    return properties;
}

QJsonObject RoomTypeProperties::toJson() const {
    return {{QStringLiteral("beds"), beds},
            {QStringLiteral("occ_children"), occChildren},
            {QStringLiteral("occ_infants"), occInfants}};
}

// Hashes the three fields the defaulted operator== compares, as QHash and QSet need equal values
// to hash alike.
size_t qHash(const RoomTypeProperties& properties, size_t seed) {
    return qHashMulti(seed, properties.beds, properties.occChildren, properties.occInfants);
}

RoomType::RoomType(qint64 id, QString name, QString unit, qint64 stockKeepingUnit, Tax tax, Money price,
                   Money priceMode2, Money priceMode3, bool applyDiscount, bool deleted,
                   RoomTypeProperties properties, bool syncChannelManager, std::optional<QString> photoUrl,
                   qint64 onlineHoldback)
    : properties(properties),
      syncChannelManager(syncChannelManager),
      onlineHoldback(onlineHoldback),
      photoUrl(std::move(photoUrl)) {
    // These fields belong to Product, so the initializer list can't set them one by one; this-> is
    // needed because the parameters have the same names.
    this->id = id;
    this->name = std::move(name);
    this->unit = std::move(unit);
    this->stockKeepingUnit = stockKeepingUnit;
    this->tax = std::move(tax);
    this->price = price;
    this->priceMode2 = priceMode2;
    this->priceMode3 = priceMode3;
    this->applyDiscount = applyDiscount;
    this->deleted = deleted;
}

RoomType RoomType::fromJson(const QJsonObject& json) {
    RoomType roomType;
    // Assigns only the Product part of the object; the room type's own members keep their defaults
    // until set below.
    static_cast<Product&>(roomType) = Product::fromJson(json);
    roomType.properties =
        json::requireRecord(json, QStringLiteral("properties"), &RoomTypeProperties::fromJson);
    // A record without the flag counts as sold online, the same as the member's default.
    roomType.syncChannelManager =
        json::optionalBool(json, QStringLiteral("sync_channel_manager")).value_or(true);
    roomType.onlineHoldback = json::optionalTruncatedInt(json, QStringLiteral("online_holdback")).value_or(0);
    roomType.photoUrl = json::optionalString(json, QStringLiteral("photo_url"));
    return roomType;
}

OrderedJsonObject RoomType::toJson() const {
    OrderedJsonObject json = Product::toJson();
    json.insert(QStringLiteral("properties"), properties.toJson());
    json.insert(QStringLiteral("sync_channel_manager"), syncChannelManager);
    json.insert(QStringLiteral("online_holdback"), onlineHoldback);
    json.insert(QStringLiteral("photo_url"), json::valueOrNull(photoUrl));
    return json;
}

// Carries a copy of this type under id 0. Its blocks are a newly made empty list, so the rooms
// from two calls don't compare equal, while copies of one of them do.
Room RoomType::unassignedRoom() const {
    Room room;
    room.id = 0;
    room.name = QStringLiteral("Unassigned");
    room.status = Room::statusClean;
    room.roomType = *this;
    return room;
}

bool operator==(const RoomType& a, const RoomType& b) {
    return a.id == b.id && a.name == b.name && a.unit == b.unit && a.price == b.price &&
           a.properties == b.properties && a.tax == b.tax && a.priceMode2 == b.priceMode2 &&
           a.priceMode3 == b.priceMode3 && a.applyDiscount == b.applyDiscount;
}

// Must cover no field that operator== leaves out: two types that differ only in photoUrl are equal
// and have to hash alike.
size_t qHash(const RoomType& roomType, size_t seed) {
    return qHashMulti(seed, roomType.id, roomType.name, roomType.unit, roomType.price, roomType.properties,
                      roomType.tax, roomType.priceMode2, roomType.priceMode3, roomType.applyDiscount);
}

// Even a room without links gets a list object, so the accessors can dereference ids_ without a
// null check. A moved-from RoomBlocks has none and must not be read.
RoomBlocks::RoomBlocks() : ids_(std::make_shared<const QList<qint64>>()) {}

RoomBlocks::RoomBlocks(QList<qint64> ids) : ids_(std::make_shared<const QList<qint64>>(std::move(ids))) {}

Room Room::fromJson(const QJsonObject& json) {
    Room room;
    room.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    room.name = json::requireString(json, QStringLiteral("name"));
    room.status = json::requireTruncatedInt(json, QStringLiteral("status"));
    room.roomType = json::requireRecord(json, QStringLiteral("room_type"), &RoomType::fromJson);
    // Each read makes a new list, so reading the same JSON twice gives rooms that aren't equal;
    // copies of one Room are.
    room.blocks = RoomBlocks(json::requireTruncatedIntList(json, QStringLiteral("blocks")));
    room.deleted = json::requireBool(json, QStringLiteral("deleted"));
    return room;
}

OrderedJsonObject Room::toJson() const {
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("status"), status},
        {QStringLiteral("room_type"), roomType.toJson()},
        {QStringLiteral("blocks"), json::integerListJson(blocks)},
        {QStringLiteral("deleted"), deleted},
    };
}

QString Room::toString() const {
    QString icon;
    if (status == statusDirty) {
        icon = QStringLiteral("🧹");
    } else if (status != statusClean) {
        icon = QStringLiteral("🛠️");
    }
    const QString disabled = deleted ? QStringLiteral(" (disabled)") : QString();
    return icon + QLatin1Char(' ') + name + disabled + QStringLiteral(" (") + roomType.toString() +
           QLatin1Char(')');
}

// Uses the address of the shared blocks list, matching sameList in operator==. The hash thus holds
// only within one run and must not be stored. deleted takes no part in either.
size_t qHash(const Room& room, size_t seed) {
    return qHashMulti(seed, room.id, room.name, room.status, room.roomType, room.blocks.identity());
}

RatePlan RatePlan::fromJson(const QJsonObject& json) {
    RatePlan plan;
    plan.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    plan.name = json::requireString(json, QStringLiteral("name"));
    plan.active = json::requireBool(json, QStringLiteral("active"));
    plan.priceMultiplier = json::optionalDecimal(json, QStringLiteral("price_multiplier"));
    plan.absoluteAmount = Money::optionalFromJson(json.value(QStringLiteral("absolute_amount")),
                                                  QStringLiteral("absolute_amount"));
    // The fallback matches the member's default and defaultRatePlan().
    plan.mealPlan = json::optionalTruncatedInt(json, QStringLiteral("meal_plan")).value_or(5);
    // A missing list becomes an empty one, which offers the plan on every room type.
    plan.roomTypes =
        json::optionalTruncatedIntList(json, QStringLiteral("room_types")).value_or(QList<qint64>());
    // Unlike a room type, a plan is sold online only when the record says so.
    plan.sellOnline = json::optionalBool(json, QStringLiteral("sell_online")).value_or(false);
    return plan;
}

OrderedJsonObject RatePlan::toJson() const {
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("active"), active},
        {QStringLiteral("price_multiplier"), json::valueOrNull(priceMultiplier)},
        // The backend takes the plan's multiplier and amount as JSON numbers.
        {QStringLiteral("absolute_amount"),
         absoluteAmount ? absoluteAmount->toJsonNumber() : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("meal_plan"), mealPlan},
        {QStringLiteral("room_types"), json::integerListJson(roomTypes)},
        {QStringLiteral("sell_online"), sellOnline},
    };
}

const RatePlan& defaultRatePlan() {
    static const RatePlan plan = [] {
        RatePlan standard;
        standard.id = 0;
        standard.name = QStringLiteral("Standard");
        standard.active = true;
        standard.priceMultiplier = 1.0;
        standard.mealPlan = 5;
        return standard;
    }();
    return plan;
}

// Every field is required, so no part of the window is filled in by default. Days and months
// aren't range-checked here.
SeasonalOverride SeasonalOverride::fromJson(const QJsonObject& json) {
    SeasonalOverride season;
    season.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    season.description = json::requireString(json, QStringLiteral("description"));
    season.startDay = json::requireTruncatedInt(json, QStringLiteral("start_day"));
    season.startMonth = json::requireTruncatedInt(json, QStringLiteral("start_month"));
    season.endDay = json::requireTruncatedInt(json, QStringLiteral("end_day"));
    season.endMonth = json::requireTruncatedInt(json, QStringLiteral("end_month"));
    season.priceMultiplier = json::requireDecimal(json, QStringLiteral("price_multiplier"));
    return season;
}

// A QJsonObject keeps its keys sorted, so the order written here isn't the order of the output.
QJsonObject SeasonalOverride::toJson() const {
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("description"), description},
        {QStringLiteral("start_day"), startDay},
        {QStringLiteral("start_month"), startMonth},
        {QStringLiteral("end_day"), endDay},
        {QStringLiteral("end_month"), endMonth},
        {QStringLiteral("price_multiplier"), priceMultiplier},
    };
}
