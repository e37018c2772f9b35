/*
 * Converts a hall to and from a JSON object of three required keys and builds its display text.
 */
#include "shared/models/hall.h"

#include "core/json_read.h"

Hall Hall::fromJson(const QJsonObject& object) {
    Hall hall;
    hall.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    hall.name = json::requireString(object, QStringLiteral("name"));
    hall.deleted = json::requireBool(object, QStringLiteral("deleted"));
    return hall;
}

QJsonObject Hall::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("deleted"), deleted}};
}

QString Hall::toString() const {
    // The suffix goes only into the returned text; name, and so toJson, stays without it.
    return deleted ? name + QStringLiteral(" (disabled)") : name;
}
