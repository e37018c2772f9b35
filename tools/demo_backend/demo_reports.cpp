// The daily reports of the demo property: the seven report answers for any business day, with believable
// figures, and the guest register as CSV text.
#include "demo_areas.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace {

// Wraps text that is already JSON. Nothing parses it here, so a typing slip in one of the report
// templates reaches the client as it stands, and the key order of the template is kept.
ScriptedReply jsonText(const QString& text) {
    ScriptedReply reply;
    reply.status = 200;
    reply.body = text.toUtf8();
    reply.contentType = "application/json";
    return reply;
}

QString occupancy(const QString& day) {
    return QStringLiteral(
               R"({"date": "%1", "total_rooms": 20, "rooms_occupied": 14, "occupancy_percentage": 70.0,
 "total_checkins": 5, "total_checkouts": 3, "continuing": 9, "total_guests_in_house": 26,
 "total_reservations_created": 7, "adr": "118.50", "revpar": "82.95",
 "nightly_postings": [
  {"reservation_id": 5012, "room_name": "101", "guest_name": "Anna Schmidt", "effective_price": "110.00", "is_overridden": false},
  {"reservation_id": 5013, "room_name": "102", "guest_name": "Lukas Weber", "effective_price": "95.00", "is_overridden": true},
  {"reservation_id": 5018, "room_name": "204", "guest_name": "Maria Rossi", "effective_price": "145.00", "is_overridden": false},
  {"reservation_id": 5021, "room_name": null, "guest_name": "Tom Becker", "effective_price": "120.00", "is_overridden": false}
 ]})")
        .arg(day);
}

// The parts add up to the totals: rooms 1659.00, room service 182.50, restaurant 489.00 and hall
// 150.00 make 2480.50. Less the unsettled 412.00 that leaves 2068.50, which is also the sum of the
// payment modes. QString::arg replaces every %1, so the trend entry carries the same day as the
// report.
QString revenue(const QString& day) {
    return QStringLiteral(R"({"date": "%1", "total_invoices": 18, "revenue": "2480.50", "taxes": "396.08",
 "tax_breakdown": {"VAT": "346.08", "City Tax": "50.00", "Service Tax": "0.00"},
 "discount": "45.00", "room_revenue": "1659.00", "room_service_revenue": "182.50",
 "restaurant_revenue": "489.00", "hall_revenue": "150.00", "total_unsettled_invoices": 3,
 "total_unsettled_amount": "412.00", "total_advance_deposits": 4, "advance_amount": "600.00",
 "advances_held_count": 2, "advances_held_amount": "300.00", "security_deposits_held_count": 1,
 "security_deposits_held_amount": "200.00", "total_money_received": "2068.50",
 "payment_modes_breakdown": {"2": "1210.00", "1": "648.50", "3": "210.00"},
 "revenue_trend": [{"date": "%1", "total_sell": "2480.50"}]})")
        .arg(day);
}

// The two unsettled groups, 232.00 and 180.00, make the 412.00 over 3 invoices that revenue()
// reports. The second folio covers two rooms and is fully paid yet still open, so a client meets a
// due amount of zero in the active list.
QString folios(const QString& day) {
    return QStringLiteral(R"({"date": "%1",
 "active_folios": [
  {"folio_id": 301, "display_id": 1042, "lead_guest_name": "Anna Schmidt", "room_names": ["101"], "invoice_status": "open",
   "invoice_total": "330.00", "invoice_paid": "110.00", "invoice_due": "220.00"},
  {"folio_id": 305, "display_id": 1046, "lead_guest_name": "Maria Rossi", "room_names": ["204", "205"], "invoice_status": "open",
   "invoice_total": "580.00", "invoice_paid": "580.00", "invoice_due": "0.00"}
 ],
 "unsettled_today": {"count": 2, "amount": "232.00"},
 "unsettled_prior_days": {"count": 1, "amount": "180.00"}})")
        .arg(day);
}

// Every date derives from the requested day, so the entries look current whichever day is asked
// for. In "%1T11:00:00" the marker ends at the T; a digit straight after %1 would be read as part
// of the marker number. The null room_name and null expires_on give clients the empty cases to
// handle.
QString exceptions(const QString& day) {
    return QStringLiteral(R"({"date": "%1",
 "no_shows": [{"folio_id": 310, "reservation_id": 5030, "guest_name": "Paul Meyer", "room_name": "103", "start": "%1", "end": "%1"}],
 "cancellations": [{"folio_id": 311, "reservation_id": 5031, "guest_name": "Eva Klein", "room_name": null, "start": "%1", "end": "%1"}],
 "overstays": [{"reservation_id": 5002, "guest_name": "John Miller", "room_name": "201", "expected_checkout": "%1T11:00:00"}],
 "unreturned_deposits": [{"deposit_id": 71, "folio_id": 299, "doc_no_string": "SD-0071", "guest_name": "Sara Lopez", "kind": 1,
   "amount": "200.00", "taken_on": "%1", "expires_on": null}],
 "expiring_holds": [{"deposit_id": 72, "folio_id": 300, "doc_no_string": "SD-0072", "guest_name": "Ken Ito", "kind": 2,
   "amount": "150.00", "taken_on": "%1", "expires_on": "%1T18:00:00"}]})")
        .arg(day);
}

