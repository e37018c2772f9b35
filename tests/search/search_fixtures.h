/*
 * Builds the JSON that the search tests feed to the readers and to the scripted backend. The hit
 * builders return one record each, with fixed values and parameters for what the tests vary. These
 * records are wrapped by section, which adds the truncated flag, and answer puts the sections into
 * a whole response. Expected texts and ids in the tests depend on the values here, so a change
 * shows up there.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace searchFixtures {

// The display number is derived from the folio: 700 gives 1700, which the tiles show as "#1700".
// Pass QJsonValue() as the reservation for a null id.
inline QJsonObject bookingHit(int folio, QJsonValue reservation = 1, const QString& guest = "Anna Lopez") {
    return QJsonObject{{"folio_id", folio},
                       {"folio_display_id", 1000 + folio},
                       {"reservation_id", reservation},
                       {"guest_id", 7},
                       {"guest_name", guest},
                       {"rooms", "101"},
                       {"start", "2025-03-01T14:00:00"},
                       {"end", "2025-03-03T11:00:00"},
                       {"status", 1},
                       {"status_label", "Confirmed"},
                       {"ota_code", ""},
                       {"ota_reservation_code", ""},
                       {"match_field", "guest_name"}};
}

// Status 1 is labelled "Open" and any other value "Invoiced". The created time ends in Z and is
// read as UTC, while booking times carry no zone and are read as local time.
inline QJsonObject tableHit(int id, int status = 1) {
    return QJsonObject{{"reservation_id", id},
                       {"display_id", 80 + id},
                       {"table_id", 2},
                       {"table_name", "Table 2"},
                       {"customer_name", "Anna"},
                       {"customer_phone", ""},
                       {"status", status},
                       {"status_label", status == 1 ? "Open" : "Invoiced"},
                       {"created", "2025-03-01T19:00:00Z"},
                       {"match_field", "customer_phone"}};
}

inline QJsonObject invoiceHit(int id, bool settled = true, bool voided = false) {
    return QJsonObject{{"invoice_id", id},           {"doc_no", 240},
                       {"doc_no_string", "INV-240"}, {"category", 1},
                       {"title", "Room invoice"},    {"doc_date", "2025-03-02T12:00:00"},
                       {"total", "180.50"},          {"settled", settled},
                       {"voided", voided},           {"folio_id", QJsonValue()},
                       {"guest_name", "Anna Lopez"}, {"match_field", "phone"}};
}

// A null folio makes the display number null too. Otherwise the display number is the constant
// 1700, which goes with the default folio 700.
inline QJsonObject receiptHit(int id, const QString& kind = "advance", QJsonValue folio = 700) {
    return QJsonObject{{"kind", kind},
                       {"receipt_id", id},
                       {"doc_no_string", "ADV-1"},
                       {"amount", "50.00"},
                       {"created", "2025-03-01T10:00:00"},
                       {"status", "Received"},
                       {"folio_id", folio},
                       {"folio_display_id", folio.isNull() ? QJsonValue() : QJsonValue(1700)},
                       {"guest_name", "Anna Lopez"},
                       {"match_field", "guest_name"}};
}

inline QJsonObject guestHit(int id, const QString& name = "Anna Lopez") {
    return QJsonObject{{"guest_id", id},           {"name", name},         {"contact_number", "+41 79 1"},
                       {"email", "a@example.com"}, {"id_card_number", ""}, {"match_field", "name"}};
}

inline QJsonObject section(const QJsonArray& hits, bool truncated = false) {
    return QJsonObject{{"truncated", truncated}, {"results", hits}};
}

inline QJsonObject answer(const QString& query, QJsonObject sections = {}, const QString& primary = "",
                          QJsonArray restricted = {}) {
    // Sections the caller left out are added as empty and untruncated, because the reader refuses
    // an answer that lacks a section key. The object was taken by value, so the caller's copy
    // stays as it was.
    for (const char* key : {"bookings", "tables", "invoices", "receipts", "guests"}) {
        if (!sections.contains(key)) {
            sections.insert(key, section({}));
        }
    }
    return QJsonObject{{"query", query},
                       {"query_class", "name"},
                       {"primary", primary},
                       {"restricted", restricted},
                       {"sections", sections}};
}

// One hit in every section.
inline QJsonObject fullAnswer(const QString& query = "anna") {
    // Bookings alone are marked truncated, which gives the screen tests one section with more to
    // load.
    return answer(query, QJsonObject{{"bookings", section({bookingHit(700)}, true)},
                                     {"tables", section({tableHit(300)})},
                                     {"invoices", section({invoiceHit(60)})},
                                     {"receipts", section({receiptHit(20)})},
                                     {"guests", section({guestHit(1)})}});
}

}  // namespace searchFixtures
