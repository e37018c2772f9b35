/*
 * Turns the JSON of the daily property reports into typed records and writes those records back as
 * JSON under the same keys. A report's fromJson reads its fields one after another through the
 * small helpers below and the json:: readers, and leaves nested objects and lists to the row
 * types' own fromJson. A value the helpers refuse throws, so no partly filled report reaches the
 * caller. Totals, percentages and balances are taken as given, neither computed nor checked
 * against the rows. Single amounts are read from text and written as numbers, while the entries of
 * decimal maps are text both ways.
 */
#include "features/reports/report_models.h"

#include "core/json_read.h"
#include "shared/json_record.h"

#include <QJsonArray>

namespace {

// Being [[noreturn]], it lets callers go straight on to use a value after their check, without a
// return of their own.
[[noreturn]] void fail(const QString& key, const QString& problem) {
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the key or
    // the refused text is not replaced again.
    throw JsonReadError(QStringLiteral("%1: %2").arg(key, problem));
}

// For amounts that must be there: a null counts as an error here, where decimalOrZero would take
// it as zero.
Money decimal(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json::require(json, key);
    // Without this check a null would still be refused by decimalFromJson, but with the less exact
    // message that a decimal text was expected.
    if (value.isNull()) {
        fail(key, QStringLiteral("null where a value is required"));
    }
    return decimalFromJson(value, key);
}

// QJsonObject::value gives an undefined value for a missing key, which decimalOrZeroFromJson
// treats like null. A value that is present but malformed still throws.
Money decimalOrZero(const QJsonObject& json, const QString& key) {
    return decimalOrZeroFromJson(json.value(key), key);
}

// Used for ids and other whole numbers as well as counts; no range is checked here, so a negative
// number is not refused at this level.
qint64 countAt(const QJsonObject& json, const QString& key) {
    return json::requireTruncatedInt(json, key);
}

// Gives 0 when the reader finds no value, so the record can't tell a missing count from a real 0.
qint64 countOrZero(const QJsonObject& json, const QString& key) {
    return json::optionalTruncatedInt(json, key).value_or(0);
}

// A bare date or a date-time; one that names a zone is held in UTC.
QDateTime dateOf(const QString& text, const QString& key) {
    // "2024-05-01T02:00:00+05:30" becomes 2024-04-30 20:30 UTC, so the calendar day can change. A
    // text without a zone stays in local time and keeps its day. reportDateText relies on these
    // being the two kinds of moment it gets.
    const QDateTime moment = json::parseDateTime(text, key);
    return moment.timeSpec() == Qt::LocalTime ? moment : moment.toUTC();
}

QDateTime dateAt(const QJsonObject& json, const QString& key) {
    return dateOf(json::requireString(json, key), key);
}

// An absent date stays absent, but a text that is present goes through the same parsing as a
// required date.
std::optional<QDateTime> optionalDate(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = json::optionalString(json, key);
    if (!text) {
        return std::nullopt;
    }
    return dateOf(*text, key);
}

DecimalMap decimalMap(const QJsonObject& json, const QString& key, const JsonKeyOrder& order) {
    const QJsonObject map = json::requireObject(json, key);
    // QJsonObject keeps its keys sorted, so the order in which the entries arrived has to come
    // from the separate JsonKeyOrder, here from its part for this nested object.
    const JsonKeyOrder mapOrder = order.child(key);
    // The lambda holds mapOrder by reference, so it has to run before this function returns. The
    // outer key goes along because decimalMapFromJson knows just the entries' own keys.
    return json::readNested(
        map, key, [&mapOrder](const QJsonObject& nested) { return decimalMapFromJson(nested, mapOrder); });
}

// What this writes as a JSON number can't be read back by decimalFromJson, which accepts text
// alone. Output of toJson is therefore not valid input for the matching fromJson.
QJsonValue number(Money amount) {
    return amount.toJsonNumber();
}

// Keeps dates in toJson in the one text form of reportDateText, with the "Z" for moments held in
// UTC.
QJsonValue dateValue(const QDateTime& moment) {
    return reportDateText(moment);
}

// A default QJsonValue is null, so an absent date is written as a null under its key and the key
// itself stays in the output.
QJsonValue optionalDateValue(const std::optional<QDateTime>& moment) {
    return moment ? dateValue(*moment) : QJsonValue();
}

}  // namespace

