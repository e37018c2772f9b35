/*
 * Reads and writes a dish's menu section, position and best-seller flag as a small JSON object,
 * which MenuItem nests under its "properties" key. Both directions use the same three keys.
 */
#include "shared/models/menu_properties.h"

#include "core/json_read.h"

MenuProperties MenuProperties::fromJson(const QJsonObject& object) {
    MenuProperties properties;
    properties.category = json::requireTruncatedInt(object, QStringLiteral("category"));
    properties.priority = json::requireTruncatedInt(object, QStringLiteral("priority"));
    properties.bestSeller = json::requireBool(object, QStringLiteral("best_seller"));
    return properties;
}

QJsonObject MenuProperties::toJson() const {
    return QJsonObject{
        {QStringLiteral("category"), category},
        {QStringLiteral("priority"), priority},
        {QStringLiteral("best_seller"), bestSeller},
    };
}
