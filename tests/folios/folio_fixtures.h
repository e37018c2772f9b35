/*
 * Builds the JSON answers that the folio tests read, from small parts up to a whole folio. Guest
 * and session objects go into the shared booking members; a listed booking adds a folio header to
 * these, while a folio starts from that header and adds its bookings, tags, lead guest and
 * deposits. Every call returns a new object, so a test can edit its copy without touching another
 * test. Tests compare against the literal ids, amounts and key counts, so a changed value here has
 * to be followed there.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>

// Complete answers of the folio requests, as the backend sends them.
namespace fixtures {

// The personal data sits one level down under party, which gives error paths such as
// guest.party.name. The contact number needs 64 bits, hence the LL suffix. The tax number and the
// date of birth are null to cover keys that are present without a value.
inline QJsonObject guestJson(qint64 id = 8) {
    const QJsonObject party{{"id", 31},
                            {"name", "anna souza"},
                            {"email", "anna@example.com"},
                            {"contact_number_country_code", 91},
                            {"contact_number", 9876543210LL},
                            {"address", "12 Beach Road"},
                            {"city_district_town", "Panaji"},
                            {"pincode", "403001"},
                            {"state", "Goa"},
                            {"country", "IN"},
                            {"tax_number", QJsonValue()}};
    return QJsonObject{{"party", party},       {"id", id},
                       {"id_card_type", 2},    {"id_card_number", "P1"},
                       {"nationality", "IN"},  {"dob", QJsonValue()},
                       {"loyalty_tier", 1},    {"notes", ""},
                       {"food_allergies", ""}, {"special_requests", ""},
                       {"tags", QJsonArray{3}}};
}

// Only the deposit can be chosen. The reservation stays 42 and the folio 7, even when the session
// is placed in booking 43 or in a folio with another id. Times ending in Z are in UTC, while
// check-in and check-out carry no zone.
inline QJsonObject sessionJson(const char* advanceDeposit = "150.00") {
    return QJsonObject{{"id", 4},
                       {"created", "2025-02-20T09:15:00Z"},
                       {"reference", "BE-7781"},
                       {"token", "tok"},
                       {"step", 5},
                       {"expires_at", "2025-02-20T10:15:00Z"},
                       {"room_type", 2},
                       {"check_in", "2025-03-01T14:00:00"},
                       {"check_out", "2025-03-03T11:00:00"},
                       {"adults", 2},
                       {"children", 0},
                       {"guest_name", "Anna Souza"},
                       {"guest_email", "anna@example.com"},
                       {"calculated_total_price", "300.00"},
                       {"advance_deposit", advanceDeposit},
                       {"reservation", 42},
                       {"folio", 7},
                       {"ip_address", "203.0.113.9"},
                       {"user_agent", "Mozilla/5.0"}};
}

// One invoice reference is null and the other is 55, so a single header covers both states of an
// optional id. The discounts are decimal texts, although the records write them back as numbers.
// The display id stays 1007 whatever id is passed.
inline QJsonObject folioHeaderJson(qint64 id = 7, bool merged = false) {
    return QJsonObject{{"id", id},
                       {"display_id", 1007},
                       {"invoice_by_hour", false},
                       {"merged_invoice", merged},
                       {"color_code", 2},
                       {"ota", "BDC"},
                       {"notes", "VIP"},
                       {"price_including_tax", true},
                       {"invoice_room_folio", QJsonValue()},
                       {"invoice_food_folio", 55},
                       {"discount", "10.50"},
                       {"discount_food", "0.00"},
                       {"rate_plan", 3}};
}

// The booking members shared by a listed booking and a booking inside its folio.
inline QJsonObject bookingMembersJson(qint64 id = 42) {
    // These 20 keys hold no folio, because a booking inside a folio does not repeat it. The
    // check-out is null while the check-in is set, so both states of an optional time are present.
    return QJsonObject{{"id", id},
                       {"created", "2025-02-20T09:16:00Z"},
                       {"room", 12},
                       {"room_type", 2},
                       {"checkin", "2025-03-01T14:05:00"},
                       {"checkout", QJsonValue()},
                       {"start", "2025-03-01T14:00:00"},
                       {"end", "2025-03-03T11:00:00"},
                       {"meal_plan", 1},
                       {"status_room", 1},
                       {"status_food", 0},
                       {"adults", 2},
                       {"children", 1},
                       {"notes", ""},
                       {"kitchen_notes", "no nuts"},
                       {"skip_daily_service", true},
                       {"board_status", 30},
                       {"guest", guestJson()},
                       {"tags", QJsonArray{5, 6}},
                       {"booking_sessions", QJsonArray{sessionJson()}}};
}

inline QJsonObject reservationJson(qint64 id = 42) {
    QJsonObject json = bookingMembersJson(id);
    // The folio header is the 21st key and the only difference from the shared members.
    json.insert("folio", folioHeaderJson());
    return json;
}

// Id and status are the only things that vary, so a test of held deposits depends on the status
// alone.
inline QJsonObject depositJson(qint64 id, const char* status) {
    return QJsonObject{{"id", id},          {"created", "2025-03-01T14:10:00"},
                       {"kind", 1},         {"amount", "100.00"},
                       {"payment_mode", 1}, {"status", status}};
}

inline QJsonObject ticketJson() {
    return QJsonObject{{"items", QJsonArray{}},
                       {"id", 61},
                       {"display_id", 12},
                       {"created", "2025-03-02T19:00:00"},
                       {"status", 20}};
}

// Inserting an existing key replaces its value, so the status and guest counts of the shared
// members (1, 2 and 1) give way to the arguments. The rates and kitchen tickets are the keys that
// a listed booking does not have.
inline QJsonObject insideBookingJson(qint64 id, int statusRoom, int adults, int children) {
    QJsonObject json = bookingMembersJson(id);
    json.insert("status_room", statusRoom);
    json.insert("adults", adults);
    json.insert("children", children);
    json.insert("price_grid", QJsonArray{QJsonObject{{"date", "2025-03-01T00:00:00"},
                                                     {"calculated_price", "120.00"},
                                                     {"manual_override", QJsonValue()}}});
    json.insert("kitchen_order_tickets", QJsonArray{ticketJson()});
    return json;
}

// Folio 7 with an active booking 42 (1 adult, 1 child) and a cancelled booking 43 (2 adults).
inline QJsonObject folioDetailJson(qint64 id = 7, bool merged = false) {
    // The header fields lie at the top level of the folio, beside its lists, not in an object of
    // their own.
    QJsonObject json = folioHeaderJson(id, merged);
    // The arguments after the id are room status, adults and children. Both ids are fixed, so
    // folios built with different ids still hold bookings 42 and 43.
    json.insert("reservations", QJsonArray{insideBookingJson(42, 1, 1, 1), insideBookingJson(43, 3, 2, 0)});
    json.insert("tags", QJsonArray{9});
    json.insert("lead_guest", guestJson(8));
    // The returned deposit stands between the two held ones, so a filter has to skip over it and
    // cannot just cut the list short.
    json.insert("security_deposits",
                QJsonArray{depositJson(1, "held"), depositJson(2, "returned"), depositJson(3, "held")});
    return json;
}

// An invoice draft answer; only the totals matter to a folio's balance.
inline QJsonObject invoiceJson(const QJsonValue& id, const char* total, const char* paid, const char* due,
                               bool settled) {
    // Seller and buyer are the same party, since the totals do not depend on who they are.
    const QJsonObject party = guestJson().value("party").toObject();
    QJsonObject json{{"lines", QJsonArray{}},
                     {"seller", party},
                     {"buyer", party},
                     {"payment_modes", QJsonArray{}},
                     {"tax_summery", QJsonArray{}},
                     {"deleted", false},
                     {"title", "Invoice"},
                     {"category", 1},
                     {"doc_date", "2025-03-03T11:00:00"},
                     {"doc_no", 0},
                     {"settled", settled},
                     {"discount_rt", "0.00"},
                     {"val_tot_discount", "0.00"},
                     {"val_tot_tax", "0.00"},
                     {"val_round_off", "0.00"},
                     {"val_tot_invoice_amt", total},
                     {"val_tot_invoice_amt_whole", total},
                     {"pay_paid", paid},
                     {"pay_due", due}};
    // An undefined id leaves the key out, while a null QJsonValue is written as null, so a caller
    // can build either form of a draft without an id.
    if (!id.isUndefined()) {
        json.insert("id", id);
    }
    return json;
}

}  // namespace fixtures
