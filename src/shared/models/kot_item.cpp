/*
 * Reads and writes one ticket line as JSON, with the same four keys in both directions.
 * KitchenOrderTicket hands fromJson to its list reader, so renaming a key here changes the
 * ticket's format as well.
 */
#include "shared/models/kot_item.h"

#include "core/json_read.h"

KotItem KotItem::fromJson(const QJsonObject& object) {
    KotItem item;
    item.menuItem = json::requireTruncatedInt(object, QStringLiteral("menu_item"));
    item.quantity = json::requireTruncatedInt(object, QStringLiteral("quantity"));
    item.cancelled = json::requireBool(object, QStringLiteral("cancelled"));
    item.complimentary = json::requireBool(object, QStringLiteral("complimentary"));
    return item;
}

QJsonObject KotItem::toJson() const {
    return QJsonObject{
        {QStringLiteral("menu_item"), menuItem},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("cancelled"), cancelled},
        {QStringLiteral("complimentary"), complimentary},
    };
}
