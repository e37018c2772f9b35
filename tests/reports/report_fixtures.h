/*
 * Builds JSON answers as UTF-8 bytes and turns them into report models, so that tests can start
 * from text as it would arrive. Each builder puts the given day into its literal with arg(), which
 * replaces every %1 in one call, timestamps included. The bytes then go through read(), which
 * parses them and hands the object to the model's own fromJson. Nothing is shared between calls,
 * so a test may change the model it gets.
 */
#pragma once

#include "features/reports/report_models.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// The seven daily report answers of one day of a small property, as the backend writes them.
namespace report_fixtures {

// The figures agree with each other: 14 rooms at an adr of 118.50 make 1659.00, the room revenue
// in revenue(), and 1659.00 over 20 rooms is the revpar of 82.95. The percentage stands apart, as
// 14 of 20 would be 70. The posting with a null room covers a guest without a room.
inline QByteArray occupancy(const QString& day = QStringLiteral("2025-03-01")) {
    return QStringLiteral(
               R"({"date": "%1", "total_rooms": 20, "rooms_occupied": 14, "occupancy_percentage": 72.456,
 "total_checkins": 5, "total_checkouts": 3, "continuing": 9, "total_guests_in_house": 26,
 "total_reservations_created": 7, "adr": "118.50", "revpar": "82.95",
 "nightly_postings": [
  {"reservation_id": 5012, "room_name": "101", "guest_name": "Anna Schmidt", "effective_price": "110.00", "is_overridden": false},
  {"reservation_id": 5013, "room_name": "102", "guest_name": "Lukas Weber", "effective_price": "120.00", "is_overridden": true},
  {"reservation_id": 5021, "room_name": null, "guest_name": "Tom Becker", "effective_price": "80.00", "is_overridden": false}
 ]})")
        .arg(day)
        .toUtf8();
}

// Keep the sums intact when changing an amount: the taxes add up to 396.08, the four revenue parts
// to 2480.50 and the payment modes to 2068.50, which leaves the 412.00 unsettled. The zero entries
// and mode "9" matter to the summary view test, and revenue_trend is left out because the reader
// takes it as empty.
inline QByteArray revenue(const QString& day = QStringLiteral("2025-03-01")) {
    return QStringLiteral(R"({"date": "%1", "total_invoices": 18, "revenue": "2480.50", "taxes": "396.08",
 "tax_breakdown": {"VAT": "346.08", "City Tax": "50.00", "Service Tax": "0.00"},
 "discount": "45.00", "room_revenue": "1659.00", "room_service_revenue": "182.50",
 "restaurant_revenue": "489.00", "hall_revenue": "150.00", "total_unsettled_invoices": 3,
 "total_unsettled_amount": "412.00", "total_advance_deposits": 4, "advance_amount": "600.00",
 "advances_held_count": 2, "advances_held_amount": "300.00", "security_deposits_held_count": 1,
 "security_deposits_held_amount": "200.00", "total_money_received": "2068.50",
 "payment_modes_breakdown": {"2": "1210.00", "1": "648.50", "9": "210.00", "3": "0.00"}})")
        .arg(day)
        .toUtf8();
}

// One folio still owes 220.00 (330.00 less 110.00) and the other is fully paid but open, so both
// kinds of balance occur.
inline QByteArray folios(const QString& day = QStringLiteral("2025-03-01")) {
    return QStringLiteral(R"({"date": "%1",
 "active_folios": [
  {"folio_id": 301, "display_id": 1042, "lead_guest_name": "Anna Schmidt", "room_names": ["101"], "invoice_status": "open",
   "invoice_total": "330.00", "invoice_paid": "110.00", "invoice_due": "220.00"},
  {"folio_id": 305, "display_id": 1046, "lead_guest_name": "Maria Rossi", "room_names": ["204", "205"], "invoice_status": "open",
   "invoice_total": "580.00", "invoice_paid": "580.00", "invoice_due": "0.00"}
 ],
 "unsettled_today": {"count": 0, "amount": "0.00"},
 "unsettled_prior_days": {"count": 1, "amount": "180.00"}})")
        .arg(day)
        .toUtf8();
}

// The day appears many times here, also inside "%1T11:00:00", so it must be passed as yyyy-MM-dd
// for the timestamps to stay readable.
inline QByteArray exceptions(const QString& day = QStringLiteral("2025-03-01")) {
    return QStringLiteral(R"({"date": "%1",
 "no_shows": [{"folio_id": 310, "reservation_id": 5030, "guest_name": "Paul Meyer", "room_name": null, "start": "%1", "end": "%1"}],
 "cancellations": [{"folio_id": 311, "reservation_id": 5031, "guest_name": "Eva Klein", "room_name": "103", "start": "%1", "end": "%1"}],
 "overstays": [{"reservation_id": 5002, "guest_name": "John Miller", "room_name": "201", "expected_checkout": "%1T11:00:00"}],
 "unreturned_deposits": [{"deposit_id": 71, "folio_id": 299, "doc_no_string": "SD-0071", "guest_name": "Sara Lopez", "kind": 1,
   "amount": "200.00", "taken_on": "%1"}],
 "expiring_holds": [{"deposit_id": 72, "folio_id": 300, "doc_no_string": "SD-0072", "guest_name": "Ken Ito", "kind": 2,
   "amount": "150.00", "taken_on": "%1", "expires_on": null}]})")
        .arg(day)
        .toUtf8();
}

inline QByteArray expenses(const QString& day = QStringLiteral("2025-03-01")) {
    return QStringLiteral(R"({"date": "%1", "total_amount": "2500.30", "total_count": 5,
 "by_category": [{"category": "Electricity", "amount": "2100.00", "count": 2},
  {"category": "Housekeeping supplies", "amount": "400.30", "count": 3}],
 "expense_trend": []})")
        .arg(day)
        .toUtf8();
}

// Both count maps add up to the 17 tasks created, and the two staff members' 6 and 5 make the 11
// completed. The second one has no average turnaround, an optional value.
inline QByteArray housekeeping(const QString& day = QStringLiteral("2025-03-01")) {
    return QStringLiteral(R"({"date": "%1", "total_tasks_created": 17,
 "status_counts": {"pending": 3, "assigned": 2, "in_progress": 1, "completed": 11},
 "type_counts": {"cleaning": 13, "maintenance": 2, "inspection": 2},
 "staff_productivity": [{"staff_id": 8, "staff_name": "Olga", "completed_count": 6, "avg_turnaround_minutes": 12.6},
  {"staff_id": 9, "staff_name": "Ravi", "completed_count": 5}],
 "rooms_in_maintenance": [{"room_id": 7, "room_name": "106", "stuck_since": "%1T08:30:00"}],
 "open_backlog_count": 4})")
        .arg(day)
        .toUtf8();
}

inline QByteArray channelMix(const QString& day = QStringLiteral("2025-03-01")) {
    return QStringLiteral(R"({"date": "%1",
 "by_source": [{"label": "Walk-in", "revenue": "690.00", "invoice_count": 5},
  {"label": "Booking engine", "revenue": "1130.55", "invoice_count": 8}],
 "by_ota": []})")
        .arg(day)
        .toUtf8();
}

// T needs a static fromJson that accepts a QJsonObject alone. Text that does not parse gives an
// empty object, so a typo in a fixture shows up as a missing key. No key order is passed, so
// RevenueReport's breakdowns come in sorted key order.
template <typename T>
T read(const QByteArray& text) {
    return T::fromJson(QJsonDocument::fromJson(text).object());
}

}  // namespace report_fixtures
