/*
 * Converts an add-on between its JSON object and the typed record, using the same five keys both
 * ways. Reading fills a local record field by field, so a reader that throws leaves the caller
 * with no half-filled add-on.
 */
#include "shared/models/add_on.h"

#include "shared/json_record.h"

AddOn AddOn::fromJson(const QJsonObject& object) {
    AddOn addOn;
    addOn.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    addOn.item = json::requireTruncatedInt(object, QStringLiteral("item"));
    addOn.price = json::requireMoney(object, QStringLiteral("price"));
    addOn.quantity = json::requireTruncatedInt(object, QStringLiteral("quantity"));
    addOn.created = json::requireDateTime(object, QStringLiteral("created"));
    return addOn;
}

OrderedJsonObject AddOn::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("item"), item},
        {QStringLiteral("price"), price.toJsonNumber()},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("created"), json::dateTimeText(created)},
    };
}
