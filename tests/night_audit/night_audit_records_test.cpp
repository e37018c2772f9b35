/*
 * Checks how the night audit models read and write JSON and how history rows are spread over a
 * range of days, with no window and no backend. Fixture objects go through fromJson, sometimes
 * with one key removed or spoiled, and the result is compared field by field or after toJson. Bad
 * required values must throw JsonReadError. The range tests pass today in as an argument, so their
 * results do not depend on the day they run.
 */
#include "features/night_audit/night_audit_history_gaps.h"
#include "features/night_audit/night_audit_models.h"

#include "core/json_read.h"
#include "night_audit_fixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace fx = night_audit_fixtures;

namespace {

// A version that is not a whole number reads as 0, while 2 is kept as it is. In both cases the
// reports stay unset and the version is the one key written back.
TEST(NightAuditSnapshot, OnlyVersionOneReadsItsReportsAndOtherVersionsWriteBackAlone) {
    struct Case {
        const char* name;
        QJsonValue version;
        qint64 expected;
    };
    const QList<Case> cases{{"two", 2, 2},
                            {"text one", "1", 0},
                            {"null", QJsonValue::Null, 0},
                            {"missing", QJsonValue::Undefined, 0},
                            {"fraction", 1.5, 0}};
    for (const Case& c : cases) {
        // Whatever else the object holds is not read, broken figures included.
        QJsonObject json{{"occupancy", "not an object"}, {"checklist_leftovers", 3}};
        // An undefined version stands for the missing key, so nothing is inserted for it.
        if (!c.version.isUndefined()) {
            json.insert("version", c.version);
        }
        const NightAuditSnapshot snapshot = NightAuditSnapshot::fromJson(json);
        EXPECT_EQ(snapshot.version, c.expected) << c.name;
        EXPECT_FALSE(snapshot.occupancy || snapshot.revenue || snapshot.checklistLeftovers) << c.name;
        EXPECT_EQ(snapshot.toJson(), (QJsonObject{{"version", c.expected}})) << c.name;
    }

    const NightAuditSnapshot v1 = NightAuditSnapshot::fromJson(fx::snapshotV1());
    // The optionals are dereferenced below, so the test has to stop here if one is unset.
    ASSERT_TRUE(v1.occupancy && v1.revenue && v1.checklistLeftovers);
    EXPECT_EQ(v1.checklistLeftovers->pendingArrivals, 2);
    EXPECT_EQ(v1.checklistLeftovers->unfinishedFolios, 1);  // a fraction is dropped
    EXPECT_EQ(v1.revenue->revenue, 2480.50_money);
    // A QJsonObject would list checklist_leftovers first, so this order shows that the written
    // object keeps its own.
    EXPECT_EQ(v1.toJson().keys(), (QStringList{"version", "occupancy", "revenue", "checklist_leftovers"}));
}

TEST(NightAuditSnapshot, RevenueBreakdownsKeepTheOrderOfTheAnswer) {
    // The key order comes from the answer's text; the object itself sorts its keys.
    const NightAuditRecord sorted = NightAuditRecord::fromJson(fx::record());
    // The order text needs just the path down to the breakdown; the rest of the record comes from
    // the fixture.
    const NightAuditRecord ordered = NightAuditRecord::fromJson(
        fx::record(),
        JsonKeyOrder::fromText(QByteArray(R"({"snapshot": {"revenue": {"payment_modes_breakdown":
            {"9": "1", "2": "1", "3": "1", "1": "1"}}}})")));
    ASSERT_TRUE(ordered.snapshot.revenue);
    EXPECT_EQ(ordered.snapshot.revenue->paymentModesBreakdown.first().first, "9");
    EXPECT_EQ(sorted.snapshot.revenue->paymentModesBreakdown.first().first, "1");

    // Written back, the breakdown keeps that order and the snapshot its own keys' order.
    const JsonKeyOrder written = JsonKeyOrder::fromText(ordered.toJson().toJson());
    // The written text is read back as a key order, since parsing it into a QJsonObject would sort
    // the keys and hide a mistake.
    EXPECT_EQ(written.keys(),
              QStringList({"id", "date", "closed_at", "closed_by_email", "notes", "snapshot"}));
    EXPECT_EQ(written.child("snapshot").keys(),
              QStringList({"version", "occupancy", "revenue", "checklist_leftovers"}));
    EXPECT_EQ(written.child("snapshot").child("revenue").child("payment_modes_breakdown").keys(),
              QStringList({"9", "2", "3", "1"}));
}

TEST(NightAuditRecords, RequiredKeysFailAndOptionalNotesReadAsNone) {
    // Null and missing notes both read as none, while a given text keeps its outer spaces.
    EXPECT_FALSE(NightAuditRecord::fromJson(fx::record()).notes);
    QJsonObject withoutNotes = fx::record();
    withoutNotes.remove("notes");
    EXPECT_FALSE(NightAuditRecord::fromJson(withoutNotes).notes);
    EXPECT_EQ(NightAuditRecord::fromJson(fx::record("  late checkout ")).notes, "  late checkout ");

    QJsonObject noEmail = fx::record();
    noEmail["closed_by_email"] = QJsonValue::Null;
    EXPECT_THROW(NightAuditRecord::fromJson(noEmail), JsonReadError);
    QJsonObject noSnapshot = fx::record();
    noSnapshot.remove("snapshot");
    EXPECT_THROW(NightAuditRecord::fromJson(noSnapshot), JsonReadError);
    // Version 1 needs all its parts: without the leftovers the whole record fails to read, unlike
    // a snapshot of another version, whose parts are ignored.
    QJsonObject snapshot = fx::snapshotV1();
    snapshot.remove("checklist_leftovers");
    EXPECT_THROW(NightAuditRecord::fromJson(fx::record(QJsonValue::Null, snapshot)), JsonReadError);

    // An empty list is a valid check with no rows; null in its place is an error and is not taken
    // as empty.
    QJsonObject checklist = fx::checklist(false, true, true);
    const NightAuditChecklist empty = NightAuditChecklist::fromJson(checklist);
    EXPECT_EQ(empty.openRowCount(), 0);
    checklist["unsettled_invoices"] = QJsonValue::Null;
    EXPECT_THROW(NightAuditChecklist::fromJson(checklist), JsonReadError);
}

