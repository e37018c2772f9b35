/*
 * Converts a tag between its JSON object and the Tag fields. All four keys are required on
 * reading, and category and colour code are taken as they come, with no check against the known
 * values.
 */
#include "shared/models/tag.h"

#include "core/json_read.h"

Tag Tag::fromJson(const QJsonObject& object) {
    Tag tag;
    tag.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    tag.name = json::requireString(object, QStringLiteral("name"));
    tag.category = json::requireTruncatedInt(object, QStringLiteral("category"));
    tag.colorCode = json::requireTruncatedInt(object, QStringLiteral("color_code"));
    return tag;
}

OrderedJsonObject Tag::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("category"), category},
        {QStringLiteral("color_code"), colorCode},
    };
}