// The categories must sum to both totals: 210.00 + 95.30 + 335.00 = 640.30, and 1 + 3 + 2 = 6
// entries.
QString expenses(const QString& day) {
    return QStringLiteral(R"({"date": "%1", "total_amount": "640.30", "total_count": 6,
 "by_category": [{"category": "Electricity", "amount": "210.00", "count": 1},
  {"category": "Housekeeping supplies", "amount": "95.30", "count": 3},
  {"category": "Kitchen / Restaurant supplies", "amount": "335.00", "count": 2}],
 "expense_trend": [{"date": "%1", "amount": "640.30"}]})")
        .arg(day);
}

// Status counts and type counts each sum to the 17 tasks created, and the 6 and 5 tasks of the two
// staff members make the 11 completed. One average is null, so a client must cope with a missing
// turnaround time.
QString housekeeping(const QString& day) {
    return QStringLiteral(R"({"date": "%1", "total_tasks_created": 17,
 "status_counts": {"pending": 3, "assigned": 2, "in_progress": 1, "completed": 11},
 "type_counts": {"cleaning": 13, "maintenance": 2, "inspection": 2},
 "staff_productivity": [{"staff_id": 8, "staff_name": "Olga", "completed_count": 6, "avg_turnaround_minutes": 32.4},
  {"staff_id": 9, "staff_name": "Ravi", "completed_count": 5, "avg_turnaround_minutes": null}],
 "rooms_in_maintenance": [{"room_id": 7, "room_name": "106", "stuck_since": "%1T08:30:00"}],
 "open_backlog_count": 4})")
        .arg(day);
}

// Both groups together split the day's revenue: 690.00 + 1130.50 + 520.00 + 140.00 = 2480.50 over
// 18 invoices, as in revenue().
QString channelMix(const QString& day) {
    return QStringLiteral(R"({"date": "%1",
 "by_source": [{"label": "Walk-in", "revenue": "690.00", "invoice_count": 5},
  {"label": "Booking engine", "revenue": "1130.50", "invoice_count": 8}],
 "by_ota": [{"label": "Booking.com", "revenue": "520.00", "invoice_count": 4},
  {"label": "Expedia", "revenue": "140.00", "invoice_count": 1}]})")
        .arg(day);
}

// Check-out is two days after the start, so a start on the 3rd gives the 5th; a start that does
// not parse leaves that column empty. One name holds a comma and is therefore quoted, which
// exercises CSV readers. The last row has no line break.
QString guestRegister(const QString& day) {
    return QStringLiteral(
               "Guest,Room,Check-in,Check-out,Nationality,Document\n"
               "Anna Schmidt,101,%1,%2,DE,P1234567\n"
               "\"Rossi, Maria\",204,%1,%2,IT,AB998877\n"
               "Ken Ito,205,%1,%2,JP,TK554433")
        .arg(day, QDate::fromString(day, Qt::ISODate).addDays(2).toString(Qt::ISODate));
}

// Picks the report by the rest of the path after the prefix. An empty result means the request is
// not answered here.
std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    if (request.method != QStringLiteral("GET") || !request.path.startsWith(QStringLiteral("/api/report/"))) {
        return std::nullopt;
    }
    const QString name = request.path.mid(QStringLiteral("/api/report/").size());
    // The register is handled before the date check because it takes "start" instead of "date" and
    // answers with CSV.
    if (name == QStringLiteral("guest-register")) {
        ScriptedReply reply =
            ScriptedReply::text(200, guestRegister(request.queryValue(QStringLiteral("start"))).toUtf8());
        reply.contentType = "text/csv; charset=utf-8";
        return reply;
    }
    const QString day = request.queryValue(QStringLiteral("date"));
    // This runs before the name lookup, so an unknown report with a bad date gets 400, while one
    // with a valid date gets no answer.
    if (!QDate::fromString(day, Qt::ISODate).isValid()) {
        return ScriptedReply::json(
            400, QJsonObject{{QStringLiteral("date"), QJsonArray{QStringLiteral("Enter a valid date.")}}});
    }
    // The functions share one signature, so a new report needs only its function and an entry
    // here.
    const QHash<QString, QString (*)(const QString&)> reports{
        {QStringLiteral("occupancy"), &occupancy},    {QStringLiteral("revenue"), &revenue},
        {QStringLiteral("folios"), &folios},          {QStringLiteral("exceptions"), &exceptions},
        {QStringLiteral("expenses"), &expenses},      {QStringLiteral("housekeeping"), &housekeeping},
        {QStringLiteral("channel-mix"), &channelMix},
    };
    const auto report = reports.constFind(name);
    // Looking the name up first keeps an unknown report from ending in a call through a null
    // function pointer.
    if (report == reports.constEnd()) {
        return std::nullopt;
    }
    return jsonText((*report)(day));
}

// Hands answer() over while static objects are being constructed; nothing else in this file calls
// it.
const DemoArea reportsArea(&answer);

}  // namespace
