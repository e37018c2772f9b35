/*
 * Drives the housekeeping service and the room status helpers through their public calls. Service
 * tests script a reply per method and path, await the call, then check either the parsed rows or
 * the query and body the backend recorded. Reading and writing are both pinned down, so a change
 * to a key, its order in the query or a default shows up here. The status tests need no backend
 * for the table lookups, while the badge runs on the session fixture because its labels come from
 * the property and not from its arguments.
 */
#include "../folios/session_backend_test.h"
#include "core/json_read.h"
#include "features/housekeeping/housekeeping_service.h"
#include "session/ui/room_status_badge.h"
#include "shared/models/room_status.h"
#include "shared/ui/plain_label.h"

#include <QJsonArray>

namespace {

using Query = QList<QPair<QString, QString>>;

// One reply serves the list, update and create routes. Room is set while hall and staff are null,
// and service_date is missing altogether, so parsing must cope with both forms of absence. Passing
// a null trigger tests the default for that key.
QJsonObject taskJson(QJsonValue trigger = 2) {
    return QJsonObject{{"id", 9},
                       {"created", "2025-03-01T08:00:00Z"},
                       {"updated", "2025-03-01T09:00:00Z"},
                       {"task_type", 1},
                       {"status", 1},
                       {"notes", ""},
                       {"room", 12},
                       {"hall", QJsonValue()},
                       {"assigned_staff", QJsonValue()},
                       {"trigger", trigger}};
}

class HousekeepingServiceTest : public BackendTest {};

// Two replies separate lenient keys from strict ones: the three flags may be missing and the task
// count may be null, but a row holding just an id and a name is refused.
TEST_F(HousekeepingServiceTest, RoomBoardDefaultsAndStrictKeys) {
    backend.on("GET", "/api/housekeeping/rooms/",
               ScriptedReply::json(200, QJsonArray{QJsonObject{{"room_id", 12},
                                                               {"room_name", "101"},
                                                               {"room_type_name", "Twin"},
                                                               {"condition", 1},
                                                               {"board_status", 20.9},
                                                               {"open_task_count", QJsonValue()}}}));
    const QList<RoomBoardRow> rows = await(HousekeepingService::fetchRoomBoard());
    ASSERT_EQ(rows.size(), 1);
    // A fractional code is cut, not rounded: 20.9 gives 20, where rounding would give 21 and match
    // no status in the table.
    EXPECT_EQ(rows.first().boardStatus, 20);
    EXPECT_EQ(rows.first().openTaskCount, 0);
    // All three flags are absent from the reply, and a single true one would fail this line.
    EXPECT_FALSE(rows.first().inHouse || rows.first().arriving || rows.first().skipDailyService);

    // Scripting the same route again changes what the next fetch receives. This row lacks the type
    // name, condition, status and count, and the whole fetch throws instead of skipping the row.
    backend.on("GET", "/api/housekeeping/rooms/",
               ScriptedReply::json(200, QJsonArray{QJsonObject{{"room_id", 12}, {"room_name", "101"}}}));
    EXPECT_THROW(await(HousekeepingService::fetchRoomBoard()), JsonReadError);
}

// Query lists compare in order, so the test fixes the position of each parameter as well as its
// value.
TEST_F(HousekeepingServiceTest, TaskListQueryKeepsOnlyTrueFlagsInOrder) {
    backend.on("GET", "/api/housekeeping/", ScriptedReply::json(200, QJsonArray{taskJson(QJsonValue())}));
    const QList<HousekeepingTask> tasks = await(
        HousekeepingService::fetchHousekeepingTasks(QDate(2025, 3, 1), QDate(2025, 3, 8), false, false));
    ASSERT_EQ(tasks.size(), 1);
    // The reply held a null trigger, which is read as 1 and not as 0.
    EXPECT_EQ(tasks.first().trigger, 1);
    await(HousekeepingService::fetchHousekeepingTasks(QDate(2025, 3, 1), QDate(2025, 3, 8), true, true));
    const QList<RecordedRequest> sent = backend.requests("GET", "/api/housekeeping/");
    // A false flag is left out of the query entirely; it is not sent as "false".
    EXPECT_EQ(sent[0].query, (Query{{"start", "2025-03-01"}, {"end", "2025-03-08"}}));
    EXPECT_EQ(
        sent[1].query,
        (Query{{"start", "2025-03-01"}, {"end", "2025-03-08"}, {"open_only", "true"}, {"mine", "true"}}));

    // Notes are stricter than trigger: an empty string is accepted, null throws.
    QJsonObject nullNotes = taskJson();
    nullNotes.insert("notes", QJsonValue());
    backend.on("GET", "/api/housekeeping/", ScriptedReply::json(200, QJsonArray{nullNotes}));
    EXPECT_THROW(await(HousekeepingService::fetchHousekeepingTasks(QDate(2025, 3, 1), QDate(2025, 3, 8),
                                                                   false, false)),
                 JsonReadError);
}

// Object comparison ignores key order but not extra or missing keys, so each body must match
// exactly. Arrays keep their order.
TEST_F(HousekeepingServiceTest, WritesSendTheirExactBodies) {
    backend.on("PUT", "/api/housekeeping/9/", ScriptedReply::json(200, taskJson()));
    backend.on("POST", "/api/housekeeping/", ScriptedReply::json(201, taskJson()));
    backend.on("POST", "/api/housekeeping/bulk-assign/", ScriptedReply::json(200, QJsonObject{}));
    backend.on("POST", "/api/housekeeping/bulk-update-status/", ScriptedReply::json(200, QJsonObject{}));
    backend.on("POST", "/api/housekeeping/rooms/status/", ScriptedReply::json(200, QJsonObject{}));
    // The parsed id 9 decides the update path, /api/housekeeping/9/. The changed notes then prove
    // that the body comes from the edited task and not from the earlier reply.
    HousekeepingTask task = HousekeepingTask::fromJson(taskJson());
    task.notes = QStringLiteral("Extra towels");
    await(HousekeepingService::updateHousekeepingTask(task));
    // An update carries five keys. Id, status and trigger stay out of it; status has its own bulk
    // route below.
    EXPECT_EQ(backend.requests("PUT", "/api/housekeeping/9/").first().json().toObject(),
              (QJsonObject{{"task_type", 1},
                           {"notes", "Extra towels"},
                           {"room", 12},
                           {"hall", QJsonValue()},
                           {"assigned_staff", QJsonValue()}}));
    await(HousekeepingService::createHousekeepingTask(task));
    const QJsonObject created = backend.requests("POST", "/api/housekeeping/").first().json().toObject();
    // Creating sends 13 keys although taskJson has ten, so fields the reply never held are written
    // as well.
    EXPECT_EQ(created.size(), 13);
    EXPECT_EQ(created.value("notes").toString(), "Extra towels");

    // No staff member is sent as an explicit null, which the backend can tell apart from a missing
    // key.
    await(HousekeepingService::assignHousekeepingTasks({9, 10}, std::nullopt));
    EXPECT_EQ(backend.requests("POST", "/api/housekeeping/bulk-assign/").first().json().toObject(),
              (QJsonObject{{"assigned_staff", QJsonValue()}, {"task_ids", QJsonArray{9, 10}}}));
    await(HousekeepingService::updateHousekeepingTaskStatus({9}, 3));
    EXPECT_EQ(backend.requests("POST", "/api/housekeeping/bulk-update-status/").first().json().toObject(),
              (QJsonObject{{"status", 3}, {"task_ids", QJsonArray{9}}}));
    await(HousekeepingService::setRoomStatus({12, 14}, RoomStatusAction::declinedService));
    EXPECT_EQ(backend.requests("POST", "/api/housekeeping/rooms/status/").first().json().toObject(),
              (QJsonObject{{"room_ids", QJsonArray{12, 14}}, {"action", 4}}));
}

// The last three cases fall outside the table and share one grey fallback. Code 15 lies between 10
// and 20, which shows that the lookup is exact and does not pick the nearest entry.
TEST(RoomStatusTest, TableInkAndLabels) {
    struct Case {
        // Signed, so that a negative code can be tried too.
        qint64 code;
        const char* shortCode;
        QRgb color;
        const char* icon;
    };
    const Case cases[] = {
        {10, "VC", 0xFF1B7F4C, "check_circle_outline"}, {20, "VD", 0xFFD64500, "cleaning_services"},
        {40, "OD", 0xFFB26A00, "cleaning_services"},    {70, "OOO", 0xFF3A4A54, "block"},
        {0, "?", 0xFF607D8B, "help_outline"},           {15, "?", 0xFF607D8B, "help_outline"},
        {-10, "?", 0xFF607D8B, "help_outline"}};
    for (const Case& c : cases) {
        EXPECT_EQ(roomStatusCode(c.code), c.shortCode) << c.code;
        EXPECT_EQ(roomStatusColor(c.code).rgba(), c.color) << c.code;
        EXPECT_EQ(roomStatusIcon(c.code), c.icon) << c.code;
    }
    // The ink keeps the hue and scales the lightness by 0.72. For this green the largest channel
    // is 127 and the smallest 27, so lightness is 77/255, about 0.30, and the ink lands near 0.22.
    const QColor ink = roomStatusInk(QColor::fromRgba(0xFF1B7F4C));
    EXPECT_NEAR(ink.hslHueF(), QColor::fromRgba(0xFF1B7F4C).hslHueF(), 0.01);
    EXPECT_NEAR(ink.lightnessF(), QColor::fromRgba(0xFF1B7F4C).lightnessF() * 0.72, 0.01);
    // Black has no hue and zero lightness, the edge case for a calculation in HSL.
    EXPECT_GE(roomStatusInk(Qt::black).lightnessF(), 0.0);
    const QList<PyTupleIntStr> labels{{10, "vacant clean"}, {80, "Odd"}};
    EXPECT_EQ(roomStatusLabel(labels, 10), "vacant clean");
    // Code 20 has a short code in the table but no entry in this list, and the label is then
    // empty, without a fallback text.
    EXPECT_EQ(roomStatusLabel(labels, 20), "");
}

class RoomStatusBadgeTest : public SessionBackendTest {};

TEST_F(RoomStatusBadgeTest, CompactAndFullForms) {
    // The test property labels codes 1 to 3 only: code 1 is outside the table, code 10 has no label.
    const RoomStatusBadge compact(1, true);
    EXPECT_EQ(compact.text(), "?");
    // The compact form has room for the short code alone, so the label moves to the tooltip.
    EXPECT_EQ(compact.toolTip(), plainToolTip("Vacant"));
    const RoomStatusBadge full(1, false);
    // The full form shows the label in capitals: "Vacant" becomes "VACANT".
    EXPECT_EQ(full.text(), "VACANT");
    const RoomStatusBadge unlabelled(10, false);
    EXPECT_EQ(unlabelled.text(), "");
    // Only the full form depends on a label. The same code 10 that was blank above still has its
    // short code here.
    EXPECT_EQ(RoomStatusBadge(10, true).text(), "VC");
}

}  // namespace
