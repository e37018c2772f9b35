// The demo's night audit and staff accountability: today's checklist with two pending arrivals, a departure,
// an unfinished folio, two unsettled invoices and a missing price; yesterday left open; ten closed days
// before it with their snapshots. Close, reopen and no-show change the state. About sixty audit events over
// the last week cover every band of actions plus device and staff events, with filter choices and an export.
#include "demo_areas.h"
#include "demo_money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <optional>

namespace {

// The pattern is one that Qt::ISODate parses, so a day written here can come back in a query, a
// body or a path and find the same record.
QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The time carries its own leading T, as in "T14:00:00"; the result is local time without an
// offset.
QString dayAtTime(const QDate& day, const char* time) {
    return dayText(day) + QString::fromLatin1(time);
}

// Derives the figures from the number of occupied rooms out of 20, so each room is worth 5
// percent. Ten rooms give 50 percent, 20 guests, 6 continuing and a revpar of 118.5 * 10 / 20 =
// "59.25". The fixed 4 check-ins are subtracted for the continuing rooms, so occupied must be at
// least 4; the callers pass 10 to 15.
QJsonObject nightAuditOccupancy(const QDate& day, int occupied) {
    return {{"date", dayText(day)},
            {"total_rooms", 20},
            {"rooms_occupied", occupied},
            {"occupancy_percentage", occupied * 5.0},
            {"total_checkins", 4},
            {"total_checkouts", 3},
            {"continuing", occupied - 4},
            {"total_guests_in_house", occupied * 2},
            {"total_reservations_created", 6},
            {"adr", "118.50"},
            {"revpar", QString::number(118.5 * occupied / 20.0, 'f', 2)},
            {"nightly_postings", QJsonArray{}}};
}

// Only the revenue, the money received, the room revenue and the invoice count follow the
// occupancy: ten rooms give "1402.50" in total and "1185.00" for rooms. The rest is the same for
// each day. The two entries of the tax breakdown add up to the taxes, so change them together.
QJsonObject nightAuditRevenue(const QDate& day, int occupied) {
    const QString total = QString::number(occupied * 140.25, 'f', 2);
    return {{"date", dayText(day)},
            {"total_invoices", occupied},
            {"revenue", total},
            {"taxes", "120.00"},
            {"tax_breakdown", QJsonObject{{"VAT", "100.00"}, {"City Tax", "20.00"}}},
            {"discount", "15.00"},
            {"room_revenue", QString::number(occupied * 118.5, 'f', 2)},
            {"room_service_revenue", "60.00"},
            {"restaurant_revenue", "180.00"},
            {"hall_revenue", "0.00"},
            {"total_unsettled_invoices", 2},
            {"total_unsettled_amount", "310.00"},
            {"total_advance_deposits", 1},
            {"advance_amount", "200.00"},
            {"advances_held_count", 1},
            {"advances_held_amount", "200.00"},
            {"security_deposits_held_count", 0},
            {"security_deposits_held_amount", "0.00"},
            {"total_money_received", total},
            {"payment_modes_breakdown", QJsonObject{{"1", "400.00"}, {"2", "900.00"}}}};
}

// A null room means that no room is assigned yet and becomes a JSON null, not an empty text. Stays
// run from 14:00 on the first day to 11:00 on the last.
QJsonObject reservationRow(qint64 folio, qint64 id, const char* guest, const char* room, const QDate& start,
                           const QDate& end) {
    return {{"folio_id", folio},
            {"reservation_id", id},
            {"guest_name", guest},
            {"room_name", room ? QJsonValue(room) : QJsonValue()},
            {"start", dayAtTime(start, "T14:00:00")},
            {"end", dayAtTime(end, "T11:00:00")}};
}

// The state that the night audit requests share for the whole run. A day counts as closed exactly
// when it has an entry in closed; there is no separate flag. Marking a no-show only hides that
// arrival from later checklists, and records already made keep their counts.
struct NightAuditDemo {
    // Holds the complete record with its snapshot under its day, so a later change of state
    // doesn't alter the figures of a closed day.
    QHash<QDate, QJsonObject> closed;
    // Reservation ids marked as no-shows. The route lets in only 9101 and 9102, the two arrivals
    // that the checklist can show.
    QSet<qint64> noShows;
    // The constructor uses 100 to 109 for its ten days, so the first day closed by a request gets
    // 110. Ids aren't given out again after a reopen.
    qint64 nextId = 100;

