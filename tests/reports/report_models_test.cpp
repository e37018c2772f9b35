/*
 * Pins down how the report models read backend JSON and write it again. Small literal answers are
 * parsed, changed at single paths with json_edit and passed to fromJson, which must either fill
 * the model or throw JsonReadError. Other tests send a model through toJson and inspect the
 * resulting text for key order and value kinds. Key order needs a second pass over the same bytes
 * with JsonKeyOrder, because QJsonObject keeps its keys sorted. The literals are shared by several
 * tests, and each test edits its own parsed copy.
 */
#include "features/reports/report_models.h"
#include "reader_cases.h"
#include "shared/json_key_order.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

// Text that does not parse gives an empty object here, not an error, so a broken literal shows up
// as missing required keys.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Both breakdowns are deliberately unsorted, VAT before City Tax and "4" before "1". The order
// tests depend on this: with sorted keys they would pass even if the order of the text were lost.
const char* revenueText =
    R"({"date": "2025-03-01", "total_invoices": 18, "revenue": "2480.50", "taxes": "396.08",
 "tax_breakdown": {"VAT": "346.08", "City Tax": "50.00"}, "discount": "45.00", "room_revenue": "1659.00",
 "room_service_revenue": "182.50", "restaurant_revenue": "489.00", "hall_revenue": "150.00",
 "total_unsettled_invoices": 3, "total_unsettled_amount": "412.00", "total_advance_deposits": 4,
 "advance_amount": "600.00", "advances_held_count": 2, "advances_held_amount": "300.00",
 "security_deposits_held_count": 1, "security_deposits_held_amount": "200.00", "total_money_received": "2068.50",
 "payment_modes_breakdown": {"4": "1210.00", "1": "648.50"},
 "revenue_trend": [{"date": "2025-03-01", "total_sell": "2480.50"}]})";

// The date carries a Z, unlike the one in revenueText, so the two literals cover both time specs.
// The price "80" has no decimals and the room is null.
const char* occupancyText = R"({"date": "2025-03-01T00:00:00Z", "total_rooms": 20, "rooms_occupied": 14,
 "occupancy_percentage": 70.0, "total_checkins": 5, "total_checkouts": 3, "continuing": 9,
 "total_guests_in_house": 26, "total_reservations_created": 7, "adr": "118.50", "revpar": "82.95",
 "nightly_postings": [{"reservation_id": 5012, "room_name": null, "guest_name": "Anna", "effective_price": "80",
   "is_overridden": true}]})";

// unreturned_deposits, expiring_holds and the overstay's room_name are left out, so that a
// successful read shows they are optional.
const char* exceptionsText = R"({"date": "2025-03-01", "no_shows": [], "cancellations": [],
 "overstays": [{"reservation_id": 5, "guest_name": "John", "expected_checkout": "2025-03-01T11:00:00"}]})";

// The staff entry lacks avg_turnaround_minutes and the room lacks stuck_since; both must read as
// absent values.
const char* housekeepingText = R"({"date": "2025-03-01", "total_tasks_created": 17,
 "status_counts": {"pending": 3, "assigned": 2, "in_progress": 1, "completed": 11},
 "type_counts": {"cleaning": 13, "maintenance": 2, "inspection": 2},
 "staff_productivity": [{"staff_id": 8, "staff_name": "Olga", "completed_count": 6}],
 "rooms_in_maintenance": [{"room_id": 7, "room_name": "106"}], "open_backlog_count": 4})";

const char* foliosText = R"({"date": "2025-03-01", "active_folios": [{"folio_id": 1, "display_id": 1042,
 "lead_guest_name": "Anna", "room_names": ["101", "102"], "invoice_status": "open", "invoice_total": "330.00",
 "invoice_paid": "110.00", "invoice_due": "220.00"}], "unsettled_today": {"count": 2, "amount": "232.00"},
 "unsettled_prior_days": {"count": 1, "amount": "180.00"}})";

// RevenueReport::fromJson is also called with a key order further down. This wrapper fixes the
// one-argument call, so that it can be handed over by pointer like the other readers.
RevenueReport readRevenue(const QJsonObject& json) {
    return RevenueReport::fromJson(json);
}