// The key serves the error message alone. Null and undefined values are no strings either and are
// refused here, so callers that allow them must test first.
Money decimalFromJson(const QJsonValue& value, const QString& key) {
    // The text "12.5" passes, the JSON number 12.5 does not.
    if (!value.isString()) {
        fail(key, QStringLiteral("expected a decimal text"));
    }
    const std::optional<Money> amount = Money::parse(value.toString());
    if (!amount) {
        fail(key, QStringLiteral("\"%1\" is not a decimal amount").arg(value.toString()));
    }
    return *amount;
}

// Zero stands for null and for a missing key, nothing else: an empty text counts as present and
// goes on to decimalFromJson.
Money decimalOrZeroFromJson(const QJsonValue& value, const QString& key) {
    if (value.isNull() || value.isUndefined()) {
        return Money();
    }
    return decimalFromJson(value, key);
}

// The list follows the key order it is given, not the sorted order of the QJsonObject. A null
// entry throws instead of counting as zero, and the error names the entry's key, not the map's.
DecimalMap decimalMapFromJson(const QJsonObject& json, const JsonKeyOrder& order) {
    DecimalMap map;
    for (const QString& key : order.orderedKeys(json)) {
        map.append({key, decimalFromJson(json.value(key), key)});
    }
    return map;
}

QString decimalMapValueText(Money amount) {
    // At least one decimal and as many as the amount has: "100.0", "12.5", "12.05", "12.345".
    return amount.toDecimalText(1);
}

// Entries are inserted in list order, which carries the order set by decimalMapFromJson through to
// the output. The amounts go out as text here, unlike the single amounts that pass through
// number().
OrderedJsonObject decimalMapToJson(const DecimalMap& map) {
    OrderedJsonObject json;
    for (const auto& [key, amount] : map) {
        json.insert(key, decimalMapValueText(amount));
    }
    return json;
}

// Expects a moment in local time or in UTC, as dateOf delivers. One with another offset would be
// written without any mark of it and so read as a different instant.
QString reportDateText(const QDateTime& moment) {
    // Milliseconds are written even when they are zero: a local midnight gives
    // "2024-05-01T00:00:00.000", the same time in UTC "2024-05-01T00:00:00.000Z".
    const QString text = moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    return moment.timeSpec() == Qt::UTC ? text + QLatin1Char('Z') : text;
}

// The values fill the members by position, so their order here must follow the declaration. Braced
// values are evaluated left to right; if both fields are bad, the error names the date.
RevenueTrendPoint RevenueTrendPoint::fromJson(const QJsonObject& json) {
    return {dateAt(json, QStringLiteral("date")), decimal(json, QStringLiteral("total_sell"))};
}

OrderedJsonObject RevenueTrendPoint::toJson() const {
    return {{QStringLiteral("date"), dateValue(date)}, {QStringLiteral("total_sell"), number(totalSell)}};
}

