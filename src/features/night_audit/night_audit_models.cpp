/*
 * Converts the night audit records between JSON and their structs. Each reader pulls its fields by
 * key and leaves with a JsonReadError at the first one refused, so no half-filled record is
 * returned. A closed day is read from the outside in: the record reads its own fields, then hands
 * the snapshot object to the snapshot reader, which looks at the version before it reads the
 * reports and the leftovers. QJsonObject sorts its keys, so the order in which the answer was
 * written travels beside the object as a JsonKeyOrder, and both must be narrowed together at each
 * level.
 */
#include "features/night_audit/night_audit_models.h"

#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/json_record.h"

#include <QJsonArray>

#include <cmath>

namespace {

// The amounts of invoice rows and history rows both pass through here, so their written form can
// only change for both at once.
QJsonValue nightAuditAmountNumber(Money amount) {
    return amount.toJsonNumber();
}

// The service formats the days in its paths, queries and bodies with the same formatter, so a day
// has one text form throughout.
QJsonValue nightAuditDateValue(const QDate& day) {
    return pythonDateFmt.format(day);
}

// Works for row types whose toJson() result can be wrapped in an OrderedJsonValue; it is turned
// back into a QJsonValue because QJsonArray holds nothing else. An empty list gives an empty
// array, so a section without rows keeps its key.
template <typename T>
QJsonArray nightAuditRowsToJson(const QList<T>& rows) {
    QJsonArray array;
    for (const T& row : rows) {
        array.append(OrderedJsonValue(row.toJson()).toJsonValue());
    }
    return array;
}

// The snapshot's version: a JSON number without a fraction; anything else (absent, null, "1", 1.5) is 0.
qint64 snapshotVersion(const QJsonObject& json) {
    // A missing key yields an undefined value, which is not a double, so absence and a wrong type
    // take the same way out.
    const QJsonValue value = json.value(QStringLiteral("version"));
    if (!value.isDouble()) {
        return 0;
    }
    const double number = value.toDouble();
    // Infinity equals its own truncation, so the second test alone would let it pass. 1.5
    // truncates to 1 and is refused, while 1.0 passes and reads as 1.
    if (!std::isfinite(number) || std::trunc(number) != number) {
        return 0;
    }
    // Read as an integer rather than cast from the double above, so whole numbers beyond 2^53 lose
    // no digits.
    return value.toInteger();
}

// A reader's error, prefixed with where it happened.
template <typename T, typename Read>
T readNested(const QString& key, Read read) {
    // Prefixes add up as the error travels outwards: a message m from the revenue reader becomes
    // "revenue.m", and "snapshot.revenue.m" once it leaves the record reader. Other exceptions
    // pass through unchanged.
    try {
        return read();
    } catch (const JsonReadError& error) {
        // Both texts go into a single arg() call, which replaces them in one pass; with two
        // chained calls a "%2" inside the key would be taken for a placeholder.
        throw JsonReadError(QStringLiteral("%1.%2").arg(key, error.message()));
    }
}

}  // namespace

// The ids and the amounts follow different rules: an invoice_id of 12.7 reads as 12, while total
// and due must be texts.
UnsettledInvoiceRow UnsettledInvoiceRow::fromJson(const QJsonObject& json) {
    UnsettledInvoiceRow row;
    row.invoiceId = json::requireTruncatedInt(json, QStringLiteral("invoice_id"));
    row.category = json::requireTruncatedInt(json, QStringLiteral("category"));
    row.total = json::requireMoney(json, QStringLiteral("total"));
    row.due = json::requireMoney(json, QStringLiteral("due"));
    return row;
}

QJsonObject UnsettledInvoiceRow::toJson() const {
    return {{QStringLiteral("invoice_id"), invoiceId},
            {QStringLiteral("category"), category},
            {QStringLiteral("total"), nightAuditAmountNumber(total)},
            {QStringLiteral("due"), nightAuditAmountNumber(due)}};
}

UnfinishedFolioRow UnfinishedFolioRow::fromJson(const QJsonObject& json) {
    UnfinishedFolioRow row;
    row.folioId = json::requireTruncatedInt(json, QStringLiteral("folio_id"));
    row.displayId = json::requireTruncatedInt(json, QStringLiteral("display_id"));
    row.leadGuestName = json::requireString(json, QStringLiteral("lead_guest_name"));
    return row;
}

QJsonObject UnfinishedFolioRow::toJson() const {
    return {{QStringLiteral("folio_id"), folioId},
            {QStringLiteral("display_id"), displayId},
            {QStringLiteral("lead_guest_name"), leadGuestName}};
}