TEST(ReportModels, RevenueOptionalKeysReadAsZeroWhenAbsentOrNull) {
    // The first pass removes the keys and the second sets them to null; the reader must treat the
    // two alike.
    for (const QJsonValue& missing : {json_edit::remove, QJsonValue()}) {
        QJsonObject json = object(revenueText);
        for (const char* key :
             {"hall_revenue", "advances_held_count", "advances_held_amount", "security_deposits_held_count",
              "security_deposits_held_amount", "revenue_trend"}) {
            // The result is assigned back, so the edits add up and all six keys are missing at
            // once when the report is read.
            json = json_edit::edited(json, QString::fromLatin1(key), missing);
        }
        const RevenueReport report = RevenueReport::fromJson(json);
        EXPECT_EQ(report.hallRevenue, Money());
        EXPECT_EQ(report.advancesHeldCount, 0);
        EXPECT_EQ(report.advancesHeldAmount, Money());
        EXPECT_EQ(report.securityDepositsHeldCount, 0);
        EXPECT_EQ(report.securityDepositsHeldAmount, Money());
        EXPECT_TRUE(report.revenueTrend.isEmpty());
        // A control value: it shows that the rest of the answer was still read and the zeros do
        // not come from an empty report.
        EXPECT_EQ(report.revenue, 2480.50_money);
    }
}

TEST(ReportModels, ReadersRefuseWrongKinds) {
    // Each pair is a path and the value put there. A dot steps into an object and [0] into a list,
    // so "tax_breakdown.VAT" reaches a single map value. Amounts are accepted only as text with a
    // decimal point, which is why both 2480.5 and "12,50" are refused. An optional key may be
    // missing, but if present it must have the right kind, as hall_revenue and revenue_trend show.
    json_edit::expectRefused(object(revenueText), &readRevenue,
                             {
                                 {"hall_revenue", 150.0},  // a decimal must be a text
                                 {"revenue", 2480.5},
                                 {"tax_breakdown", QJsonValue()},  // required, null
                                 {"tax_breakdown", json_edit::remove},
                                 {"tax_breakdown.VAT", 346.08},  // a map value must be a text
                                 {"total_invoices", "18"},       // a count must be a number
                                 {"date", "not a date"},
                                 {"revenue", "12,50"},
                                 {"revenue_trend", QJsonObject()},
                             });
    // The percentage is the reverse of an amount: it must be a number, so the text "70.0" is
    // refused, while adr must be a text. A null guest name is refused although a null room name is
    // accepted.
    json_edit::expectRefused(object(occupancyText), &OccupancyReport::fromJson,
                             {
                                 {"occupancy_percentage", "70.0"},
                                 {"nightly_postings", json_edit::remove},
                                 {"nightly_postings[0].guest_name", QJsonValue()},
                                 {"adr", 118.5},
                             });
    // overstays is required, unlike the two deposit lists that exceptionsText already lacks.
    json_edit::expectRefused(object(exceptionsText), &ExceptionsReport::fromJson,
                             {{"overstays", json_edit::remove}});
    json_edit::expectRefused(object(foliosText), &FoliosReport::fromJson,
                             {{"active_folios[0].room_names", "101"}, {"unsettled_today", QJsonArray()}});
    // Here the list itself is of the right kind and only its element is wrong: a number must not
    // be turned into a room name or skipped.
    EXPECT_THROW(FoliosReport::fromJson(
                     json_edit::edited(object(foliosText), "active_folios[0].room_names", QJsonArray{1})),
                 JsonReadError);
}

TEST(ReportModels, CountsTruncateAndOptionalValuesStayAbsent) {
    // 20.7 must give 20; rounding would give 21.
    for (const double rooms : {20.0, 20.7}) {
        const OccupancyReport report =
            OccupancyReport::fromJson(json_edit::edited(object(occupancyText), "total_rooms", rooms));
        EXPECT_EQ(report.totalRooms, 20) << rooms;
    }
    const OccupancyReport occupancy = OccupancyReport::fromJson(object(occupancyText));
    EXPECT_FALSE(occupancy.nightlyPostings.at(0).roomName.has_value());
    // The text "80" without decimals is the same amount as "80.00".
    EXPECT_EQ(occupancy.nightlyPostings.at(0).effectivePrice, 80_money);

    const HousekeepingReport housekeeping = HousekeepingReport::fromJson(object(housekeepingText));
    EXPECT_FALSE(housekeeping.staffProductivity.at(0).avgTurnaroundMinutes.has_value());
    EXPECT_FALSE(housekeeping.roomsInMaintenance.at(0).stuckSince.has_value());

    const ExceptionsReport exceptions = ExceptionsReport::fromJson(object(exceptionsText));
    // A missing optional list reads as an empty one, so callers can loop over it without a check.
    EXPECT_TRUE(exceptions.unreturnedDeposits.isEmpty());
    EXPECT_TRUE(exceptions.expiringHolds.isEmpty());
    EXPECT_EQ(exceptions.overstays.size(), 1);

    const FoliosReport folios = FoliosReport::fromJson(object(foliosText));
    EXPECT_EQ(folios.activeFolios.at(0).roomNames, QStringList({"101", "102"}));
}

