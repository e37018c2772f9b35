/*
 * Builds the JSON answers that the night audit tests read as models or script as backend replies.
 * Small pieces nest into larger ones: the leftovers and two report texts make a snapshot, the
 * snapshot goes into a record, and reservations fill a checklist. Each call returns a fresh
 * object, so a test may drop or overwrite keys in it.
 */
#pragma once

#include "../reports/report_fixtures.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace night_audit_fixtures {

// Text that does not parse to a JSON object gives an empty object here, not an error.
inline QJsonObject object(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

// Two figures are above zero as read: the arrivals, and the folios, whose 1.9 is read as 1.
inline QJsonObject leftovers(int arrivals = 2) {
    return {{"pending_arrivals", arrivals},
            {"pending_departures", 0},
            {"unfinished_folios", 1.9},
            {"unsettled_invoices", 0},
            {"missing_nightly_prices", 0}};
}

inline QJsonObject snapshotV1() {
    return {{"version", 1},
            {"occupancy", object(report_fixtures::occupancy())},
            {"revenue", object(report_fixtures::revenue())},
            {"checklist_leftovers", leftovers()}};
}

inline QJsonObject record(const QJsonValue& notes = QJsonValue::Null,
                          const QJsonObject& snapshot = snapshotV1()) {
    return {{"id", 41},
            {"date", "2025-03-04"},
            {"closed_at", "2025-03-05T01:15:00"},
            {"closed_by_email", "night@hotel.test"},
            {"notes", notes},
            {"snapshot", snapshot}};
}

inline QJsonObject reservation(qint64 folio, qint64 id, const char* guest) {
    return {{"folio_id", folio},  {"reservation_id", id},           {"guest_name", guest},
            {"room_name", "101"}, {"start", "2025-03-04T14:00:00"}, {"end", "2025-03-06T11:00:00"}};
}

// All five lists are present even when empty, because a null list makes the reading throw.
inline QJsonObject checklist(bool closed = false, bool previousClosed = true, bool empty = false) {
    QJsonObject json{{"date", "2025-03-04"},
                     {"already_closed", closed},
                     {"previous_day_closed", previousClosed},
                     {"pending_arrivals", QJsonArray{}},
                     {"pending_departures", QJsonArray{}},
                     {"unfinished_folios", QJsonArray{}},
                     {"unsettled_invoices", QJsonArray{}},
                     {"missing_nightly_prices", QJsonArray{}}};
    if (!empty) {
        json["pending_arrivals"] = QJsonArray{reservation(70, 5, "Ana Lima"), reservation(71, 9, "Bo Chen")};
        json["unsettled_invoices"] = QJsonArray{
            QJsonObject{{"invoice_id", 300}, {"category", 1}, {"total", "1250.50"}, {"due", "200.00"}}};
    }
    return json;
}

// The 60.04 shows the rounding to one decimal: the history prints it as 60.0%.
inline QJsonObject historyRow(const char* date, const char* revenue = "980.00") {
    return {{"id", 1},
            {"date", date},
            {"closed_at", QStringLiteral("%1T23:50:00").arg(date)},
            {"closed_by_email", "night@hotel.test"},
            {"notes", QJsonValue::Null},
            {"rooms_occupied", 12},
            {"occupancy_percentage", 60.04},
            {"revenue", revenue},
            {"total_unsettled_amount", "0.00"}};
}

}  // namespace night_audit_fixtures