    NightAuditDemo() {
        const QDate today = QDate::currentDate();
        // Starting two days back leaves yesterday open, so today's checklist reports
        // previous_day_closed as false until yesterday is closed too.
        for (int back = 2; back <= 11; ++back) {
            const QDate day = today.addDays(-back);
            // The remainders vary the days: two days back has 12 rooms occupied and six days back
            // has 10. An arrival was left over 3, 6 and 9 days back, and an invoice on each odd
            // number of days back.
            closed.insert(day, record(day, 10 + back % 6, back == 3 ? "Two walk-ins moved to tomorrow." : "",
                                      QJsonObject{{"pending_arrivals", back % 3 == 0 ? 1 : 0},
                                                  {"pending_departures", 0},
                                                  {"unfinished_folios", back == 4 ? 2 : 0},
                                                  {"unsettled_invoices", back % 2},
                                                  {"missing_nightly_prices", 0}}));
        }
    }

    // Builds a record without storing it; the caller inserts it in closed. Each call uses up an
    // id. The closing time is set to 01:20 on the following morning, which suits the prepared
    // days; the close request replaces it with the real time. Empty notes become a JSON null.
    QJsonObject record(const QDate& day, int occupied, const QString& notes, const QJsonObject& leftovers) {
        return {{"id", nextId++},
                {"date", dayText(day)},
                {"closed_at", dayAtTime(day.addDays(1), "T01:20:00")},
                {"closed_by_email", "maya@demo.dovrel.test"},
                {"notes", notes.isEmpty() ? QJsonValue() : QJsonValue(notes)},
                {"snapshot", QJsonObject{{"version", 1},
                                         {"occupancy", nightAuditOccupancy(day, occupied)},
                                         {"revenue", nightAuditRevenue(day, occupied)},
                                         {"checklist_leftovers", leftovers}}}};
    }