TEST(NightAuditRecords, AmountsAreDecimalTextsOrNumbersWrittenBackAsNumbers) {
    // The id 3.7 loses its fraction and becomes 3. The total goes from the text "1250.50" to the
    // number 1250.5 and reads back as the same amount.
    const UnsettledInvoiceRow row = UnsettledInvoiceRow::fromJson(
        {{"invoice_id", 3.7}, {"category", 1}, {"total", "1250.50"}, {"due", "10"}});
    EXPECT_EQ(row.invoiceId, 3);
    EXPECT_EQ(row.total, 1250.50_money);
    EXPECT_EQ(row.toJson().value("total"), QJsonValue(1250.5));
    EXPECT_EQ(UnsettledInvoiceRow::fromJson(row.toJson()).total, 1250.50_money);
    for (const QJsonValue& bad : QList<QJsonValue>{QJsonValue(true), QJsonValue("twelve"), QJsonValue()}) {
        EXPECT_THROW(
            UnsettledInvoiceRow::fromJson({{"invoice_id", 3}, {"category", 1}, {"total", bad}, {"due", "1"}}),
            JsonReadError);
    }
    // Unlike the amounts, the percentage has to be a JSON number, so even the text "60" throws.
    QJsonObject history = fx::historyRow("2025-03-01");
    history["occupancy_percentage"] = "60";
    EXPECT_THROW(NightAuditHistoryRow::fromJson(history), JsonReadError);
}

NightAuditHistoryRow row(const char* day, const char* revenue = "1.00") {
    return NightAuditHistoryRow::fromJson(fx::historyRow(day, revenue));
}

// Turns entries into short texts that compare easily: a star marks a day that has a close, so
// "2025-03-28*" is closed and "2025-03-27" is a gap.
QStringList days(const QList<NightAuditDayEntry>& entries) {
    QStringList list;
    for (const NightAuditDayEntry& entry : entries) {
        list.append(entry.day.toString(Qt::ISODate) + (entry.row ? "*" : ""));
    }
    return list;
}

TEST(RowsWithGaps, ListsEveryCalendarDayNewestFirstWithItsClose) {
    const QDate today(2025, 3, 31);
    struct Case {
        const char* name;
        QDate start;
        QDate end;
        QStringList expected;
    };
    // The rows are out of order and hold 28 March twice, so the function can rely neither on
    // sorting nor on unique days.
    const QList<NightAuditHistoryRow> rows{row("2025-03-28", "1.00"), row("2025-03-20"),
                                           row("2025-03-28", "2.00"), row("2025-03-30")};
    // The range is cut at today: 30 March to 3 April with today on the 31st gives two days, and a
    // range that starts after today gives none.
    const QList<Case> cases{
        {"one day", QDate(2025, 3, 28), QDate(2025, 3, 28), {"2025-03-28*"}},
        {"row outside the range",
         QDate(2025, 3, 27),
         QDate(2025, 3, 29),
         {"2025-03-29", "2025-03-28*", "2025-03-27"}},
        {"end after today", QDate(2025, 3, 30), QDate(2025, 4, 3), {"2025-03-31", "2025-03-30*"}},
        {"start after today", QDate(2025, 4, 2), QDate(2025, 4, 3), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(days(rowsWithGaps(rows, c.start, c.end, today)), c.expected) << c.name;
    }
    // A later row of the same day wins.
    const auto one = rowsWithGaps(rows, QDate(2025, 3, 28), QDate(2025, 3, 28), today);
    EXPECT_EQ(one.first().row->revenue, 2_money);
}

TEST(RowsWithGaps, ADaylightSavingChangeNeitherSkipsNorRepeatsADay) {
    // The C library takes up a changed TZ when tzset runs, so the two calls belong together.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Berlin moves its clocks forward on 30 March 2025 and back on 26 October 2025.
    for (const auto& [start, end] : {std::pair{QDate(2025, 3, 25), QDate(2025, 4, 2)},
                                     std::pair{QDate(2025, 10, 20), QDate(2025, 10, 30)}}) {
        const auto entries = rowsWithGaps({}, start, end, QDate(2025, 12, 31));
        // Both ends count, so 25 March to 2 April is 9 days. The size is asserted first because
        // the loop relies on it for the expected days.
        ASSERT_EQ(entries.size(), nightAuditRangeDays(start, end));
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].day, end.addDays(-i));
        }
    }
    // 31 + 28 + 31 + 30 = 120, across the change of March.
    EXPECT_EQ(nightAuditRangeDays(QDate(2025, 1, 1), QDate(2025, 4, 30)), 120);
    // Without this, later tests in the same process would run on Berlin time.
    qunsetenv("TZ");
    tzset();
}

}  // namespace