// Takes the key order besides the JSON, unlike the other reports, because its two breakdown maps
// must keep the order in which their entries arrived.
RevenueReport RevenueReport::fromJson(const QJsonObject& json, const JsonKeyOrder& order) {
    RevenueReport report;
    report.date = dateAt(json, QStringLiteral("date"));
    report.totalInvoices = countAt(json, QStringLiteral("total_invoices"));
    report.revenue = decimal(json, QStringLiteral("revenue"));
    report.taxes = decimal(json, QStringLiteral("taxes"));
    // The whole report's order is passed on; decimalMap picks out the part for this key.
    report.taxBreakdown = decimalMap(json, QStringLiteral("tax_breakdown"), order);
    report.discount = decimal(json, QStringLiteral("discount"));
    report.roomRevenue = decimal(json, QStringLiteral("room_revenue"));
    report.roomServiceRevenue = decimal(json, QStringLiteral("room_service_revenue"));
    report.restaurantRevenue = decimal(json, QStringLiteral("restaurant_revenue"));
    // A report without hall revenue still loads, with zero in its place, whereas the revenue
    // fields above must be present.
    report.hallRevenue = decimalOrZero(json, QStringLiteral("hall_revenue"));
    report.totalUnsettledInvoices = countAt(json, QStringLiteral("total_unsettled_invoices"));
    report.totalUnsettledAmount = decimal(json, QStringLiteral("total_unsettled_amount"));
    report.totalAdvanceDeposits = countAt(json, QStringLiteral("total_advance_deposits"));
    report.advanceAmount = decimal(json, QStringLiteral("advance_amount"));
    // The held counts and amounts fall back to zero one by one. A count of 3 without its amount
    // loads as 3 and zero, with no error for the half that is absent.
    report.advancesHeldCount = countOrZero(json, QStringLiteral("advances_held_count"));
    report.advancesHeldAmount = decimalOrZero(json, QStringLiteral("advances_held_amount"));
    report.securityDepositsHeldCount = countOrZero(json, QStringLiteral("security_deposits_held_count"));
    report.securityDepositsHeldAmount = decimalOrZero(json, QStringLiteral("security_deposits_held_amount"));
    report.totalMoneyReceived = decimal(json, QStringLiteral("total_money_received"));
    report.paymentModesBreakdown = decimalMap(json, QStringLiteral("payment_modes_breakdown"), order);
    // Read through the optional list reader, so the trend is not demanded the way the expense
    // trend is in ExpensesReport.
    report.revenueTrend =
        json::optionalRecordList(json, QStringLiteral("revenue_trend"), &RevenueTrendPoint::fromJson);
    return report;
}

// The keys must stay the same as in fromJson. Fields that fell back to zero when read are written
// like the others, so the output doesn't show that they were absent.
OrderedJsonObject RevenueReport::toJson() const {
    return {
        {QStringLiteral("date"), dateValue(date)},
        {QStringLiteral("total_invoices"), totalInvoices},
        {QStringLiteral("revenue"), number(revenue)},
        {QStringLiteral("taxes"), number(taxes)},
        {QStringLiteral("tax_breakdown"), decimalMapToJson(taxBreakdown)},
        {QStringLiteral("discount"), number(discount)},
        {QStringLiteral("room_revenue"), number(roomRevenue)},
        {QStringLiteral("room_service_revenue"), number(roomServiceRevenue)},
        {QStringLiteral("restaurant_revenue"), number(restaurantRevenue)},
        {QStringLiteral("hall_revenue"), number(hallRevenue)},
        {QStringLiteral("total_unsettled_invoices"), totalUnsettledInvoices},
        {QStringLiteral("total_unsettled_amount"), number(totalUnsettledAmount)},
        {QStringLiteral("total_advance_deposits"), totalAdvanceDeposits},
        {QStringLiteral("advance_amount"), number(advanceAmount)},
        {QStringLiteral("advances_held_count"), advancesHeldCount},
        {QStringLiteral("advances_held_amount"), number(advancesHeldAmount)},
        {QStringLiteral("security_deposits_held_count"), securityDepositsHeldCount},
        {QStringLiteral("security_deposits_held_amount"), number(securityDepositsHeldAmount)},
        {QStringLiteral("total_money_received"), number(totalMoneyReceived)},
        {QStringLiteral("payment_modes_breakdown"), decimalMapToJson(paymentModesBreakdown)},
        {QStringLiteral("revenue_trend"), orderedRecordList(revenueTrend)},
    };
}

