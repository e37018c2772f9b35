/*
 * Builds the JSON the guest tests feed to their scripted backend or parse with Guest::fromJson.
 * guest() nests a party(), guests() repeats guest(), and page() wraps such a list as a search
 * answer. The objects are returned by value, so a test can insert other fields without affecting
 * another test.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Backend answers of the guest register.
namespace guestFixtures {

// A default email is JSON null, while a default city becomes an empty string, because a null
// QString is stored as "".
inline QJsonObject party(int id, const QString& name, const QString& city = {},
                         const QJsonValue& email = {}) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", email},
                       {"contact_number_country_code", 49},
                       {"contact_number", 612345678},
                       {"address", ""},
                       {"city_district_town", city},
                       {"pincode", ""},
                       {"state", ""},
                       {"country", "DE"},
                       {"tax_number", QJsonValue()}};
}

// The party gets the guest's own id. An empty name is replaced by one made from the id, such as
// "Guest 7" for 7.
inline QJsonObject guest(int id, const QString& name = {}, int tier = 1, QJsonArray tags = {}) {
    return QJsonObject{{"party", party(id, name.isEmpty() ? QStringLiteral("Guest %1").arg(id) : name)},
                       {"id", id},
                       {"id_card_type", QJsonValue()},
                       {"id_card_number", QJsonValue()},
                       {"nationality", "DE"},
                       {"dob", QJsonValue()},
                       {"loyalty_tier", tier},
                       {"notes", ""},
                       {"food_allergies", ""},
                       {"special_requests", ""},
                       {"tags", tags}};
}

// Guests first to first + n - 1.
inline QJsonArray guests(int first, int n) {
    QJsonArray list;
    for (int id = first; id < first + n; ++id) {
        list.append(guest(id));
    }
    return list;
}

// The count is passed separately and needn't equal the number of items.
inline QJsonObject page(const QJsonArray& items, int count) {
    return QJsonObject{{"items", items}, {"count", count}};
}

// The room is a QJsonValue so that a test can pass null for a stay without one.
inline QJsonObject stay(int id, int folio, const QJsonValue& room, int roomType = 1) {
    return QJsonObject{{"id", id},
                       {"start", "2025-03-05T14:00:00"},
                       {"end", "2025-03-09T11:00:00"},
                       {"room_type", roomType},
                       {"folio", folio},
                       {"room", room}};
}

inline QJsonObject tag(int id, const QString& name, int category, int color = 1) {
    return QJsonObject{{"id", id}, {"name", name}, {"category", category}, {"color_code", color}};
}

}  // namespace guestFixtures