// Adds up the section sizes without comparing ids, so a reservation listed in two sections counts
// twice. Two pending arrivals and one unsettled invoice give 3; the date and the two flags play no
// part.
qsizetype NightAuditChecklist::openRowCount() const {
    return pendingArrivals.size() + pendingDepartures.size() + unfinishedFolios.size() +
           unsettledInvoices.size() + missingNightlyPrices.size();
}

// All five sections are required, so one without rows has to arrive as an empty list. The
// arrivals, departures and missing prices share ReservationRow's reader and differ only by key, so
// a change to that reader reaches all three.
NightAuditChecklist NightAuditChecklist::fromJson(const QJsonObject& json) {
    NightAuditChecklist checklist;
    checklist.date = json::requireDate(json, QStringLiteral("date"));
    checklist.alreadyClosed = json::requireBool(json, QStringLiteral("already_closed"));
    checklist.previousDayClosed = json::requireBool(json, QStringLiteral("previous_day_closed"));
    checklist.pendingArrivals = json::requireList<ReservationRow>(json, QStringLiteral("pending_arrivals"),
                                                                  &ReservationRow::fromJson);
    checklist.pendingDepartures = json::requireList<ReservationRow>(
        json, QStringLiteral("pending_departures"), &ReservationRow::fromJson);
    checklist.unfinishedFolios = json::requireList<UnfinishedFolioRow>(
        json, QStringLiteral("unfinished_folios"), &UnfinishedFolioRow::fromJson);
    checklist.unsettledInvoices = json::requireList<UnsettledInvoiceRow>(
        json, QStringLiteral("unsettled_invoices"), &UnsettledInvoiceRow::fromJson);
    checklist.missingNightlyPrices = json::requireList<ReservationRow>(
        json, QStringLiteral("missing_nightly_prices"), &ReservationRow::fromJson);
    return checklist;
}

// The row total is not written, since openRowCount() derives it from the lists.
QJsonObject NightAuditChecklist::toJson() const {
    return {{QStringLiteral("date"), nightAuditDateValue(date)},
            {QStringLiteral("already_closed"), alreadyClosed},
            {QStringLiteral("previous_day_closed"), previousDayClosed},
            {QStringLiteral("pending_arrivals"), nightAuditRowsToJson(pendingArrivals)},
            {QStringLiteral("pending_departures"), nightAuditRowsToJson(pendingDepartures)},
            {QStringLiteral("unfinished_folios"), nightAuditRowsToJson(unfinishedFolios)},
            {QStringLiteral("unsettled_invoices"), nightAuditRowsToJson(unsettledInvoices)},
            {QStringLiteral("missing_nightly_prices"), nightAuditRowsToJson(missingNightlyPrices)}};
}

// The keys are those of the checklist's sections, but each holds a count here and a list there, so
// neither reader accepts the other's JSON.
ChecklistLeftovers ChecklistLeftovers::fromJson(const QJsonObject& json) {
    ChecklistLeftovers leftovers;
    leftovers.pendingArrivals = json::requireTruncatedInt(json, QStringLiteral("pending_arrivals"));
    leftovers.pendingDepartures = json::requireTruncatedInt(json, QStringLiteral("pending_departures"));
    leftovers.unfinishedFolios = json::requireTruncatedInt(json, QStringLiteral("unfinished_folios"));
    leftovers.unsettledInvoices = json::requireTruncatedInt(json, QStringLiteral("unsettled_invoices"));
    leftovers.missingNightlyPrices =
        json::requireTruncatedInt(json, QStringLiteral("missing_nightly_prices"));
    return leftovers;
}

// Stays an OrderedJsonObject so that the snapshot can nest it without a detour through
// QJsonObject, which would sort the keys.
OrderedJsonObject ChecklistLeftovers::toJson() const {
    return {{QStringLiteral("pending_arrivals"), pendingArrivals},
            {QStringLiteral("pending_departures"), pendingDepartures},
            {QStringLiteral("unfinished_folios"), unfinishedFolios},
            {QStringLiteral("unsettled_invoices"), unsettledInvoices},
            {QStringLiteral("missing_nightly_prices"), missingNightlyPrices}};
}

