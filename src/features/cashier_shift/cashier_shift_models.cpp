/*
 * Converts the records of cashier shifts and their reports from JSON and back, and derives a few
 * sums from the lists by payment mode. Each fromJson reads its own keys and hands nested objects
 * to the fromJson of the record they hold; toJson writes the same keys, so a written record can be
 * read again. Identifiers, texts and flags that a record depends on go through the strict readers,
 * while amounts go through shiftMoney or shiftMoneyOrNull, which accept numbers and texts. The
 * choice between those two decides whether a missing amount becomes zero or stays missing. Totals
 * are taken as sent and are not checked against the lists beside them.
 */
#include "features/cashier_shift/cashier_shift_models.h"

#include "core/json_read.h"
#include "shared/json_record.h"

#include <QJsonArray>

namespace {

// These three keys occur in several records, for reading and for writing, so one constant keeps
// all the uses the same.
const QString kOpeningFloat = QStringLiteral("opening_float");
const QString kByMode = QStringLiteral("by_mode");
const QString kCustodialByMode = QStringLiteral("custodial_by_mode");

// For amounts where missing means zero. After this the two can no longer be told apart; use
// optionalMoneyOf where that matters.
Money moneyOf(const QJsonObject& json, const QString& key) {
    return shiftMoney(json.value(key));
}

// For amounts that may not exist yet, such as the cash declared at closing: a missing one stays
// empty and does not turn into a zero count.
std::optional<Money> optionalMoneyOf(const QJsonObject& json, const QString& key) {
    return shiftMoneyOrNull(json.value(key));
}

QJsonValue moneyJson(Money amount) {
    return amount.toJsonNumber();
}

// No amount is written as JSON null, which shiftMoneyOrNull reads back as no amount.
QJsonValue moneyJson(const std::optional<Money>& amount) {
    return amount ? moneyJson(*amount) : QJsonValue();
}

// An optional list of texts: absent or null is empty, anything but texts fails.
QList<QString> optionalTextList(const QJsonObject& json, const QString& key) {
    const std::optional<QJsonArray> array = json::optionalArray(json, key);
    if (!array) {
        return {};
    }
    // The array is wrapped in an object again under its own key, so the strict list reader can
    // check its elements.
    return json::requireStringList(QJsonObject{{key, *array}}, key);
}

QJsonArray textListJson(const QList<QString>& texts) {
    QJsonArray array;
    for (const QString& text : texts) {
        array.append(text);
    }
    return array;
}

// The object itself must be there, but it may be empty, which gives an empty map. The names of the
// counts are not fixed here: whatever keys arrive are kept.
QMap<QString, qint64> requireCounts(const QJsonObject& json, const QString& key) {
    const QJsonObject object = json::requireObject(json, key);
    QMap<QString, qint64> counts;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The value is read under a dotted name, so an entry "payments" inside "counts" is checked
        // as "counts.payments". The map keeps the plain key.
        const QString where = key + QLatin1Char('.') + it.key();
        counts.insert(it.key(), json::requireInteger(QJsonObject{{where, it.value()}}, where));
    }
    return counts;
}

QList<ShiftModeTotal> requireModes(const QJsonObject& json, const QString& key) {
    return json::requireRecordList(json, key, &ShiftModeTotal::fromJson);
}

// Used for the custodial lists, which an answer may leave out, whereas by_mode goes through
// requireModes.
QList<ShiftModeTotal> optionalModes(const QJsonObject& json, const QString& key) {
    return json::optionalRecordList(json, key, &ShiftModeTotal::fromJson);
}

// Adds up what came in less what went out. Modes with 500 received and 200 paid out, and with 100
// received and 150 paid out, give 300 - 50 = 250. One mode may count below zero, and an empty list
// gives zero.
Money custodialSum(const QList<ShiftModeTotal>& modes) {
    Money held;
    for (const ShiftModeTotal& mode : modes) {
        held += mode.received - mode.paidOut;
    }
    return held;
}

}  // namespace

// Tells a missing amount from a zero one. An absent key arrives as undefined and is treated like
// null.
std::optional<Money> shiftMoneyOrNull(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (value.isDouble()) {
        // A JSON number is a double, so the conversion to Money happens here, once, and later sums
        // are done in Money.
        return Money::fromDouble(value.toDouble());
    }
    if (value.isString()) {
        // Spaces around the amount are dropped first, so " 12.50 " is parsed as 12.50 and a text
        // of spaces alone counts as no amount.
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? std::nullopt : Money::parse(text);
    }
    // A boolean, list or object has no amount in it.
    return std::nullopt;
}

