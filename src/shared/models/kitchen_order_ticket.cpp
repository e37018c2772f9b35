/*
 * Reads and writes a kitchen ticket as JSON and starts blank ones for the editor. Both directions
 * use the same five keys, and the nested items are read line by line through KotItem::fromJson.
 */
#include "shared/models/kitchen_order_ticket.h"

#include "core/clock.h"
#include "shared/json_record.h"

KitchenOrderTicket KitchenOrderTicket::fromJson(const QJsonObject& object) {
    KitchenOrderTicket ticket;
    ticket.items = json::requireRecordList(object, QStringLiteral("items"), &KotItem::fromJson);
    ticket.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    ticket.displayId = json::requireTruncatedInt(object, QStringLiteral("display_id"));
    ticket.created = json::requireDateTime(object, QStringLiteral("created"));
    ticket.status = json::requireTruncatedInt(object, QStringLiteral("status"));
    return ticket;
}

QJsonObject KitchenOrderTicket::toJson() const {
    return QJsonObject{
        {QStringLiteral("items"), json::recordListJson(items)},
        {QStringLiteral("id"), id},
        {QStringLiteral("display_id"), displayId},
        {QStringLiteral("created"), json::dateTimeText(created)},
        {QStringLiteral("status"), status},
    };
}

KitchenOrderTicket KitchenOrderTicket::newTicket() {
    KitchenOrderTicket ticket;
    // Only the creation time is set here. Status keeps its default of 0, which is none of the four
    // status constants (5, 10, 15, 20).
    ticket.created = Clock::instance().now();
    return ticket;
}
