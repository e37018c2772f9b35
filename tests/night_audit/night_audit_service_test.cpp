/*
 * Drives NightAuditService against a scripted backend and checks both directions: the query or
 * JSON body a call sends, and the value or exception it makes of the answer. A test scripts the
 * reply with backend.on before it awaits the call, then reads the recorded request back. Days
 * travel as plain ISO dates, with no time or zone.
 */
#include "features/night_audit/night_audit_service.h"

#include "core/json_read.h"
#include "night_audit_fixtures.h"
#include "test_helpers.h"

#include <QJsonArray>

namespace fx = night_audit_fixtures;

namespace {

using NightAuditServiceTest = BackendTest;

TEST_F(NightAuditServiceTest, SendsTheDaysAndBodiesTheBackendExpects) {
    const QDate day(2025, 3, 4);
    backend.on("GET", "/api/night-audit/checklist", ScriptedReply::json(200, fx::checklist()));
    backend.on("GET", "/api/night-audit/2025-03-04", ScriptedReply::json(200, fx::record()));
    backend.on("POST", "/api/night-audit/close", ScriptedReply::json(201, fx::record()));
    backend.on("DELETE", "/api/night-audit/2025-03-04", ScriptedReply::empty(204));
    // Answers with 9 alone although 5 and 9 are asked for, so the markNoShow check below proves
    // that the result comes from "updated" and not from the ids passed in.
    backend.on("POST", "/api/night-audit/no-show",
               ScriptedReply::json(200, QJsonObject{{"updated", QJsonArray{9}}}));
    backend.on("GET", "/api/night-audit/",
               ScriptedReply::json(200, QJsonArray{fx::historyRow("2025-03-01")}));

    const NightAuditChecklist checklist = await(NightAuditService::fetchChecklist(day));
    EXPECT_EQ(checklist.pendingArrivals.size(), 2);
    EXPECT_EQ(backend.requests("GET", "/api/night-audit/checklist").first().query,
              (QList<QPair<QString, QString>>{{"date", "2025-03-04"}}));
    EXPECT_EQ(await(NightAuditService::fetchRecord(day)).id, 41);

    // A null QString for the notes must still go out as an empty string under "notes", not as JSON
    // null or a missing key.
    EXPECT_EQ(await(NightAuditService::closeDay(day, QString())).closedByEmail, "night@hotel.test");
    EXPECT_EQ(backend.requests("POST", "/api/night-audit/close").first().json(),
              QJsonValue(QJsonObject{{"date", "2025-03-04"}, {"notes", ""}}));

    await(NightAuditService::reopenDay(day));
    EXPECT_EQ(backend.count("DELETE", "/api/night-audit/2025-03-04"), 1);

    EXPECT_EQ(await(NightAuditService::markNoShow({5, 9})), (QList<qint64>{9}));
    EXPECT_EQ(backend.requests("POST", "/api/night-audit/no-show").first().json(),
              QJsonValue(QJsonObject{{"reservation_ids", QJsonArray{5, 9}}}));

    EXPECT_EQ(await(NightAuditService::fetchHistory(QDate(2025, 2, 1), day)).size(), 1);
    EXPECT_EQ(backend.requests("GET", "/api/night-audit/").first().query,
              (QList<QPair<QString, QString>>{{"start", "2025-02-01"}, {"end", "2025-03-04"}}));
}

TEST_F(NightAuditServiceTest, ALateEveningIsSentAsItsOwnLocalDay) {
    // 23:30 in New York on 4 March is 04:30 UTC on 5 March, so a detour through UTC would ask for
    // the wrong day. tzset makes the C library reread TZ.
    qputenv("TZ", "America/New_York");
    tzset();
    backend.on("GET", "/api/night-audit/checklist", ScriptedReply::json(200, fx::checklist()));
    const QDateTime lateEvening(QDate(2025, 3, 4), QTime(23, 30));
    await(NightAuditService::fetchChecklist(lateEvening.date()));
    EXPECT_EQ(backend.requests("GET", "/api/night-audit/checklist").first().queryValue("date"), "2025-03-04");
    qunsetenv("TZ");
    tzset();
}

TEST_F(NightAuditServiceTest, UnreadableAnswersFailTheOperation) {
    // One id of the wrong type fails the whole answer: "9" is neither converted nor skipped.
    backend.on("POST", "/api/night-audit/no-show",
               ScriptedReply::json(200, QJsonObject{{"updated", QJsonArray{5, "9"}}}));
    EXPECT_THROW(await(NightAuditService::markNoShow({5, 9})), JsonReadError);
    // A missing "updated" is an error too, not an empty list of changed reservations.
    backend.on("POST", "/api/night-audit/no-show", ScriptedReply::json(200, QJsonObject{}));
    EXPECT_THROW(await(NightAuditService::markNoShow({5})), JsonReadError);
    backend.on("GET", "/api/night-audit/", ScriptedReply::json(200, QJsonObject{}));
    EXPECT_THROW(await(NightAuditService::fetchHistory(QDate(2025, 3, 1), QDate(2025, 3, 4))), JsonReadError);
    // Reopening reads no body: plain text with a 200 completes without throwing.
    backend.on("DELETE", "/api/night-audit/2025-03-04", ScriptedReply::text(200, "gone"));
    await(NightAuditService::reopenDay(QDate(2025, 3, 4)));
}

}  // namespace
