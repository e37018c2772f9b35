/*
 * Converts stock items and stock rows between JSON objects and structs. Each pair of functions
 * uses the same keys in both directions, so a key renamed in one must be renamed in the other.
 */
#include "features/inventory/inventory_models.h"

#include "shared/json_record.h"

StockItem StockItem::fromJson(const QJsonObject& object) {
    StockItem item;
    item.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    item.name = json::requireString(object, QStringLiteral("name"));
    item.unit = json::requireString(object, QStringLiteral("unit"));
    // The JSON key is snake case while the member is camel case; toJson maps it back.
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

// Item and location are read as plain integer ids, not nested objects, so names must be looked up
// elsewhere.
Stock Stock::fromJson(const QJsonObject& object) {
    Stock stock;
    stock.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    stock.quantity = json::requireDecimal(object, QStringLiteral("quantity"));
    stock.item = json::requireTruncatedInt(object, QStringLiteral("item"));
    stock.location = json::requireTruncatedInt(object, QStringLiteral("location"));
    return stock;
}

QJsonObject Stock::toJson() const {
    // QJsonObject orders its keys itself, so the order of these entries has no effect.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("item"), item},
        {QStringLiteral("location"), location},
    };
}
