/*
 * Supplies complete sample answers for a party and a guest, which tests copy and alter before
 * reading. The guest nests the party, so a change to the party reaches the guest tests too.
 */
#pragma once

// Complete answers of the backend shared by several record tests.

#include <QJsonArray>
#include <QJsonObject>

inline QJsonObject partyJson() {
    return QJsonObject{
        {"id", 31},
        {"name", "ANNA maria  de souza"},
        {"email", "anna@example.com"},
        {"contact_number_country_code", 91},
        {"contact_number", 9876543210LL},
        {"address", " 12 Beach Road "},
        {"city_district_town", "Panaji"},
        {"pincode", "403001"},
        {"state", "Goa"},
        {"country", "IN"},
        {"tax_number", "22AAAAA0000A1Z5"},
    };
}

// The tags mix 3 and 4.0 because whole numbers must read as integers however they are written.
inline QJsonObject guestJson() {
    return QJsonObject{
        {"party", partyJson()},       {"id", 8},
        {"id_card_type", 2},          {"id_card_number", "P1234567"},
        {"nationality", "IN"},        {"dob", "1990-05-01T00:00:00"},
        {"loyalty_tier", 1},          {"notes", "Late arrival"},
        {"food_allergies", ""},       {"special_requests", ""},
        {"tags", QJsonArray{3, 4.0}}, {"has_id_doc_front", true},
        {"has_id_doc_back", false},
    };
}