Money shiftMoney(const QJsonValue& value) {
    // Absent, null, blank and non-amount values all end up as zero, so a malformed amount does not
    // make the reading of a record fail.
    return shiftMoneyOrNull(value).value_or(Money());
}

ShiftModeTotal ShiftModeTotal::fromJson(const QJsonObject& json) {
    ShiftModeTotal total;
    total.mode = json::requireTruncatedInt(json, QStringLiteral("mode"));
    total.label = json::requireString(json, QStringLiteral("label"));
    // A missing class becomes an empty text, which equals no class name:
    // ShiftReport::cashCollected then leaves the mode out. toJson writes it back as an empty text,
    // not as null.
    total.moneyClass = json::optionalString(json, QStringLiteral("money_class")).value_or(QString());
    total.received = moneyOf(json, QStringLiteral("received"));
    total.paidOut = moneyOf(json, QStringLiteral("paid_out"));
    return total;
}

QJsonObject ShiftModeTotal::toJson() const {
    return {{QStringLiteral("mode"), mode},
            {QStringLiteral("label"), label},
            {QStringLiteral("money_class"), moneyClass},
            {QStringLiteral("received"), moneyJson(received)},
            {QStringLiteral("paid_out"), moneyJson(paidOut)}};
}

// Reads one shift, open or closed. The closing details are optional, because an open shift has
// none of them yet.
CashierShift CashierShift::fromJson(const QJsonObject& json) {
    CashierShift shift;
    shift.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    shift.label = json::requireString(json, QStringLiteral("label"));
    shift.staffId = json::optionalTruncatedInt(json, QStringLiteral("staff_id"));
    shift.staffName = json::optionalString(json, QStringLiteral("staff_name"));
    shift.openedAt = json::requireDateTime(json, QStringLiteral("opened_at"));
    shift.openedByEmail = json::optionalString(json, QStringLiteral("opened_by_email"));
    // A missing opening float counts as zero, unlike the three closing amounts below.
    shift.openingFloat = moneyOf(json, kOpeningFloat);
    shift.closedAt = json::optionalDateTime(json, QStringLiteral("closed_at"));
    shift.closedByEmail = json::optionalString(json, QStringLiteral("closed_by_email"));
    shift.closedByName = json::optionalString(json, QStringLiteral("closed_by_name"));
    // These three stay empty when missing. A variance of 0 says that a figure was given and it was
    // zero; an empty one says that there is no figure.
    shift.declaredCash = optionalMoneyOf(json, QStringLiteral("declared_cash"));
    shift.closingFloat = optionalMoneyOf(json, QStringLiteral("closing_float"));
    shift.variance = optionalMoneyOf(json, QStringLiteral("variance"));
    shift.notes = json::requireString(json, QStringLiteral("notes"));
    shift.handoverNotes = json::requireString(json, QStringLiteral("handover_notes"));
    // Taken from its own key and not worked out from closedAt, so code that changes one of them
    // has to keep the other in line.
    shift.isOpen = json::requireBool(json, QStringLiteral("is_open"));
    // Kept as a raw JSON object and written back as it came. It must be present, but its contents
    // are not examined here.
    shift.snapshot = json::requireObject(json, QStringLiteral("snapshot"));
    return shift;
}

// Empty optional fields are written as null with their key in place, and fromJson reads such a
// null as empty again.
QJsonObject CashierShift::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("staff_id"), json::valueOrNull(staffId)},
            {QStringLiteral("staff_name"), json::valueOrNull(staffName)},
            {QStringLiteral("opened_at"), json::dateTimeText(openedAt)},
            {QStringLiteral("opened_by_email"), json::valueOrNull(openedByEmail)},
            {kOpeningFloat, moneyJson(openingFloat)},
            {QStringLiteral("closed_at"), json::dateTimeValue(closedAt)},
            {QStringLiteral("closed_by_email"), json::valueOrNull(closedByEmail)},
            {QStringLiteral("closed_by_name"), json::valueOrNull(closedByName)},
            {QStringLiteral("declared_cash"), moneyJson(declaredCash)},
            {QStringLiteral("closing_float"), moneyJson(closingFloat)},
            {QStringLiteral("variance"), moneyJson(variance)},
            {QStringLiteral("notes"), notes},
            {QStringLiteral("handover_notes"), handoverNotes},
            {QStringLiteral("is_open"), isOpen},
            {QStringLiteral("snapshot"), snapshot}};
}

