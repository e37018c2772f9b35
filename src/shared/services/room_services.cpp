/*
 * Sends the requests for rooms, room types, add-ons, rate plans, seasonal prices and the price
 * calendar through the shared HttpClient. Each operation follows the same path: build the address
 * and body, await the answer, then read it with listAnswer, recordAnswer or mapAnswer according to
 * its shape. Rooms, room types and add-ons pass through a body helper first, because the backend
 * wants ids where the models hold nested objects. Nothing is kept between calls, so callers must
 * replace their own copies with the returned records.
 */
#include "shared/services/room_services.h"

#include "shared/json_record.h"
#include "shared/service_support.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The collection paths must keep their closing slash, because pathWithId appends the id directly:
// "/api/rooms/types/" and 3 give "/api/rooms/types/3/".
const QString roomsPath = QStringLiteral("/api/rooms/");
const QString roomTypesPath = QStringLiteral("/api/rooms/types/");
const QString addonsPath = QStringLiteral("/api/rooms/addons/");
const QString ratePlansPath = QStringLiteral("/api/price-modifiers/rate-plans/");
const QString seasonalPath = QStringLiteral("/api/price-modifiers/seasonal-override/");

// The backend takes the room type of a room by its id, in the place of the nested object.
OrderedJsonObject roomBody(const Room& room) {
    OrderedJsonObject body = room.toJson();
    // This has to follow toJson, so that the id is what remains under the key: a room of type 3
    // sends "room_type": 3.
    body.insert(QStringLiteral("room_type"), room.roomType.id);
    return body;
}

// The tax travels as its id under "tax_id". Creating and updating share this helper, so a change
// here affects both requests.
OrderedJsonObject roomTypeBody(const RoomType& roomType) {
    OrderedJsonObject body = roomType.toJson();
    body.insert(QStringLiteral("tax_id"), roomType.tax.id);
    return body;
}

OrderedJsonObject addonBody(const Product& product) {
    OrderedJsonObject body = product.toJson();
    body.insert(QStringLiteral("tax_id"), product.tax.id);
    // Creating and updating an add-on both send "properties" as an empty object, whatever the
    // product holds.
    body.insert(QStringLiteral("properties"), QJsonObject());
    return body;
}

}  // namespace

QCoro::Task<QList<Room>> RoomService::fetchRooms() {
    const HttpResponse response = co_await HttpClient::instance().get(roomsPath);
    co_return listAnswer<Room>(response, Room::fromJson);
}

QCoro::Task<Room> RoomService::createRoom(Room room) {
    const HttpResponse response = co_await HttpClient::instance().post(roomsPath, roomBody(room));
    co_return recordAnswer<Room>(response, Room::fromJson);
}

QCoro::Task<Room> RoomService::updateRoom(Room room, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(roomsPath, id), roomBody(room));
    co_return recordAnswer<Room>(response, Room::fromJson);
}

QCoro::Task<QJsonObject> RoomService::deleteRoom(Room room) {
    // Deleting takes the id from the record itself, so the room must be one the backend has
    // already given an id.
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(roomsPath, room.id));
    co_return mapAnswer(response);
}

// Each element is sent as a JSON string, not as an object. The strings are expected in the form
// bulkRoomEntry produces, so the body is an array of JSON texts. The answer is read as a list of
// full rooms.
QCoro::Task<QList<Room>> RoomService::createRoomsInBulk(QList<QString> list) {
    const HttpResponse response = co_await HttpClient::instance().post(QStringLiteral("/api/rooms/bulk/"),
                                                                       QJsonArray::fromStringList(list));
    co_return listAnswer<Room>(response, Room::fromJson);
}

// Builds the text for one new room, to be collected into the list for createRoomsInBulk. Name
// "101" and type 3 give {"name":"101","room_type":3,"status":...}, with the status set to
// Room::statusClean.
QString RoomService::bulkRoomEntry(const QString& name, qint64 roomTypeId) {
    // Compact JSON writes the keys sorted, which is the order the backend documents: name, room_type, status.
    const QJsonObject entry{{QStringLiteral("name"), name},
                            {QStringLiteral("room_type"), roomTypeId},
                            {QStringLiteral("status"), Room::statusClean}};
    return QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

QCoro::Task<QList<AvailabilityDataPerRoomType>> RoomService::fetchAvailability(QueryParams query) {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/rooms/availability/"), std::move(query));
    co_return listAnswer<AvailabilityDataPerRoomType>(response, AvailabilityDataPerRoomType::fromJson);
}

QCoro::Task<QList<RoomType>> RoomService::fetchRoomTypes() {
    const HttpResponse response = co_await HttpClient::instance().get(roomTypesPath);
    co_return listAnswer<RoomType>(response, RoomType::fromJson);
}

QCoro::Task<RoomType> RoomService::createRoomType(RoomType roomType) {
    const HttpResponse response = co_await HttpClient::instance().post(roomTypesPath, roomTypeBody(roomType));
    co_return recordAnswer<RoomType>(response, RoomType::fromJson);
}

QCoro::Task<RoomType> RoomService::updateRoomType(RoomType roomType, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(roomTypesPath, id), roomTypeBody(roomType));
    co_return recordAnswer<RoomType>(response, RoomType::fromJson);
}

