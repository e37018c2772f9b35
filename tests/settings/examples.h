/*
 * Builds one complete JSON answer per record and returns a new QJsonObject on each call, so a test
 * can edit its copy without touching another test's data. The room answer embeds the room type
 * answer; the others stand alone. Tests repeat the ids and amounts as literals, for example id 12
 * in request paths, so a value changed here must be changed there too.
 */
#pragma once

#include "reader_cases.h"

// Complete backend answers shared by the record and service tests of this folder.
namespace examples {

inline QJsonObject roomType() {
    return json_edit::parse(R"({
      "id": 3, "name": "Deluxe", "unit": "UNT", "stock_keeping_unit": 100, "tax": {"id": 2, "title": "VAT"},
      "price": "90.00", "price_mode2": "3", "price_mode3": "15.50", "apply_discount": true, "levy_basis": 0,
      "deleted": false, "properties": {"beds": 2, "occ_children": 1, "occ_infants": 1},
      "sync_channel_manager": false, "online_holdback": 2, "photo_url": "https://photos.example/deluxe.jpg"
    })")
        .toObject();
}

inline QJsonObject room() {
    QJsonObject room =
        json_edit::parse(R"({"id": 12, "name": "101", "status": 1, "blocks": [13, 14], "deleted": false})")
            .toObject();
    // Answers nest the whole type under this key, while request bodies for a room carry only its
    // id, 3.
    room.insert("room_type", roomType());
    return room;
}

inline QJsonObject ratePlan() {
    return json_edit::parse(R"({"id": 4, "name": "Corporate 20%", "active": true, "price_multiplier": "0.80",
      "absolute_amount": "70.00", "meal_plan": 2, "room_types": [3, 5], "sell_online": true})")
        .toObject();
}

inline QJsonObject season() {
    return json_edit::parse(R"({"id": 9, "description": "High season", "start_day": 15, "start_month": 12,
      "end_day": 10, "end_month": 1, "price_multiplier": "1.25"})")
        .toObject();
}

inline QJsonObject product() {
    return json_edit::parse(R"({"id": 6, "name": "Breakfast", "unit": "UNT", "stock_keeping_unit": 1,
      "tax": {"id": 2, "title": "VAT"}, "price": "12.00", "price_mode2": "0", "price_mode3": "0",
      "apply_discount": false, "levy_basis": 1, "deleted": false})")
        .toObject();
}

}  // namespace examples