// The room name may be absent, while a missing guest name, price or override flag ends the read of
// the whole occupancy report.
NightlyPosting NightlyPosting::fromJson(const QJsonObject& json) {
    NightlyPosting posting;
    posting.reservationId = countAt(json, QStringLiteral("reservation_id"));
    posting.roomName = json::optionalString(json, QStringLiteral("room_name"));
    posting.guestName = json::requireString(json, QStringLiteral("guest_name"));
    posting.effectivePrice = decimal(json, QStringLiteral("effective_price"));
    posting.isOverridden = json::requireBool(json, QStringLiteral("is_overridden"));
    return posting;
}

// A posting without a room name keeps the "room_name" key and has null under it.
OrderedJsonObject NightlyPosting::toJson() const {
    return {
        {QStringLiteral("reservation_id"), reservationId},
        {QStringLiteral("room_name"), json::valueOrNull(roomName)},
        {QStringLiteral("guest_name"), guestName},
        {QStringLiteral("effective_price"), number(effectivePrice)},
        {QStringLiteral("is_overridden"), isOverridden},
    };
}

// Figures that depend on each other are not compared. With 40 rooms, 10 occupied and a percentage
// of 30, the record holds exactly these three values.
OccupancyReport OccupancyReport::fromJson(const QJsonObject& json) {
    OccupancyReport report;
    report.date = dateAt(json, QStringLiteral("date"));
    report.totalRooms = countAt(json, QStringLiteral("total_rooms"));
    report.roomsOccupied = countAt(json, QStringLiteral("rooms_occupied"));
    // Read as a plain number and not through countAt, so that a fraction such as 62.5 is not cut
    // off.
    report.occupancyPercentage = json::requireNumber(json, QStringLiteral("occupancy_percentage"));
    report.totalCheckins = countAt(json, QStringLiteral("total_checkins"));
    report.totalCheckouts = countAt(json, QStringLiteral("total_checkouts"));
    report.continuing = countAt(json, QStringLiteral("continuing"));
    report.totalGuestsInHouse = countAt(json, QStringLiteral("total_guests_in_house"));
    report.totalReservationsCreated = countAt(json, QStringLiteral("total_reservations_created"));
    report.adr = decimal(json, QStringLiteral("adr"));
    report.revpar = decimal(json, QStringLiteral("revpar"));
    // The list is required: a night without postings has to arrive as an empty list, not as a
    // missing key.
    report.nightlyPostings =
        json::requireRecordList(json, QStringLiteral("nightly_postings"), &NightlyPosting::fromJson);
    return report;
}

// The percentage goes out as the plain number it was read as, while adr and revpar are amounts and
// pass through number().
OrderedJsonObject OccupancyReport::toJson() const {
    return {
        {QStringLiteral("date"), dateValue(date)},
        {QStringLiteral("total_rooms"), totalRooms},
        {QStringLiteral("rooms_occupied"), roomsOccupied},
        {QStringLiteral("occupancy_percentage"), occupancyPercentage},
        {QStringLiteral("total_checkins"), totalCheckins},
        {QStringLiteral("total_checkouts"), totalCheckouts},
        {QStringLiteral("continuing"), continuing},
        {QStringLiteral("total_guests_in_house"), totalGuestsInHouse},
        {QStringLiteral("total_reservations_created"), totalReservationsCreated},
        {QStringLiteral("adr"), number(adr)},
        {QStringLiteral("revpar"), number(revpar)},
        {QStringLiteral("nightly_postings"), orderedRecordList(nightlyPostings)},
    };
}

// Serves both the no-shows and the cancellations of ExceptionsReport, so a change to its fields
// affects both lists. Start and end are parsed separately, with no check that the end comes later.
ReservationRow ReservationRow::fromJson(const QJsonObject& json) {
    ReservationRow row;
    row.folioId = countAt(json, QStringLiteral("folio_id"));
    row.reservationId = countAt(json, QStringLiteral("reservation_id"));
    row.guestName = json::requireString(json, QStringLiteral("guest_name"));
    row.roomName = json::optionalString(json, QStringLiteral("room_name"));
    row.start = dateAt(json, QStringLiteral("start"));
    row.end = dateAt(json, QStringLiteral("end"));
    return row;
}