    // Only today has open items; for another day the five lists are empty. The day is compared
    // with the current date on each call, so the same sample items move along when the date
    // changes during a run. Closing a day sets already_closed but doesn't empty its lists.
    QJsonObject checklist(const QDate& day) const {
        const QDate today = QDate::currentDate();
        QJsonArray arrivals;
        QJsonArray departures;
        QJsonArray folios;
        QJsonArray invoices;
        QJsonArray prices;
        if (day == today) {
            if (!noShows.contains(9101)) {
                arrivals.append(reservationRow(801, 9101, "Priya Raman", "104", day, day.addDays(2)));
            }
            if (!noShows.contains(9102)) {
                // This arrival has no room, so the checklist also shows a reservation that is
                // still unassigned.
                arrivals.append(reservationRow(802, 9102, "Jonas Weber", nullptr, day, day.addDays(1)));
            }
            departures.append(reservationRow(790, 9050, "Carla Mendes", "201", day.addDays(-3), day));
            folios.append(
                QJsonObject{{"folio_id", 785}, {"display_id", 1185}, {"lead_guest_name", "Tom Becker"}});
            invoices.append(
                QJsonObject{{"invoice_id", 4410}, {"category", 1}, {"total", "480.00"}, {"due", "180.00"}});
            invoices.append(
                QJsonObject{{"invoice_id", 4412}, {"category", 2}, {"total", "64.50"}, {"due", "64.50"}});
            // The stay began yesterday and runs three more days, so the guest is in the house on
            // the day whose price is missing.
            prices.append(reservationRow(795, 9077, "Lea Novak", "305", day.addDays(-1), day.addDays(3)));
        }
        return {{"date", dayText(day)},
                {"already_closed", closed.contains(day)},
                {"previous_day_closed", closed.contains(day.addDays(-1))},
                {"pending_arrivals", arrivals},
                {"pending_departures", departures},
                {"unfinished_folios", folios},
                {"unsettled_invoices", invoices},
                {"missing_nightly_prices", prices}};
    }
};

// Built on the first night audit request, which also fixes the dates of the prepared days. It is
// returned by reference so that changes last until the program ends.
NightAuditDemo& nightAudit() {
    static NightAuditDemo demo;
    return demo;
}

// Answers the paths below the prefix and returns nullopt for what it doesn't handle, which leaves
// the request to another area. The fixed words are tested first; only then is the remainder read
// as a day, so a new named route belongs above that step.
std::optional<ScriptedReply> answerNightAudit(const RecordedRequest& request) {
    const QString prefix = QStringLiteral("/api/night-audit/");
    if (!request.path.startsWith(prefix)) {
        return std::nullopt;
    }
    NightAuditDemo& demo = nightAudit();
    const QString rest = request.path.mid(prefix.size());
    if (request.method == "GET" && rest == "checklist") {
        const QDate day = QDate::fromString(request.queryValue("date"), Qt::ISODate);
        // A missing or unreadable date falls back to today.
        return ScriptedReply::json(200, demo.checklist(day.isValid() ? day : QDate::currentDate()));
    }
    if (request.method == "POST" && rest == "close") {
        const QJsonObject body = request.json().toObject();
        const QDate day = QDate::fromString(body.value("date").toString(), Qt::ISODate);
        // A closed day can't be closed again, so its first snapshot stands until the day is
        // reopened with DELETE.
        if (!day.isValid() || demo.closed.contains(day)) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "This day is already closed."}});
        }
        // The checklist already leaves out the no-shows, so the order of requests shows in the
        // counts. Closing today untouched stores 2 pending arrivals; after marking 9101 as a
        // no-show it stores 1. The other counts for today are 1 departure, 1 folio, 2 invoices and
        // 1 price.
        const QJsonObject list = demo.checklist(day);
        const QJsonObject leftovers{
            {"pending_arrivals", list.value("pending_arrivals").toArray().size()},
            {"pending_departures", list.value("pending_departures").toArray().size()},
            {"unfinished_folios", list.value("unfinished_folios").toArray().size()},
            {"unsettled_invoices", list.value("unsettled_invoices").toArray().size()},
            {"missing_nightly_prices", list.value("missing_nightly_prices").toArray().size()}};
        QJsonObject record = demo.record(day, 13, body.value("notes").toString(), leftovers);
        // Must happen before the insert, so that the stored record and the answer carry the same
        // real closing time.
        record["closed_at"] = QDateTime::currentDateTime().toString(Qt::ISODate);
        demo.closed.insert(day, record);
        return ScriptedReply::json(201, record);
    }
    if (request.method == "POST" && rest == "no-show") {
        QJsonArray updated;
        for (const QJsonValue& id : request.json().toObject().value("reservation_ids").toArray()) {
            const qint64 value = id.toInteger();
            // Unknown ids and ids already marked are skipped without an error, and updated names
            // only those newly marked. Sending 9101, 9101 and 5 answers with 9101 alone, and
            // sending the same again answers with an empty list.
            if ((value == 9101 || value == 9102) && !demo.noShows.contains(value)) {
                demo.noShows.insert(value);
                updated.append(value);
            }
        }
        return ScriptedReply::json(200, QJsonObject{{"updated", updated}});
    }
    if (request.method == "GET" && rest.isEmpty()) {
        const QDate start = QDate::fromString(request.queryValue("start"), Qt::ISODate);
        const QDate end = QDate::fromString(request.queryValue("end"), Qt::ISODate);
        QJsonArray rows;
        // Walks back from the end, so the newest day comes first; both ends are included. An
        // unreadable end stops the loop at once and gives an empty list.
        for (QDate day = end; day.isValid() && day >= start; day = day.addDays(-1)) {
            if (!demo.closed.contains(day)) {
                continue;
            }
            const QJsonObject record = demo.closed.value(day);
            const QJsonObject snapshot = record.value("snapshot").toObject();
            const QJsonObject occupancy = snapshot.value("occupancy").toObject();
            const QJsonObject revenue = snapshot.value("revenue").toObject();
            // Flattens the record: the row lifts a few figures out of the nested snapshot, while a
            // request for the single day returns the record whole.
            rows.append(QJsonObject{{"id", record.value("id")},
                                    {"date", record.value("date")},
                                    {"closed_at", record.value("closed_at")},
                                    {"closed_by_email", record.value("closed_by_email")},
                                    {"notes", record.value("notes")},
                                    {"rooms_occupied", occupancy.value("rooms_occupied")},
                                    {"occupancy_percentage", occupancy.value("occupancy_percentage")},
                                    {"revenue", revenue.value("revenue")},
                                    {"total_unsettled_amount", revenue.value("total_unsettled_amount")}});
        }
        return ScriptedReply::json(200, rows);
    }
    // What remains must be a day, as in "/api/night-audit/2024-05-01"; other text is left
    // unanswered.
    const QDate day = QDate::fromString(rest, Qt::ISODate);
    if (!day.isValid()) {
        return std::nullopt;
    }
    if (request.method == "GET") {
        if (!demo.closed.contains(day)) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        return ScriptedReply::json(200, demo.closed.value(day));
    }
    // Reopening drops the record together with its snapshot. A later close builds a new one with a
    // new id. A day that wasn't closed gets the same 204.
    if (request.method == "DELETE") {
        demo.closed.remove(day);
        return ScriptedReply::empty(204);
    }
    return std::nullopt;
}

