/*
 * Reads and writes a menu section as JSON under the same four keys, and builds its label for
 * display.
 */
#include "shared/models/menu_category.h"

#include "core/json_read.h"

MenuCategory MenuCategory::fromJson(const QJsonObject& object) {
    MenuCategory category;
    category.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    category.name = json::requireString(object, QStringLiteral("name"));
    category.priority = json::requireTruncatedInt(object, QStringLiteral("priority"));
    category.deleted = json::requireBool(object, QStringLiteral("deleted"));
    return category;
}

QJsonObject MenuCategory::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("priority"), priority},
        {QStringLiteral("deleted"), deleted},
    };
}

QString MenuCategory::toString() const {
    // The suffix goes on a copy, so name and the JSON stay unmarked: a deleted "Soups" shows as
    // "Soups (disabled)".
    return deleted ? name + QStringLiteral(" (disabled)") : name;
}
