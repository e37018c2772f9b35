/*
 * Converts a table to and from JSON under the same three keys, so fromJson can read back what
 * toJson writes.
 */
#include "features/restaurant/restaurant_table.h"

#include "core/json_read.h"

RestaurantTable RestaurantTable::fromJson(const QJsonObject& object) {
    RestaurantTable table;
    // No default is set here for a missing key.
    table.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    table.name = json::requireString(object, QStringLiteral("name"));
    table.deleted = json::requireBool(object, QStringLiteral("deleted"));
    return table;
}

QJsonObject RestaurantTable::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("deleted"), deleted}};
}

QString RestaurantTable::toString() const {
    return QStringLiteral("Table '%1'").arg(name);
}