// One kind of event. The model name is more than a label: demoAuditEvents compares it to choose
// the metadata, the object id and whether a folio is given.
struct DemoAuditAction {
    int code;
    const char* label;
    const char* model;
};

// The order matters, because event i takes entry i % 20: the 60 events pass through the list three
// times. Adding or moving an entry changes which events get which action.
const QList<DemoAuditAction> kDemoAuditActions{
    {10, "Folio created", "Folio"},
    {11, "Reservation added", "RoomReservation"},
    {12, "Reservation cancelled", "RoomReservation"},
    {13, "Checked in", "RoomReservation"},
    {14, "Checked out", "RoomReservation"},
    {15, "Check-in reverted", "RoomReservation"},
    {16, "Rate overridden", "RoomReservation"},
    {17, "Advance recorded", "AdvancePayment"},
    {18, "Deposit taken", "SecurityDeposit"},
    {19, "Deposit closed", "SecurityDeposit"},
    {40, "Invoice created", "Invoice"},
    {41, "Invoice updated", "Invoice"},
    {42, "Invoice voided", "Invoice"},
    {43, "Invoice settled", "Invoice"},
    {44, "Discount applied", "Invoice"},
    {45, "Comp applied", "Invoice"},
    {70, "Staff signed in", "StaffMember"},
    {71, "Staff signed out", "StaffMember"},
    {72, "PIN lockout", "StaffMember"},
    {30, "Device paired", "Device"},
};

// Event i takes entry i % 4. As 4 divides the 20 actions, an action falls to the same person in
// each pass: "Folio created" is at 0, 20 and 40, which is the first entry each time.
const QList<QPair<qint64, const char*>> kDemoAuditStaff{
    {1, "Maya Fernando"}, {2, "Leo Brandt"}, {3, "Ana Costa"}, {4, "Rui Silva"}};

// Builds the events afresh on each call, newest first. Everything but the time follows from i, so
// an id keeps its content between requests while created moves with the clock. Steps of 9000
// seconds, or 2.5 hours, put the last event 147.5 hours back, a little over six days.
QList<QJsonObject> demoAuditEvents() {
    QList<QJsonObject> events;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 60; ++i) {
        const DemoAuditAction& action = kDemoAuditActions[i % kDemoAuditActions.size()];
        const auto& staff = kDemoAuditStaff[i % kDemoAuditStaff.size()];
        // Device events carry an email in place of a staff member, and events with nobody carry
        // neither. The two never meet within the 60: the first are 4, 13, 22 and so on up to 58,
        // the second 7, 20, 33, 46 and 59.
        const bool device = i % 9 == 4;
        const bool nobody = i % 13 == 7;
        const qint64 folio = 780 + i % 12;
        const QString model = QString::fromLatin1(action.model);
        QJsonObject metadata;
        if (model == "Invoice") {
            // The amount follows the property's currency: event 10 gives 40 + 75 = "115.00" with
            // two decimals and "115.000" with three.
            metadata = {{"folio", folio}, {"amount", demoAmountText(40 + i * 7.5)}, {"payment_mode", "Card"}};
        } else if (model == "RoomReservation") {
            metadata = {
                {"folio", folio}, {"room", 100 + i % 9}, {"rate_plan", "BAR"}, {"note", QJsonValue()}};
        }
        // The object id stays set where the staff fields are null: event 58 is a PIN lockout on a
        // device, so staff_id is null but object_id is 3.
        events.append(QJsonObject{
            {"id", 5000 + i},
            {"created", now.addSecs(-i * 9000).toString(Qt::ISODate)},
            {"action", action.code},
            {"action_label", action.label},
            {"staff_id", device || nobody ? QJsonValue() : QJsonValue(staff.first)},
            {"staff_name", device || nobody ? QJsonValue() : QJsonValue(staff.second)},
            {"device_user_email", device ? QJsonValue("frontdesk@demo.dovrel.test") : QJsonValue()},
            {"model_name", model},
            {"object_id", model == "StaffMember" ? staff.first : (model == "Folio" ? folio : 9000 + i)},
            {"folio_id", model == "StaffMember" || model == "Device" ? QJsonValue() : QJsonValue(folio)},
            {"metadata", metadata},
            {"ip", "10.0.0.12"}});
    }
    return events;
}