QCoro::Task<QJsonObject> RoomService::deleteRoomType(RoomType roomType) {
    // The answer may have no body, in which case the caller gets an empty object; its being empty
    // is no sign of failure.
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(roomTypesPath, roomType.id));
    co_return mapAnswer(response);
}

QCoro::Task<QList<Product>> RoomService::fetchAddons() {
    const HttpResponse response = co_await HttpClient::instance().get(addonsPath);
    co_return listAnswer<Product>(response, Product::fromJson);
}

QCoro::Task<Product> RoomService::createAddon(Product product) {
    const HttpResponse response = co_await HttpClient::instance().post(addonsPath, addonBody(product));
    co_return recordAnswer<Product>(response, Product::fromJson);
}

QCoro::Task<Product> RoomService::updateAddon(Product product, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(addonsPath, id), addonBody(product));
    co_return recordAnswer<Product>(response, Product::fromJson);
}

QCoro::Task<QJsonObject> RoomService::deleteAddon(Product product) {
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(addonsPath, product.id));
    co_return mapAnswer(response);
}

// Rate plans need no body helper: the model's own JSON is sent unchanged, both here and in
// updateRatePlan.
QCoro::Task<RatePlan> RoomService::createRatePlan(RatePlan plan) {
    const HttpResponse response = co_await HttpClient::instance().post(ratePlansPath, plan.toJson());
    co_return recordAnswer<RatePlan>(response, RatePlan::fromJson);
}

QCoro::Task<RatePlan> RoomService::updateRatePlan(RatePlan plan, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(ratePlansPath, id), plan.toJson());
    co_return recordAnswer<RatePlan>(response, RatePlan::fromJson);
}

QCoro::Task<QList<SeasonalOverride>> RoomService::fetchSeasonalOverrides() {
    const HttpResponse response = co_await HttpClient::instance().get(seasonalPath);
    co_return listAnswer<SeasonalOverride>(response, SeasonalOverride::fromJson);
}

QCoro::Task<SeasonalOverride> RoomService::createSeasonalOverride(SeasonalOverride override) {
    // The override is sent as its own JSON, and the returned record is the one to keep, since it
    // is read from the backend's answer.
    const HttpResponse response = co_await HttpClient::instance().post(seasonalPath, override.toJson());
    co_return recordAnswer<SeasonalOverride>(response, SeasonalOverride::fromJson);
}

QCoro::Task<SeasonalOverride> RoomService::updateSeasonalOverride(SeasonalOverride override, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(seasonalPath, id), override.toJson());
    co_return recordAnswer<SeasonalOverride>(response, SeasonalOverride::fromJson);
}

QCoro::Task<QJsonObject> RoomService::deleteSeasonalOverride(SeasonalOverride override) {
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(seasonalPath, override.id));
    co_return mapAnswer(response);
}

// The map goes out exactly as given, with no check of its keys or values here, so the caller must
// already have it in the backend's form. There is one fixed address and no id.
QCoro::Task<QJsonObject> RoomService::updateWeekdayOverrides(QJsonObject map) {
    const HttpResponse response =
        co_await HttpClient::instance().put(QStringLiteral("/api/price-modifiers/week-days/"), map);
    co_return mapAnswer(response);
}

QCoro::Task<PriceCalendar> RoomService::fetchPriceCalendar(QDate from, QDate to) {
    // Dates travel in ISO form, year first, without a time. An invalid QDate becomes an empty
    // string, so callers must pass two valid dates.
    const QueryParams query{{QStringLiteral("date_from"), from.toString(Qt::ISODate)},
                            {QStringLiteral("date_to"), to.toString(Qt::ISODate)}};
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/price-modifiers/price-calendar/"), query);
    // The whole calendar is one object, hence recordAnswer; a reading error is passed on with
    // "answer." in front of its message.
    co_return recordAnswer<PriceCalendar>(response, PriceCalendar::fromJson);
}

QCoro::Task<QJsonObject> RoomService::savePriceOverrides(QList<PriceOverrideChange> changes) {
    // The changes are wrapped in an object under "changes" and go out in one request. An empty
    // list is still sent, so a caller with nothing to save should skip the call.
    const OrderedJsonObject body{{QStringLiteral("changes"), orderedRecordList(changes)}};
    const HttpResponse response =
        co_await HttpClient::instance().put(QStringLiteral("/api/price-modifiers/price-overrides/"), body);
    co_return mapAnswer(response);
}