// Picks the modes other than number 1 that took in more than zero, in their original order. With
// 900 received in mode 1, 300 in mode 2 and 0 in mode 3, only mode 2 is returned. A mode that only
// paid out is left out too. The test goes by mode number, whereas ShiftReport::cashCollected goes
// by moneyClass.
QList<ShiftModeTotal> ShiftTotals::nonCashReceived() const {
    QList<ShiftModeTotal> entries;
    for (const ShiftModeTotal& mode : byMode) {
        if (mode.mode != 1 && mode.received > Money()) {
            entries.append(mode);
        }
    }
    return entries;
}

ShiftTotals ShiftTotals::fromJson(const QJsonObject& json) {
    ShiftTotals totals;
    totals.openingFloat = moneyOf(json, kOpeningFloat);
    totals.cashIn = moneyOf(json, QStringLiteral("cash_in"));
    totals.cashOut = moneyOf(json, QStringLiteral("cash_out"));
    // Read as sent and not recomputed from the float, cash in and cash out.
    totals.expectedCash = moneyOf(json, QStringLiteral("expected_cash"));
    totals.collected = moneyOf(json, QStringLiteral("collected"));
    totals.notCollected = moneyOf(json, QStringLiteral("not_collected"));
    totals.paidOutTotal = moneyOf(json, QStringLiteral("paid_out_total"));
    totals.byMode = requireModes(json, kByMode);
    totals.custodialByMode = optionalModes(json, kCustodialByMode);
    // Here the held amount comes from the JSON. ShiftStaffTotal and ShiftReport have no such key
    // and sum their custodial lists instead.
    totals.custodialHeld = moneyOf(json, QStringLiteral("custodial_held"));
    totals.counts = requireCounts(json, QStringLiteral("counts"));
    return totals;
}

QJsonObject ShiftTotals::toJson() const {
    // With no counts this is written as an empty object, which requireCounts accepts; the key is
    // not left out.
    QJsonObject countsJson;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        countsJson.insert(it.key(), it.value());
    }
    return {{kOpeningFloat, moneyJson(openingFloat)},
            {QStringLiteral("cash_in"), moneyJson(cashIn)},
            {QStringLiteral("cash_out"), moneyJson(cashOut)},
            {QStringLiteral("expected_cash"), moneyJson(expectedCash)},
            {QStringLiteral("collected"), moneyJson(collected)},
            {QStringLiteral("not_collected"), moneyJson(notCollected)},
            {QStringLiteral("paid_out_total"), moneyJson(paidOutTotal)},
            {kByMode, json::recordListJson(byMode)},
            {kCustodialByMode, json::recordListJson(custodialByMode)},
            {QStringLiteral("custodial_held"), moneyJson(custodialHeld)},
            {QStringLiteral("counts"), countsJson}};
}

// Covers the case of no shift at hand: shift and totals are each optional and read independently,
// so code using one must not take the other for granted.
CurrentShift CurrentShift::fromJson(const QJsonObject& json) {
    CurrentShift current;
    current.shift = json::optionalRecord(json, QStringLiteral("shift"), &CashierShift::fromJson);
    current.totals = json::optionalRecord(json, QStringLiteral("totals"), &ShiftTotals::fromJson);
    current.suggestedOpeningFloat = moneyOf(json, QStringLiteral("suggested_opening_float"));
    current.requireOpenShift = json::requireBool(json, QStringLiteral("require_open_shift"));
    // An absent list and an empty one both become an empty list, and toJson writes both as an
    // empty array.
    current.shifts = optionalTextList(json, QStringLiteral("shifts"));
    current.suggestedLabel =
        json::optionalString(json, QStringLiteral("suggested_label")).value_or(QString());
    return current;
}

QJsonObject CurrentShift::toJson() const {
    // An absent shift or totals is written as null, so the keys are present in either case.
    return {{QStringLiteral("shift"), shift ? QJsonValue(shift->toJson()) : QJsonValue()},
            {QStringLiteral("totals"), totals ? QJsonValue(totals->toJson()) : QJsonValue()},
            {QStringLiteral("suggested_opening_float"), moneyJson(suggestedOpeningFloat)},
            {QStringLiteral("require_open_shift"), requireOpenShift},
            {QStringLiteral("shifts"), textListJson(shifts)},
            {QStringLiteral("suggested_label"), suggestedLabel}};
}