NightAuditSnapshot NightAuditSnapshot::fromJson(const QJsonObject& json, const JsonKeyOrder& order) {
    NightAuditSnapshot snapshot;
    snapshot.version = snapshotVersion(json);
    // This return has to come before the sections are asked for: a snapshot of version 2 may lack
    // any of them and must still read.
    if (snapshot.version != 1) {
        return snapshot;
    }
    // The three objects are fetched before any is parsed, so a snapshot without its leftovers
    // fails before the reports are read.
    const QJsonObject occupancy = json::requireObject(json, QStringLiteral("occupancy"));
    const QJsonObject revenue = json::requireObject(json, QStringLiteral("revenue"));
    const QJsonObject leftovers = json::requireObject(json, QStringLiteral("checklist_leftovers"));
    snapshot.occupancy = readNested<OccupancyReport>(QStringLiteral("occupancy"),
                                                     [&] { return OccupancyReport::fromJson(occupancy); });
    // Of the three sections only the revenue takes a key order, cut down by child() to the branch
    // that belongs to the object being read.
    snapshot.revenue = readNested<RevenueReport>(QStringLiteral("revenue"), [&] {
        return RevenueReport::fromJson(revenue, order.child(QStringLiteral("revenue")));
    });
    snapshot.checklistLeftovers = readNested<ChecklistLeftovers>(
        QStringLiteral("checklist_leftovers"), [&] { return ChecklistLeftovers::fromJson(leftovers); });
    return snapshot;
}

// A section without a value is left out rather than written as null, so a snapshot read with
// version 2 writes its version and nothing more. The reader fills either none of the three
// sections or all of them.
OrderedJsonObject NightAuditSnapshot::toJson() const {
    OrderedJsonObject json{{QStringLiteral("version"), version}};
    if (occupancy) {
        json.insert(QStringLiteral("occupancy"), occupancy->toJson());
    }
    if (revenue) {
        json.insert(QStringLiteral("revenue"), revenue->toJson());
    }
    if (checklistLeftovers) {
        json.insert(QStringLiteral("checklist_leftovers"), checklistLeftovers->toJson());
    }
    return json;
}

NightAuditRecord NightAuditRecord::fromJson(const QJsonObject& json, const JsonKeyOrder& order) {
    NightAuditRecord record;
    record.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    record.date = json::requireDate(json, QStringLiteral("date"));
    record.closedAt = json::requireDateTime(json, QStringLiteral("closed_at"));
    record.closedByEmail = json::requireString(json, QStringLiteral("closed_by_email"));
    // The notes are the only field of the record that may be missing; the writer then puts out
    // null and keeps the key.
    record.notes = json::optionalString(json, QStringLiteral("notes"));
    const QJsonObject snapshot = json::requireObject(json, QStringLiteral("snapshot"));
    // The object and its key order step down to "snapshot" together; handing on the outer order
    // would pair the snapshot with the wrong level.
    record.snapshot = readNested<NightAuditSnapshot>(QStringLiteral("snapshot"), [&] {
        return NightAuditSnapshot::fromJson(snapshot, order.child(QStringLiteral("snapshot")));
    });
    return record;
}

OrderedJsonObject NightAuditRecord::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("date"), nightAuditDateValue(date)},
            {QStringLiteral("closed_at"), json::dateTimeText(closedAt)},
            {QStringLiteral("closed_by_email"), closedByEmail},
            {QStringLiteral("notes"), json::valueOrNull(notes)},
            {QStringLiteral("snapshot"), snapshot.toJson()}};
}

// A history row is flat: its figures stand beside the id and there is no snapshot, so it reads
// without a version check. The full record of the day has to be fetched separately.
NightAuditHistoryRow NightAuditHistoryRow::fromJson(const QJsonObject& json) {
    NightAuditHistoryRow row;
    row.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    row.date = json::requireDate(json, QStringLiteral("date"));
    row.closedAt = json::requireDateTime(json, QStringLiteral("closed_at"));
    row.closedByEmail = json::requireString(json, QStringLiteral("closed_by_email"));
    row.notes = json::optionalString(json, QStringLiteral("notes"));
    row.roomsOccupied = json::requireTruncatedInt(json, QStringLiteral("rooms_occupied"));
    // Unlike the room count above, the percentage keeps its fraction: 66.7 stays 66.7.
    row.occupancyPercentage = json::requireNumber(json, QStringLiteral("occupancy_percentage"));
    row.revenue = json::requireMoney(json, QStringLiteral("revenue"));
    row.totalUnsettledAmount = json::requireMoney(json, QStringLiteral("total_unsettled_amount"));
    return row;
}

QJsonObject NightAuditHistoryRow::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("date"), nightAuditDateValue(date)},
            {QStringLiteral("closed_at"), json::dateTimeText(closedAt)},
            {QStringLiteral("closed_by_email"), closedByEmail},
            {QStringLiteral("notes"), json::valueOrNull(notes)},
            {QStringLiteral("rooms_occupied"), roomsOccupied},
            {QStringLiteral("occupancy_percentage"), occupancyPercentage},
            {QStringLiteral("revenue"), nightAuditAmountNumber(revenue)},
            {QStringLiteral("total_unsettled_amount"), nightAuditAmountNumber(totalUnsettledAmount)}};
}
