/*
 * Builds the JSON that stands for restaurant tables, orders, kitchen tickets and ticket lines, for
 * tests that parse records from it or script it as a backend reply. The builders nest: lines go
 * into a ticket's items, and an order comes with one ticket already inside. A test that needs
 * another value replaces the key afterwards.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace restaurant_fixtures {

inline QJsonObject ticketJson(qint64 id, qint64 status, QJsonArray items) {
    // Ticket 31 gets display_id 131, while orderJson uses one number for both.
    return QJsonObject{{"items", items},
                       {"id", id},
                       {"display_id", id + 100},
                       {"created", "2025-03-02T12:00:00"},
                       {"status", status}};
}

inline QJsonObject lineJson(qint64 dish, qint64 quantity, bool cancelled = false) {
    return QJsonObject{
        {"menu_item", dish}, {"quantity", quantity}, {"cancelled", cancelled}, {"complimentary", false}};
}

// The record test counts these 13 keys, so a key added here changes its result.
inline QJsonObject orderJson(qint64 id = 57, qint64 table = 2, qint64 status = 1) {
    return QJsonObject{{"kitchen_order_tickets", QJsonArray{ticketJson(31, 5, QJsonArray{lineJson(4, 2)})}},
                       {"id", id},
                       {"display_id", id},
                       {"table", table},
                       {"price_mode", 1},
                       {"status_food", status},
                       {"invoice_food", QJsonValue::Null},
                       {"created", "2025-03-02T11:30:00"},
                       {"customer_name", "Maria"},
                       {"customer_phone", ""},
                       {"discount_food", "12.50"},
                       {"split_bill", 1},
                       {"kitchen_notes", ""}};
}

inline QJsonObject tableJson(qint64 id, const char* name, bool deleted = false) {
    return QJsonObject{{"id", id}, {"name", name}, {"deleted", deleted}};
}

}  // namespace restaurant_fixtures