// An event must pass each filter that is given; an absent one lets everything through. The list
// and the export both use this, so they agree on the rows.
QList<QJsonObject> matchingAuditEvents(const RecordedRequest& request) {
    QList<QJsonObject> matching;
    const QDate start = QDate::fromString(request.queryValue("start"), Qt::ISODate);
    const QDate end = QDate::fromString(request.queryValue("end"), Qt::ISODate);
    for (const QJsonObject& event : demoAuditEvents()) {
        const QDate day = QDateTime::fromString(event.value("created").toString(), Qt::ISODate).date();
        // Compares whole days, so events at any hour of the start and end days are included.
        if ((start.isValid() && day < start) || (end.isValid() && day > end)) {
            continue;
        }
        // Compares as text, since query values are text and the fields are partly numbers: action
        // 13 matches "13". A null field reads as empty, so a staff filter leaves out the events
        // without a staff member.
        const auto mismatch = [&](const char* key, const char* field) {
            const QString wanted = request.queryValue(key);
            return !wanted.isEmpty() && event.value(field).toVariant().toString() != wanted;
        };
        if (mismatch("action", "action") || mismatch("staff_id", "staff_id") ||
            mismatch("model_name", "model_name") || mismatch("object_id", "object_id")) {
            continue;
        }
        matching.append(event);
    }
    return matching;
}

std::optional<ScriptedReply> answerAudit(const RecordedRequest& request) {
    if (request.method != "GET" || !request.path.startsWith("/api/audit/")) {
        return std::nullopt;
    }
    if (request.path == "/api/audit/filters/") {
        QJsonArray actions;
        for (const DemoAuditAction& action : kDemoAuditActions) {
            actions.append(QJsonObject{{"value", action.code}, {"label", action.label}});
        }
        QJsonArray staff;
        for (const auto& [id, name] : kDemoAuditStaff) {
            // Only the fourth person is reported as inactive, though events still name that
            // person.
            staff.append(QJsonObject{{"id", id}, {"name", name}, {"is_active", id != 4}});
        }
        return ScriptedReply::json(200, QJsonObject{{"actions", actions}, {"staff", staff}});
    }
    const QList<QJsonObject> matching = matchingAuditEvents(request);
    if (request.path == "/api/audit/export/") {
        QString csv = QStringLiteral("created,action,staff,record,details\r\n");
        for (const QJsonObject& event : matching) {
            // Filling all six places in one arg call keeps a percent sign inside a value from
            // being taken as a place. The metadata is JSON full of quotes, which CSV needs doubled
            // within a quoted field: {"folio":785} becomes "{""folio"":785}".
            csv +=
                QStringLiteral("%1,\"%2\",%3,%4 #%5,\"%6\"\r\n")
                    .arg(event.value("created").toString(), event.value("action_label").toString(),
                         event.value("staff_name").toString(), event.value("model_name").toString(),
                         event.value("object_id").toVariant().toString(),
                         QString::fromUtf8(
                             QJsonDocument(event.value("metadata").toObject()).toJson(QJsonDocument::Compact))
                             .replace("\"", "\"\""));
        }
        ScriptedReply reply = ScriptedReply::text(200, csv.toUtf8());
        reply.contentType = "text/csv; charset=utf-8";
        return reply;
    }
    if (request.path != "/api/audit/") {
        return std::nullopt;
    }
    // Without a limit the page holds up to 1000, more than the 60 events there are. A missing
    // offset reads as 0.
    const int limit = request.queryValue("limit").isEmpty() ? 1000 : request.queryValue("limit").toInt();
    const int offset = request.queryValue("offset").toInt();
    QJsonArray items;
    for (qsizetype i = offset; i < matching.size() && i < offset + limit; ++i) {
        items.append(matching[i]);
    }
    // The count is that of all matches, not of the page: limit 50 and offset 50 without filters
    // give 10 items and a count of 60.
    return ScriptedReply::json(200, QJsonObject{{"count", matching.size()}, {"items", items}});
}

// The two path prefixes don't overlap, so it makes no difference which of these areas is asked
// first.
const DemoArea nightAuditArea(&answerNightAudit);
const DemoArea auditArea(&answerAudit);

}  // namespace