// Start and end each carry their own zone mark: one may end in "Z" and the other not, if they
// arrived that way.
OrderedJsonObject ReservationRow::toJson() const {
    return {
        {QStringLiteral("folio_id"), folioId},
        {QStringLiteral("reservation_id"), reservationId},
        {QStringLiteral("guest_name"), guestName},
        {QStringLiteral("room_name"), json::valueOrNull(roomName)},
        {QStringLiteral("start"), dateValue(start)},
        {QStringLiteral("end"), dateValue(end)},
    };
}

// Filled by position like RevenueTrendPoint, but the amount sits under "amount" here and not under
// "total_sell", so the two readers can't be exchanged.
ExpenseTrendPoint ExpenseTrendPoint::fromJson(const QJsonObject& json) {
    return {dateAt(json, QStringLiteral("date")), decimal(json, QStringLiteral("amount"))};
}

OrderedJsonObject ExpenseTrendPoint::toJson() const {
    return {{QStringLiteral("date"), dateValue(date)}, {QStringLiteral("amount"), number(amount)}};
}

// The amount comes before the count, both by position; the keys tie each value to its member just
// as long as this order matches the declaration.
ExpenseCategoryRow ExpenseCategoryRow::fromJson(const QJsonObject& json) {
    return {json::requireString(json, QStringLiteral("category")), decimal(json, QStringLiteral("amount")),
            countAt(json, QStringLiteral("count"))};
}

OrderedJsonObject ExpenseCategoryRow::toJson() const {
    return {{QStringLiteral("category"), category},
            {QStringLiteral("amount"), number(amount)},
            {QStringLiteral("count"), count}};
}

// The total amount and count are independent of the category rows: rows of "30.00" and "20.00"
// beside a total of "60.00" load without an error.
ExpensesReport ExpensesReport::fromJson(const QJsonObject& json) {
    ExpensesReport report;
    report.date = dateAt(json, QStringLiteral("date"));
    report.totalAmount = decimal(json, QStringLiteral("total_amount"));
    report.totalCount = countAt(json, QStringLiteral("total_count"));
    report.byCategory =
        json::requireRecordList(json, QStringLiteral("by_category"), &ExpenseCategoryRow::fromJson);
    // Required even when there is nothing to plot, in contrast to the revenue trend.
    report.expenseTrend =
        json::requireRecordList(json, QStringLiteral("expense_trend"), &ExpenseTrendPoint::fromJson);
    return report;
}

OrderedJsonObject ExpensesReport::toJson() const {
    return {
        {QStringLiteral("date"), dateValue(date)},
        {QStringLiteral("total_amount"), number(totalAmount)},
        {QStringLiteral("total_count"), totalCount},
        {QStringLiteral("by_category"), orderedRecordList(byCategory)},
        {QStringLiteral("expense_trend"), orderedRecordList(expenseTrend)},
    };
}

// All four values are of type qint64, so the compiler would accept two of them swapped. A new
// status has to be added at the same position here and in the declaration.
HousekeepingStatusCounts HousekeepingStatusCounts::fromJson(const QJsonObject& json) {
    return {countAt(json, QStringLiteral("pending")), countAt(json, QStringLiteral("assigned")),
            countAt(json, QStringLiteral("in_progress")), countAt(json, QStringLiteral("completed"))};
}

OrderedJsonObject HousekeepingStatusCounts::toJson() const {
    return {{QStringLiteral("pending"), pending},
            {QStringLiteral("assigned"), assigned},
            {QStringLiteral("in_progress"), inProgress},
            {QStringLiteral("completed"), completed}};
}

// As with the status counts, position alone decides which number lands in which member.
HousekeepingTypeCounts HousekeepingTypeCounts::fromJson(const QJsonObject& json) {
    return {countAt(json, QStringLiteral("cleaning")), countAt(json, QStringLiteral("maintenance")),
            countAt(json, QStringLiteral("inspection"))};
}

