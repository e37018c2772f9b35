/*
 * Converts stock items, stock levels and stock movements to and from JSON. Levels and movements
 * refer to their item by id only, so a caller that needs its name or unit has to look the item up.
 * A movement can, however, carry a whole room booking, which is converted by that type's own
 * methods.
 */
#include "shared/models/inventory_models.h"

#include "shared/json_record.h"

StockItem StockItem::fromJson(const QJsonObject& object) {
    StockItem item;
    item.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    item.name = json::requireString(object, QStringLiteral("name"));
    item.unit = json::requireString(object, QStringLiteral("unit"));
    // The par level uses requireNumber, while the quantities of Stock and InventoryTransaction use
    // requireDecimal. Keep the readers apart when copying a line from one type to another.
    item.parLevel = json::requireNumber(object, QStringLiteral("par_level"));
    return item;
}

QJsonObject StockItem::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("par_level"), parLevel},
    };
}

Stock Stock::fromJson(const QJsonObject& object) {
    Stock stock;
    stock.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    // The decimal ends up in a double, so a value such as 0.1 is held as the nearest binary
    // fraction, and toJson writes it as a JSON number.
    stock.quantity = json::requireDecimal(object, QStringLiteral("quantity"));
    stock.item = json::requireTruncatedInt(object, QStringLiteral("item"));
    stock.location = json::requireTruncatedInt(object, QStringLiteral("location"));
    return stock;
}

QJsonObject Stock::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("item"), item},
        {QStringLiteral("location"), location},
    };
}

InventoryTransaction InventoryTransaction::fromJson(const QJsonObject& object) {
    InventoryTransaction transaction;
    transaction.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    transaction.actor = json::requireString(object, QStringLiteral("actor"));
    transaction.timestamp = json::requireDateTime(object, QStringLiteral("timestamp"));
    transaction.transactionType = json::requireTruncatedInt(object, QStringLiteral("transaction_type"));
    transaction.item = json::requireTruncatedInt(object, QStringLiteral("item"));
    transaction.quantity = json::requireDecimal(object, QStringLiteral("quantity"));
    // The two locations are read separately and not compared with the transaction type, so code
    // using a movement must test each one before reading its value.
    transaction.fromLocation = json::optionalTruncatedInt(object, QStringLiteral("from_location"));
    transaction.toLocation = json::optionalTruncatedInt(object, QStringLiteral("to_location"));
    transaction.roomReservation =
        json::optionalRecord(object, QStringLiteral("room_reservation"), &RoomReservationRead::fromJson);
    transaction.notes = json::optionalString(object, QStringLiteral("notes"));
    return transaction;
}

// Empty optionals are written as null, so the keys stay present. The booking is tested before it
// is dereferenced, and both branches are spelled as QJsonValue to give the conditional one common
// type.
QJsonObject InventoryTransaction::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("actor"), actor},
        {QStringLiteral("timestamp"), json::dateTimeText(timestamp)},
        {QStringLiteral("transaction_type"), transactionType},
        {QStringLiteral("item"), item},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("from_location"), json::valueOrNull(fromLocation)},
        {QStringLiteral("to_location"), json::valueOrNull(toLocation)},
        {QStringLiteral("room_reservation"),
         roomReservation ? QJsonValue(roomReservation->toJson()) : QJsonValue()},
        {QStringLiteral("notes"), json::valueOrNull(notes)},
    };
}