ShiftDetail ShiftDetail::fromJson(const QJsonObject& json) {
    ShiftDetail detail;
    // The shift is required here, unlike in CurrentShift; only its totals may be missing.
    detail.shift = json::requireRecord(json, QStringLiteral("shift"), &CashierShift::fromJson);
    detail.totals = json::optionalRecord(json, QStringLiteral("totals"), &ShiftTotals::fromJson);
    return detail;
}

QJsonObject ShiftDetail::toJson() const {
    return {{QStringLiteral("shift"), shift.toJson()},
            {QStringLiteral("totals"), totals ? QJsonValue(totals->toJson()) : QJsonValue()}};
}

// Reads one movement of money. Its texts are all required, including money_class, which
// ShiftModeTotal allows to be missing.
ShiftLine ShiftLine::fromJson(const QJsonObject& json) {
    ShiftLine line;
    line.at = json::requireDateTime(json, QStringLiteral("at"));
    line.kind = json::requireString(json, QStringLiteral("kind"));
    line.ref = json::requireString(json, QStringLiteral("ref"));
    line.mode = json::requireTruncatedInt(json, QStringLiteral("mode"));
    line.modeLabel = json::requireString(json, QStringLiteral("mode_label"));
    line.moneyClass = json::requireString(json, QStringLiteral("money_class"));
    line.staff = json::requireString(json, QStringLiteral("staff"));
    // The amount is stored with the sign it was sent with. The direction is a separate text and is
    // not applied to it here, so code that adds up lines has to look at both.
    line.amount = moneyOf(json, QStringLiteral("amount"));
    line.direction = json::requireString(json, QStringLiteral("direction"));
    // A line that does not say so counts as not custodial.
    line.custodial = json::optionalBool(json, QStringLiteral("custodial")).value_or(false);
    return line;
}

QJsonObject ShiftLine::toJson() const {
    return {{QStringLiteral("at"), json::dateTimeText(at)},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("ref"), ref},
            {QStringLiteral("mode"), mode},
            {QStringLiteral("mode_label"), modeLabel},
            {QStringLiteral("money_class"), moneyClass},
            {QStringLiteral("staff"), staff},
            {QStringLiteral("amount"), moneyJson(amount)},
            {QStringLiteral("direction"), direction},
            {QStringLiteral("custodial"), custodial}};
}

// Reads the shorter form of a shift that a report lists, with the same keys as CashierShift for
// the fields they share.
ShiftReportBag ShiftReportBag::fromJson(const QJsonObject& json) {
    ShiftReportBag bag;
    bag.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    bag.staffName = json::optionalString(json, QStringLiteral("staff_name"));
    bag.openedAt = json::requireDateTime(json, QStringLiteral("opened_at"));
    bag.closedAt = json::optionalDateTime(json, QStringLiteral("closed_at"));
    bag.isOpen = json::requireBool(json, QStringLiteral("is_open"));
    bag.openingFloat = moneyOf(json, kOpeningFloat);
    bag.expectedCash = moneyOf(json, QStringLiteral("expected_cash"));
    // Declared cash and variance may be missing and then stay empty, while the opening float and
    // expected cash fall back to zero.
    bag.declaredCash = optionalMoneyOf(json, QStringLiteral("declared_cash"));
    bag.variance = optionalMoneyOf(json, QStringLiteral("variance"));
    return bag;
}

QJsonObject ShiftReportBag::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("staff_name"), json::valueOrNull(staffName)},
            {QStringLiteral("opened_at"), json::dateTimeText(openedAt)},
            {QStringLiteral("closed_at"), json::dateTimeValue(closedAt)},
            {QStringLiteral("is_open"), isOpen},
            {kOpeningFloat, moneyJson(openingFloat)},
            {QStringLiteral("expected_cash"), moneyJson(expectedCash)},
            {QStringLiteral("declared_cash"), moneyJson(declaredCash)},
            {QStringLiteral("variance"), moneyJson(variance)}};
}

Money ShiftStaffTotal::custodialHeld() const {
    // Worked out on each call from the list, so it follows changes to custodialByMode. It is not
    // part of the JSON, and collected plays no part in it.
    return custodialSum(custodialByMode);
}