OrderedJsonObject HousekeepingTypeCounts::toJson() const {
    return {{QStringLiteral("cleaning"), cleaning},
            {QStringLiteral("maintenance"), maintenance},
            {QStringLiteral("inspection"), inspection}};
}

// The average stays absent when none is given, which keeps "no average" apart from an average of 0
// minutes.
StaffProductivityRow StaffProductivityRow::fromJson(const QJsonObject& json) {
    return {countAt(json, QStringLiteral("staff_id")),
            json::requireString(json, QStringLiteral("staff_name")),
            countAt(json, QStringLiteral("completed_count")),
            json::optionalNumber(json, QStringLiteral("avg_turnaround_minutes"))};
}

// An absent average is written as null, so a reader of the output must allow for both null and a
// number.
OrderedJsonObject StaffProductivityRow::toJson() const {
    return {{QStringLiteral("staff_id"), staffId},
            {QStringLiteral("staff_name"), staffName},
            {QStringLiteral("completed_count"), completedCount},
            {QStringLiteral("avg_turnaround_minutes"), json::valueOrNull(avgTurnaroundMinutes)}};
}

// A room without a known start of its maintenance is still a valid row; its date stays absent
// instead of getting a made-up value.
MaintenanceRoomRow MaintenanceRoomRow::fromJson(const QJsonObject& json) {
    return {countAt(json, QStringLiteral("room_id")), json::requireString(json, QStringLiteral("room_name")),
            optionalDate(json, QStringLiteral("stuck_since"))};
}

OrderedJsonObject MaintenanceRoomRow::toJson() const {
    return {{QStringLiteral("room_id"), roomId},
            {QStringLiteral("room_name"), roomName},
            {QStringLiteral("stuck_since"), optionalDateValue(stuckSince)}};
}

// The two count groups are nested objects and must be present in full, since each of their counts
// is required. Their sums are not compared with the number of tasks created.
HousekeepingReport HousekeepingReport::fromJson(const QJsonObject& json) {
    HousekeepingReport report;
    report.date = dateAt(json, QStringLiteral("date"));
    report.totalTasksCreated = countAt(json, QStringLiteral("total_tasks_created"));
    report.statusCounts =
        json::requireRecord(json, QStringLiteral("status_counts"), &HousekeepingStatusCounts::fromJson);
    report.typeCounts =
        json::requireRecord(json, QStringLiteral("type_counts"), &HousekeepingTypeCounts::fromJson);
    report.staffProductivity =
        json::requireRecordList(json, QStringLiteral("staff_productivity"), &StaffProductivityRow::fromJson);
    report.roomsInMaintenance =
        json::requireRecordList(json, QStringLiteral("rooms_in_maintenance"), &MaintenanceRoomRow::fromJson);
    report.openBacklogCount = countAt(json, QStringLiteral("open_backlog_count"));
    return report;
}

// The count groups are single records and call their own toJson, while the lists go through
// orderedRecordList.
OrderedJsonObject HousekeepingReport::toJson() const {
    return {
        {QStringLiteral("date"), dateValue(date)},
        {QStringLiteral("total_tasks_created"), totalTasksCreated},
        {QStringLiteral("status_counts"), statusCounts.toJson()},
        {QStringLiteral("type_counts"), typeCounts.toJson()},
        {QStringLiteral("staff_productivity"), orderedRecordList(staffProductivity)},
        {QStringLiteral("rooms_in_maintenance"), orderedRecordList(roomsInMaintenance)},
        {QStringLiteral("open_backlog_count"), openBacklogCount},
    };
}

// One row type for both lists of ChannelMixReport; the label is a source in one and an OTA in the
// other, and the row itself doesn't say which.
ChannelRevenueRow ChannelRevenueRow::fromJson(const QJsonObject& json) {
    return {json::requireString(json, QStringLiteral("label")), decimal(json, QStringLiteral("revenue")),
            countAt(json, QStringLiteral("invoice_count"))};
}