TEST(ReportModels, DatesAreLocalWithoutZoneAndUtcWithOne) {
    const RevenueReport revenue = RevenueReport::fromJson(object(revenueText));
    // The time spec is checked separately because QDateTime's == compares moments: a UTC value
    // would pass the next check on a machine whose local zone is UTC.
    EXPECT_EQ(revenue.date.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(revenue.date, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // A local date is written without a suffix, while the UTC one below ends in Z, so a reader of
    // the text can tell them apart.
    EXPECT_EQ(revenue.toJson().value("date").toString(), "2025-03-01T00:00:00.000");
    // Amounts are read from text but top-level ones are written as numbers. The written form
    // therefore cannot be fed back to fromJson, which refuses a number for revenue.
    EXPECT_TRUE(revenue.toJson().value("revenue").isDouble());
    EXPECT_DOUBLE_EQ(revenue.toJson().value("revenue").toDouble(), 2480.5);

    const OccupancyReport occupancy = OccupancyReport::fromJson(object(occupancyText));
    EXPECT_EQ(occupancy.date.timeSpec(), Qt::UTC);
    EXPECT_EQ(occupancy.toJson().value("date").toString(), "2025-03-01T00:00:00.000Z");

    // 02:00 at +02:00 is 00:00 UTC. The reader converts to UTC and does not keep the offset.
    const QDateTime offset = OccupancyReport::fromJson(json_edit::edited(object(occupancyText), "date",
                                                                         "2025-03-01T02:00:00+02:00"))
                                 .date;
    EXPECT_EQ(offset.timeSpec(), Qt::UTC);
    EXPECT_EQ(offset, QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));
}

TEST(ReportModels, DecimalMapsKeepTheAnswersOrder) {
    const QByteArray text(revenueText);
    // The same bytes are read twice: once for the values, and once for the key order that the
    // parsed object no longer has. The models take the order as an optional second argument.
    const RevenueReport report =
        RevenueReport::fromJson(QJsonDocument::fromJson(text).object(), JsonKeyOrder::fromText(text));
    ASSERT_EQ(report.taxBreakdown.size(), 2);
    EXPECT_EQ(report.taxBreakdown.at(0).first, "VAT");
    EXPECT_EQ(report.taxBreakdown.at(1).first, "City Tax");
    // The pair is checked as a whole, so an amount that stayed in sorted position while its key
    // moved would be caught.
    EXPECT_EQ(report.paymentModesBreakdown.at(0), qMakePair(QString("4"), 1210_money));
    EXPECT_EQ(report.paymentModesBreakdown.at(1).first, "1");

    // Without the answer's text the keys follow the object's own (sorted) order.
    const RevenueReport sorted = RevenueReport::fromJson(QJsonDocument::fromJson(text).object());
    EXPECT_EQ(sorted.taxBreakdown.at(0).first, "City Tax");
}

// The text a writer produces, as it would go into a body.
QByteArray bodyText(const OrderedJsonObject& written) {
    return written.toJson();
}

TEST(ReportModels, WritersKeepTheTablesOrderAndTheBreakdownsAsRead) {
    const QByteArray revenueAnswer(revenueText);
    const RevenueReport revenue = RevenueReport::fromJson(QJsonDocument::fromJson(revenueAnswer).object(),
                                                          JsonKeyOrder::fromText(revenueAnswer));
    const QByteArray revenueBody = bodyText(revenue.toJson());
    // Text that is not valid JSON makes JsonKeyOrder return no keys, so this stops the test with
    // the body shown before the order checks fail for a less obvious reason.
    ASSERT_FALSE(QJsonDocument::fromJson(revenueBody).isNull()) << revenueBody.toStdString();
    const JsonKeyOrder written = JsonKeyOrder::fromText(revenueBody);
    // Writers emit fields in a fixed order. Adding a field to the report means adding it here at
    // the same place.
    EXPECT_EQ(written.keys(), QStringList({"date",
                                           "total_invoices",
                                           "revenue",
                                           "taxes",
                                           "tax_breakdown",
                                           "discount",
                                           "room_revenue",
                                           "room_service_revenue",
                                           "restaurant_revenue",
                                           "hall_revenue",
                                           "total_unsettled_invoices",
                                           "total_unsettled_amount",
                                           "total_advance_deposits",
                                           "advance_amount",
                                           "advances_held_count",
                                           "advances_held_amount",
                                           "security_deposits_held_count",
                                           "security_deposits_held_amount",
                                           "total_money_received",
                                           "payment_modes_breakdown",
                                           "revenue_trend"}));
    // Unlike the fields, the entries of a breakdown keep the order they were read in, so the key
    // order has to survive both reading and writing.
    EXPECT_EQ(written.child("tax_breakdown").keys(), QStringList({"VAT", "City Tax"}));
    EXPECT_EQ(written.child("payment_modes_breakdown").keys(), QStringList({"4", "1"}));
    EXPECT_EQ(written.child("revenue_trend").element(0).keys(), QStringList({"date", "total_sell"}));
    const QJsonObject values = QJsonDocument::fromJson(revenueBody).object();
    // Inside a breakdown the amount stays a text, here "50.0" from "50.00", whereas the top-level
    // revenue is a number.
    EXPECT_EQ(values.value("tax_breakdown").toObject().value("City Tax").toString(), "50.0");
    EXPECT_DOUBLE_EQ(values.value("revenue").toDouble(), 2480.5);

    // The posting's room is null, yet room_name is among the keys: an absent value still has its
    // key written.
    const QByteArray occupancyBody = bodyText(OccupancyReport::fromJson(object(occupancyText)).toJson());
    EXPECT_EQ(JsonKeyOrder::fromText(occupancyBody).child("nightly_postings").element(0).keys(),
              QStringList({"reservation_id", "room_name", "guest_name", "effective_price", "is_overridden"}));
    // Sorting would put Alpha first, so this fails if the map passes through a plain QJsonObject
    // on its way to the text.
    EXPECT_EQ(
        JsonKeyOrder::fromText(bodyText(decimalMapToJson({{"Zeta", 1_money}, {"Alpha", 2.50_money}}))).keys(),
        QStringList({"Zeta", "Alpha"}));
}

TEST(ReportModels, DecimalHelpers) {
    // Null and undefined, which is what a missing key yields, both count as zero. Any other kind
    // than a text must throw, so that a wrong answer is not taken for an amount of zero.
    EXPECT_EQ(decimalOrZeroFromJson(QJsonValue()), Money());
    EXPECT_EQ(decimalOrZeroFromJson(QJsonValue(QJsonValue::Undefined)), Money());
    EXPECT_EQ(decimalOrZeroFromJson("12.5"), 12.50_money);
    EXPECT_THROW(decimalOrZeroFromJson(12.5), JsonReadError);
    EXPECT_THROW(decimalOrZeroFromJson(true), JsonReadError);

    // Trailing zeros are dropped but one decimal always stays: 100 gives "100.0", 12.50 gives
    // "12.5" and 12.05 keeps both digits. The conversion to QJsonObject loses the order, which
    // does not matter for lookups by key.
    const QJsonObject written = decimalMapToJson(
        {{"VAT", 100_money}, {"Service", 12.50_money}, {"Levy", 12.05_money}, {"Refund", -0.50_money}});
    EXPECT_EQ(written.value("VAT").toString(), "100.0");
    EXPECT_EQ(written.value("Service").toString(), "12.5");
    EXPECT_EQ(written.value("Levy").toString(), "12.05");
    EXPECT_EQ(written.value("Refund").toString(), "-0.5");
    EXPECT_TRUE(decimalMapFromJson(QJsonObject()).isEmpty());
}

TEST(JsonKeyOrder, ReadsNestedObjectsAndListElementsInTheTextsOrder) {
    const JsonKeyOrder order = JsonKeyOrder::fromText(
        R"({"z": 1, "a": {"y": "\"}", "b\u00e9": [1, {"q": 2, "p": 3}], "x": null}, "m": [{"k2": 0, "k1": 0}]})");
    EXPECT_EQ(order.keys(), QStringList({"z", "a", "m"}));
    EXPECT_EQ(order.child("a").keys(), QStringList({"y", "b\u00e9", "x"}));
    // Elements are counted whatever their kind: the number 1 is element 0, so the object is
    // element 1.
    EXPECT_EQ(order.child("a").child("b\u00e9").element(1).keys(), QStringList({"q", "p"}));
    EXPECT_EQ(order.child("m").element(0).keys(), QStringList({"k2", "k1"}));
    // A missing key and a plain number both give an empty order, so lookups can be chained without
    // checks.
    EXPECT_TRUE(order.child("missing").keys().isEmpty());
    EXPECT_TRUE(order.child("z").keys().isEmpty());

    // Text cut off in the middle gives no keys at all, not even "b", which was complete.
    EXPECT_TRUE(JsonKeyOrder::fromText(R"({"b": 1, "a": )").keys().isEmpty());
    // These brackets are unclosed and also nested 2000 deep, so the reader has to cope with the
    // depth as well as the missing end.
    EXPECT_TRUE(JsonKeyOrder::fromText(QByteArray(2000, '[')).keys().isEmpty());
    const QJsonObject object{{"a", 1}, {"b", 2}, {"c", 3}};
    // Keys known from the text come first in its order, c then a. "gone" is dropped because the
    // object lacks it, and b, which the text lacks, is appended so that no value is lost.
    EXPECT_EQ(JsonKeyOrder::fromText(R"({"c": 0, "gone": 0, "a": 0})").orderedKeys(object),
              QStringList({"c", "a", "b"}));
}

}  // namespace
