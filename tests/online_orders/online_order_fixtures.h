/*
 * Builds the JSON the online order tests script as backend answers: a single order, or a page of
 * consecutive orders wrapped with a total count. Values derive from the id, so a test can predict
 * them.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>

namespace orderFixtures {

// Id 4 gives reference BE-4, folio 904 and display id 2304. The reservation is a QJsonValue so
// that a caller can pass null for an order without one.
inline QJsonObject orderJson(int id, const QString& status = "waiting", QJsonValue reservation = 500) {
    return QJsonObject{{"id", id},
                       {"created", "2025-03-01T10:30:00"},
                       {"reference", QStringLiteral("BE-%1").arg(id)},
                       {"status", status},
                       {"channel", "booking_engine"},
                       {"source", "direct"},
                       {"external_reference", ""},
                       {"guest_name", QStringLiteral("Guest %1").arg(id)},
                       {"guest_email", "g@example.com"},
                       {"guest_phone", "+41 79"},
                       {"customer_notes", ""},
                       {"check_in", "2025-03-10"},
                       {"check_out", "2025-03-12"},
                       {"nights", 2},
                       {"adults", 2},
                       {"children", 0},
                       {"room", "Deluxe Double"},
                       {"total", "240.00"},
                       {"advance_deposit", "12.5"},
                       {"overbooked", false},
                       {"folio_id", 900 + id},
                       {"folio_display_id", 2300 + id},
                       {"reservation_id", reservation}};
}

// The count is independent of size, as on a last page: pageJson(51, 1, 51) holds order 51 alone
// out of 51.
inline QJsonObject pageJson(int firstId, int size, int count, const QString& status = "waiting") {
    QJsonArray items;
    for (int i = 0; i < size; ++i) {
        items.append(orderJson(firstId + i, status));
    }
    return QJsonObject{{"items", items}, {"count", count}};
}

}  // namespace orderFixtures