OrderedJsonObject ChannelRevenueRow::toJson() const {
    return {{QStringLiteral("label"), label},
            {QStringLiteral("revenue"), number(revenue)},
            {QStringLiteral("invoice_count"), invoiceCount}};
}

// Both lists have the same type, so exchanging the two lines would compile and quietly swap
// sources and OTAs.
ChannelMixReport ChannelMixReport::fromJson(const QJsonObject& json) {
    return {dateAt(json, QStringLiteral("date")),
            json::requireRecordList(json, QStringLiteral("by_source"), &ChannelRevenueRow::fromJson),
            json::requireRecordList(json, QStringLiteral("by_ota"), &ChannelRevenueRow::fromJson)};
}

OrderedJsonObject ChannelMixReport::toJson() const {
    return {{QStringLiteral("date"), dateValue(date)},
            {QStringLiteral("by_source"), orderedRecordList(bySource)},
            {QStringLiteral("by_ota"), orderedRecordList(byOta)}};
}

// The due amount is read, not worked out: a total of "100.00", "40.00" paid and "50.00" due is
// kept as it stands. The status stays free text, with no check against known values.
ActiveFolioRow ActiveFolioRow::fromJson(const QJsonObject& json) {
    ActiveFolioRow row;
    row.folioId = countAt(json, QStringLiteral("folio_id"));
    row.displayId = countAt(json, QStringLiteral("display_id"));
    row.leadGuestName = json::requireString(json, QStringLiteral("lead_guest_name"));
    row.roomNames = json::requireStringList(json, QStringLiteral("room_names"));
    row.invoiceStatus = json::requireString(json, QStringLiteral("invoice_status"));
    row.invoiceTotal = decimal(json, QStringLiteral("invoice_total"));
    row.invoicePaid = decimal(json, QStringLiteral("invoice_paid"));
    row.invoiceDue = decimal(json, QStringLiteral("invoice_due"));
    return row;
}

OrderedJsonObject ActiveFolioRow::toJson() const {
    // A folio without rooms gives an empty array under "room_names", not null; the names keep
    // their order.
    return {
        {QStringLiteral("folio_id"), folioId},
        {QStringLiteral("display_id"), displayId},
        {QStringLiteral("lead_guest_name"), leadGuestName},
        {QStringLiteral("room_names"), QJsonArray::fromStringList(roomNames)},
        {QStringLiteral("invoice_status"), invoiceStatus},
        {QStringLiteral("invoice_total"), number(invoiceTotal)},
        {QStringLiteral("invoice_paid"), number(invoicePaid)},
        {QStringLiteral("invoice_due"), number(invoiceDue)},
    };
}

// A count with its amount, used twice in FoliosReport. Both must be given, so a day with nothing
// open needs an explicit 0 and a zero amount as text.
BalanceSummary BalanceSummary::fromJson(const QJsonObject& json) {
    return {countAt(json, QStringLiteral("count")), decimal(json, QStringLiteral("amount"))};
}

OrderedJsonObject BalanceSummary::toJson() const {
    return {{QStringLiteral("count"), count}, {QStringLiteral("amount"), number(amount)}};
}

// The two balances differ by position alone, today's before that of the prior days. The folio rows
// are not added up to check either one.
FoliosReport FoliosReport::fromJson(const QJsonObject& json) {
    return {dateAt(json, QStringLiteral("date")),
            json::requireRecordList(json, QStringLiteral("active_folios"), &ActiveFolioRow::fromJson),
            json::requireRecord(json, QStringLiteral("unsettled_today"), &BalanceSummary::fromJson),
            json::requireRecord(json, QStringLiteral("unsettled_prior_days"), &BalanceSummary::fromJson)};
}

OrderedJsonObject FoliosReport::toJson() const {
    return {{QStringLiteral("date"), dateValue(date)},
            {QStringLiteral("active_folios"), orderedRecordList(activeFolios)},
            {QStringLiteral("unsettled_today"), unsettledToday.toJson()},
            {QStringLiteral("unsettled_prior_days"), unsettledPriorDays.toJson()}};
}

