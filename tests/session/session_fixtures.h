/*
 * Builds the JSON bodies that stand for a property's configuration and content, and registers them
 * with a TestBackend. The builders nest: a room contains its room type, and essentials() wraps
 * lists of rooms, room types and menu items into one answer. signedIn() ties them together by
 * scripting the reads of a session, and a test that wants a different answer scripts that path
 * again afterwards.
 */
#pragma once

#include "test_helpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Backend answers of a small property, shared by the session tests.
namespace fixtures {

// Starts from the shared data file and overrides the fields the tests rely on, so these do not
// depend on what the file holds.
inline QJsonObject userConfig(int role = 100) {
    QFile file(QStringLiteral(DOVREL_TEST_DATA_DIR "/user_config.json"));
    file.open(QIODevice::ReadOnly);
    QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
    config.insert(QStringLiteral("role"), role);
    // A very low minimum keeps the version check out of the way; a test of that check raises it.
    config.insert(QStringLiteral("minimum_app_version"), QStringLiteral("0.0.1"));
    config.remove(QStringLiteral("staff_role"));
    config.insert(QStringLiteral("require_staff_signin"), false);
    return config;
}

inline QJsonObject roomType(int id) {
    // arg() replaces each %1, so roomType(3) has the id 3 and the name "Type 3".
    return QJsonDocument::fromJson(QStringLiteral(R"({
      "id": %1, "name": "Type %1", "unit": "UNT", "stock_keeping_unit": 100, "tax": {"id": 2, "title": "VAT"},
      "price": "90.00", "price_mode2": "3", "price_mode3": "15.50", "apply_discount": true, "levy_basis": 0,
      "deleted": false, "properties": {"beds": 2, "occ_children": 1, "occ_infants": 1},
      "sync_channel_manager": false, "online_holdback": 0, "photo_url": ""})")
                                       .arg(id)
                                       .toUtf8())
        .object();
}

inline QJsonObject room(int id, int typeId = 1) {
    // The id is inserted twice, as a number and as text: room(7) has the id 7 and the name "7".
    QJsonObject room =
        QJsonDocument::fromJson(
            QStringLiteral(R"({"id": %1, "name": "%1", "status": 1, "blocks": [], "deleted": false})")
                .arg(id)
                .toUtf8())
            .object();
    // The type is embedded as a whole object, not as an id.
    room.insert(QStringLiteral("room_type"), roomType(typeId));
    return room;
}

inline QJsonObject menuItem(int id) {
    return QJsonDocument::fromJson(QStringLiteral(R"({"id": %1, "name": "Dish %1", "unit": "UNT",
      "stock_keeping_unit": 1, "tax": {"id": 2, "title": "VAT"}, "price": "12.00", "price_mode2": "0",
      "price_mode3": "0", "apply_discount": false, "levy_basis": 1, "deleted": false,
      "properties": {"category": 1, "priority": 0, "best_seller": false}})")
                                       .arg(id)
                                       .toUtf8())
        .object();
}

inline QJsonObject essentials(QJsonArray rooms = {}, QJsonArray roomTypes = {}, QJsonArray menuItems = {}) {
    QJsonObject answer;
    // These lists are present but empty, so the answer has the same ten keys whatever the caller
    // passes.
    for (const char* key : {"menu_categories", "room_addons", "inventory_stock_items", "halls", "tags",
                            "rate_plans", "taxes"}) {
        answer.insert(QString::fromLatin1(key), QJsonArray());
    }
    answer.insert(QStringLiteral("rooms"), rooms);
    answer.insert(QStringLiteral("room_types"), roomTypes);
    answer.insert(QStringLiteral("menu_items"), menuItems);
    return answer;
}

inline QJsonObject summary(int waiting) {
    return QJsonObject{{QStringLiteral("rooms_waiting"), waiting}};
}

// Answers the reads of a signed-in session of the given role.
inline void signedIn(TestBackend& backend, int role = 100, QJsonObject essentialsAnswer = essentials()) {
    // These replies do not look at the token; a test that needs a signed-out state adds its own
    // check.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"),
               ScriptedReply::json(200, userConfig(role)));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/essentials/"),
               ScriptedReply::json(200, essentialsAnswer));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/"),
               ScriptedReply::json(200, QJsonArray()));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
               ScriptedReply::json(200, summary(0)));
}

}  // namespace fixtures
