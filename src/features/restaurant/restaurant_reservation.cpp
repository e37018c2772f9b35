/*
 * Converts a restaurant order to and from its JSON object. Reading takes the fields key by key
 * through the shared json helpers, and the nested tickets are parsed by their own type. Writing
 * uses the same thirteen keys, so a field added or renamed on one side must change on the other
 * too, or it is lost on a round trip.
 */
#include "features/restaurant/restaurant_reservation.h"

#include "shared/json_record.h"

RestaurantReservation RestaurantReservation::fromJson(const QJsonObject& object) {
    RestaurantReservation order;
    order.kitchenOrderTickets = json::requireRecordList(object, QStringLiteral("kitchen_order_tickets"),
                                                        &KitchenOrderTicket::fromJson);
    order.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    order.displayId = json::requireTruncatedInt(object, QStringLiteral("display_id"));
    order.table = json::requireTruncatedInt(object, QStringLiteral("table"));
    order.priceMode = json::requireTruncatedInt(object, QStringLiteral("price_mode"));
    order.statusFood = json::requireTruncatedInt(object, QStringLiteral("status_food"));
    // The one field read as optional: an order without a food invoice leaves it empty, and toJson
    // then writes an explicit null, so the key is present either way.
    order.invoiceFood = json::optionalTruncatedInt(object, QStringLiteral("invoice_food"));
    order.created = json::requireDateTime(object, QStringLiteral("created"));
    order.customerName = json::requireString(object, QStringLiteral("customer_name"));
    order.customerPhone = json::requireString(object, QStringLiteral("customer_phone"));
    order.discountFood = json::requireDecimal(object, QStringLiteral("discount_food"));
    order.splitBill = json::requireTruncatedInt(object, QStringLiteral("split_bill"));
    order.kitchenNotes = json::requireString(object, QStringLiteral("kitchen_notes"));
    return order;
}

// JSON has no date type, so the creation time is written as text, the counterpart of the date
// helper used in fromJson.
QJsonObject RestaurantReservation::toJson() const {
    return QJsonObject{
        {QStringLiteral("kitchen_order_tickets"), json::recordListJson(kitchenOrderTickets)},
        {QStringLiteral("id"), id},
        {QStringLiteral("display_id"), displayId},
        {QStringLiteral("table"), table},
        {QStringLiteral("price_mode"), priceMode},
        {QStringLiteral("status_food"), statusFood},
        {QStringLiteral("invoice_food"),
         invoiceFood ? QJsonValue(*invoiceFood) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("created"), json::dateTimeText(created)},
        {QStringLiteral("customer_name"), customerName},
        {QStringLiteral("customer_phone"), customerPhone},
        {QStringLiteral("discount_food"), discountFood},
        {QStringLiteral("split_bill"), splitBill},
        {QStringLiteral("kitchen_notes"), kitchenNotes},
    };
}

QString RestaurantReservation::toString() const {
    // Uses the display number, not the id: an order with id 981 and display id 12 reads "Order
    // 12".
    return QStringLiteral("Order %1").arg(displayId);
}