ShiftStaffTotal ShiftStaffTotal::fromJson(const QJsonObject& json) {
    ShiftStaffTotal total;
    total.staff = json::requireString(json, QStringLiteral("staff"));
    total.collected = moneyOf(json, QStringLiteral("collected"));
    total.byMode = requireModes(json, kByMode);
    // May be missing, in which case custodialHeld() has nothing to add up and returns zero.
    total.custodialByMode = optionalModes(json, kCustodialByMode);
    return total;
}

QJsonObject ShiftStaffTotal::toJson() const {
    return {{QStringLiteral("staff"), staff},
            {QStringLiteral("collected"), moneyJson(collected)},
            {kByMode, json::recordListJson(byMode)},
            {kCustodialByMode, json::recordListJson(custodialByMode)}};
}

Money ShiftReport::custodialHeld() const {
    // Sums the report's own custodial list and not those of the staff entries, so it does not
    // depend on how complete byStaff is.
    return custodialSum(custodialByMode);
}

// Adds what was received in modes whose class is exactly "drawer"; payouts are not deducted. A
// drawer mode with 400 received and 50 paid out next to another class with 700 received gives 400.
Money ShiftReport::cashCollected() const {
    Money cash;
    for (const ShiftModeTotal& mode : byMode) {
        if (mode.moneyClass == QLatin1String("drawer")) {
            cash += mode.received;
        }
    }
    return cash;
}

ShiftReport ShiftReport::fromJson(const QJsonObject& json) {
    ShiftReport report;
    report.label = json::requireString(json, QStringLiteral("label"));
    report.date = json::requireDateTime(json, QStringLiteral("date"));
    report.state = json::requireString(json, QStringLiteral("state"));
    // Both counts are stored as sent and are not compared with the length of the bags list.
    report.bagCount = json::requireTruncatedInt(json, QStringLiteral("bag_count"));
    report.openBagCount = json::requireTruncatedInt(json, QStringLiteral("open_bag_count"));
    report.collected = moneyOf(json, QStringLiteral("collected"));
    report.notCollected = moneyOf(json, QStringLiteral("not_collected"));
    report.paidOut = moneyOf(json, QStringLiteral("paid_out"));
    report.byMode = requireModes(json, kByMode);
    report.custodialByMode = optionalModes(json, kCustodialByMode);
    // The three lists below must be present even when they have no entries. One entry that cannot
    // be read affects the reading of the whole report, since each goes through the strict fromJson
    // of its record.
    report.byStaff = json::requireRecordList(json, QStringLiteral("by_staff"), &ShiftStaffTotal::fromJson);
    report.bags = json::requireRecordList(json, QStringLiteral("bags"), &ShiftReportBag::fromJson);
    report.lines = json::requireRecordList(json, QStringLiteral("lines"), &ShiftLine::fromJson);
    report.availableLabels = optionalTextList(json, QStringLiteral("available_labels"));
    report.staffSplitIncomplete =
        json::optionalBool(json, QStringLiteral("staff_split_incomplete")).value_or(false);
    // The defaults of the two flags differ: without the keys, the staff split counts as complete
    // and the report as showing all bags.
    report.showsAllBags = json::optionalBool(json, QStringLiteral("shows_all_bags")).value_or(true);
    return report;
}

// The sums from custodialHeld() and cashCollected() are not written, because a reader gets them
// again from the mode lists.
QJsonObject ShiftReport::toJson() const {
    return {{QStringLiteral("label"), label},
            {QStringLiteral("date"), json::dateTimeText(date)},
            {QStringLiteral("state"), state},
            {QStringLiteral("bag_count"), bagCount},
            {QStringLiteral("open_bag_count"), openBagCount},
            {QStringLiteral("collected"), moneyJson(collected)},
            {QStringLiteral("not_collected"), moneyJson(notCollected)},
            {QStringLiteral("paid_out"), moneyJson(paidOut)},
            {kByMode, json::recordListJson(byMode)},
            {kCustodialByMode, json::recordListJson(custodialByMode)},
            {QStringLiteral("by_staff"), json::recordListJson(byStaff)},
            {QStringLiteral("bags"), json::recordListJson(bags)},
            {QStringLiteral("lines"), json::recordListJson(lines)},
            {QStringLiteral("available_labels"), textListJson(availableLabels)},
            {QStringLiteral("staff_split_incomplete"), staffSplitIncomplete},
            {QStringLiteral("shows_all_bags"), showsAllBags}};
}