// The room name is optional, but the expected checkout is not: one row without it fails the whole
// exceptions report.
OverstayRow OverstayRow::fromJson(const QJsonObject& json) {
    return {countAt(json, QStringLiteral("reservation_id")),
            json::requireString(json, QStringLiteral("guest_name")),
            json::optionalString(json, QStringLiteral("room_name")),
            dateAt(json, QStringLiteral("expected_checkout"))};
}

OrderedJsonObject OverstayRow::toJson() const {
    return {{QStringLiteral("reservation_id"), reservationId},
            {QStringLiteral("guest_name"), guestName},
            {QStringLiteral("room_name"), json::valueOrNull(roomName)},
            {QStringLiteral("expected_checkout"), dateValue(expectedCheckout)}};
}

// Fills the rows of both the unreturned deposits and the expiring holds.
UnreturnedDepositRow UnreturnedDepositRow::fromJson(const QJsonObject& json) {
    UnreturnedDepositRow row;
    row.depositId = countAt(json, QStringLiteral("deposit_id"));
    row.folioId = countAt(json, QStringLiteral("folio_id"));
    row.docNoString = json::requireString(json, QStringLiteral("doc_no_string"));
    row.guestName = json::requireString(json, QStringLiteral("guest_name"));
    // The kind is kept as its bare number with no check of its range, so an unfamiliar one loads
    // and is written back unchanged.
    row.kind = countAt(json, QStringLiteral("kind"));
    row.amount = decimal(json, QStringLiteral("amount"));
    row.takenOn = dateAt(json, QStringLiteral("taken_on"));
    // The expiry may be absent even for a row in the list of expiring holds, so code that uses it
    // must test for a value first.
    row.expiresOn = optionalDate(json, QStringLiteral("expires_on"));
    return row;
}

OrderedJsonObject UnreturnedDepositRow::toJson() const {
    return {
        {QStringLiteral("deposit_id"), depositId},
        {QStringLiteral("folio_id"), folioId},
        {QStringLiteral("doc_no_string"), docNoString},
        {QStringLiteral("guest_name"), guestName},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("amount"), number(amount)},
        {QStringLiteral("taken_on"), dateValue(takenOn)},
        {QStringLiteral("expires_on"), optionalDateValue(expiresOn)},
    };
}

// The reservation lists are required, while the two deposit lists may be left out of the JSON.
ExceptionsReport ExceptionsReport::fromJson(const QJsonObject& json) {
    ExceptionsReport report;
    report.date = dateAt(json, QStringLiteral("date"));
    report.noShows = json::requireRecordList(json, QStringLiteral("no_shows"), &ReservationRow::fromJson);
    report.cancellations =
        json::requireRecordList(json, QStringLiteral("cancellations"), &ReservationRow::fromJson);
    report.overstays = json::requireRecordList(json, QStringLiteral("overstays"), &OverstayRow::fromJson);
    // Because this reader and the next are the optional ones, an empty list in the record doesn't
    // prove that the input named the key.
    report.unreturnedDeposits = json::optionalRecordList(json, QStringLiteral("unreturned_deposits"),
                                                         &UnreturnedDepositRow::fromJson);
    report.expiringHolds =
        json::optionalRecordList(json, QStringLiteral("expiring_holds"), &UnreturnedDepositRow::fromJson);
    return report;
}

// The deposit lists are written whether or not the input had them, so the output has the same set
// of keys for every report.
OrderedJsonObject ExceptionsReport::toJson() const {
    return {
        {QStringLiteral("date"), dateValue(date)},
        {QStringLiteral("no_shows"), orderedRecordList(noShows)},
        {QStringLiteral("cancellations"), orderedRecordList(cancellations)},
        {QStringLiteral("overstays"), orderedRecordList(overstays)},
        {QStringLiteral("unreturned_deposits"), orderedRecordList(unreturnedDeposits)},
        {QStringLiteral("expiring_holds"), orderedRecordList(expiringHolds)},
    };
}
