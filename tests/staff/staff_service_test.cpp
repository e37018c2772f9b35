/*
 * Runs the StaffService calls against a scripted backend, then compares the full list of recorded
 * requests, in order, with a table of method, path and body. Separate tests cover refusals, the
 * strictness of the JSON reader and the sorting of sample PINs by shape and guessability. The
 * order of the service calls and the order of the table must stay in step, because rows are
 * matched by index. One admin record serves both as a scripted reply and as the valid base that
 * the reader test copies and then breaks.
 */
#include "core/json_read.h"
#include "features/staff/pin_rules.h"

#include <QTimeZone>
#include "features/staff/staff_services.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Shared by two tests: the request test expects the name Ana back from the list, and the reader
// test expects the null pin_set_at to read as no date. Change a value here only together with
// those checks.
const QJsonObject adminJson{{"id", 7},
                            {"name", "Ana"},
                            {"role", 60},
                            {"is_active", true},
                            {"pin_set_at", QJsonValue::Null},
                            {"pin_must_change", true},
                            {"has_pin", true}};

using StaffServiceTest = BackendTest;

TEST_F(StaffServiceTest, SendsTheStaffApiRequests) {
    // The id goes out as 3.9 and is expected back as 3, so a fractional number loses its fraction
    // and is neither rounded nor refused.
    backend.on(
        "GET", "/api/staff/",
        ScriptedReply::json(
            200, QJsonArray{QJsonObject{{"id", 3.9}, {"name", "Bo"}, {"role", 50}, {"is_active", false}}}));
    backend.on(
        "POST", "/api/staff/sign-in/",
        ScriptedReply::json(
            200, QJsonObject{{"staff_id", 3}, {"name", "Bo"}, {"role", 50}, {"pin_must_change", false}}));
    backend.on("GET", "/api/staff/manage/", ScriptedReply::json(200, QJsonArray{adminJson}));
    // Answers the writes whose paths carry an id, and the calls that return no content. GET is
    // left out of the manage branch so that the list call gets the array registered above and not
    // a single record; nullopt means the handler has no answer of its own.
    backend.setHandler([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.path.startsWith("/api/staff/manage/") && request.method != "GET") {
            return request.method == "DELETE" ? ScriptedReply::empty(204)
                                              : ScriptedReply::json(200, adminJson);
        }
        if (request.path == "/api/staff/sign-out/" || request.path == "/api/staff/verify-pin/" ||
            request.path == "/api/staff/pin/") {
            return ScriptedReply::empty(204);
        }
        return std::nullopt;
    });

    const auto roster = await(StaffService::roster());
    ASSERT_EQ(roster.size(), 1);
    EXPECT_EQ(roster.first().id, 3);
    EXPECT_FALSE(roster.first().isActive);
    EXPECT_EQ(await(StaffService::signIn(3, "482916")).staffId, 3);
    await(StaffService::signOut());
    await(StaffService::verifyPin("482916"));
    await(StaffService::changePin("531864"));
    // The current PIN is optional. The call before this one omits it, and its expected body has no
    // current_pin key at all, not a null one.
    await(StaffService::changePin("531864", QStringLiteral("482916")));
    EXPECT_EQ(await(StaffService::list()).first().name, "Ana");
    await(StaffService::create(StaffIn{"Cy", 40, "905172"}));
    // An absent name must stay out of the body, so the expected PUT holds only the role.
    await(StaffService::update(7, std::nullopt, 60));
    await(StaffService::update(7, QStringLiteral("Ana B"), 80));
    await(StaffService::deactivate(7));
    await(StaffService::resetPin(7, "771903"));

    struct Expected {
        const char* method;
        const char* path;
        QJsonValue body;
    };
    const std::vector<Expected> expected{
        {"GET", "/api/staff/", QJsonValue::Null},
        {"POST", "/api/staff/sign-in/", QJsonObject{{"staff_id", 3}, {"pin", "482916"}}},
        {"POST", "/api/staff/sign-out/", QJsonValue::Null},
        {"POST", "/api/staff/verify-pin/", QJsonObject{{"pin", "482916"}}},
        {"POST", "/api/staff/pin/", QJsonObject{{"new_pin", "531864"}}},
        {"POST", "/api/staff/pin/", QJsonObject{{"new_pin", "531864"}, {"current_pin", "482916"}}},
        {"GET", "/api/staff/manage/", QJsonValue::Null},
        {"POST", "/api/staff/manage/",
         QJsonObject{{"name", "Cy"}, {"role", 40}, {"temporary_pin", "905172"}}},
        {"PUT", "/api/staff/manage/7/", QJsonObject{{"role", 60}}},
        {"PUT", "/api/staff/manage/7/", QJsonObject{{"name", "Ana B"}, {"role", 80}}},
        {"DELETE", "/api/staff/manage/7/", QJsonValue::Null},
        {"POST", "/api/staff/manage/7/reset-pin/", QJsonObject{{"pin", "771903"}}},
    };
    // Stops the test on a length mismatch, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(backend.requests().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RecordedRequest sent = backend.requests().at(static_cast<qsizetype>(i));
        EXPECT_EQ(sent.method, expected[i].method) << i;
        EXPECT_EQ(sent.path, expected[i].path) << i;
        EXPECT_EQ(sent.json(), expected[i].body) << i << " " << sent.body.toStdString();
    }
}

TEST_F(StaffServiceTest, EmptyRosterAndRefusals) {
    backend.on("GET", "/api/staff/", ScriptedReply::json(200, QJsonArray{}));
    EXPECT_TRUE(await(StaffService::roster()).isEmpty());
    backend.on("POST", "/api/staff/verify-pin/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Wrong PIN."}}));
    // A 400 reply has to reach the caller as an HTTP error that keeps its status code.
    EXPECT_EQ(awaitHttpError(StaffService::verifyPin("000001")).statusCode(), 400);
}

TEST(StaffModelsTest, ReadersAreStrict) {
    const StaffAdmin admin = StaffAdmin::fromJson(adminJson);
    EXPECT_FALSE(admin.pinSetAt.has_value());
    EXPECT_TRUE(admin.toJson().value("pin_set_at").isNull());
    QJsonObject withDate = adminJson;
    withDate["pin_set_at"] = "2025-04-02T08:30:00Z";
    EXPECT_EQ(StaffAdmin::fromJson(withDate).pinSetAt->toUTC(),
              QDateTime(QDate(2025, 4, 2), QTime(8, 30), Qt::UTC));

    // Each round breaks a fresh copy, so a throw can only come from the one key that was removed.
    for (const char* key : {"name", "is_active", "pin_must_change", "has_pin", "id", "role"}) {
        QJsonObject broken = adminJson;
        broken.remove(key);
        EXPECT_THROW(StaffAdmin::fromJson(broken), JsonReadError) << key;
    }
    // The reader does not convert types: the string "60" throws, while the number 60.7 below is
    // accepted and cut to 60, where rounding would give 61.
    QJsonObject wrongType = adminJson;
    wrongType["role"] = "60";
    EXPECT_THROW(StaffAdmin::fromJson(wrongType), JsonReadError);
    QJsonObject fraction = adminJson;
    fraction["role"] = 60.7;
    EXPECT_EQ(StaffAdmin::fromJson(fraction).role, 60);
}

TEST(PinRulesTest, ShapeAndGuessability) {
    struct Case {
        const char* pin;
        bool wrongShape;
        bool guessable;
    };
    // "-48291" and "48 916" are six characters long, so a length check alone would let them
    // through. Rows with a wrong shape expect guessable to be false, which keeps the two answers
    // apart. The guessable rows cover one repeated digit, runs up and down, repeated blocks such
    // as 123123, the mirrored 123321 and the pairs in 112233.
    const std::vector<Case> cases{
        {"482916", false, false}, {"48291", true, false},  {"4829163", true, false}, {"48a916", true, false},
        {"48 916", true, false},  {"-48291", true, false}, {"", true, false},        {"777777", false, true},
        {"123456", false, true},  {"654321", false, true}, {"121212", false, true},  {"123123", false, true},
        {"123321", false, true},  {"112233", false, true}, {"012345", false, true},  {"234567", false, true},
        {"987654", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pinIsWrongShape(QString::fromUtf8(c.pin)), c.wrongShape) << c.pin;
        EXPECT_EQ(pinIsGuessable(QString::fromUtf8(c.pin)), c.guessable) << c.pin;
    }
}

}  // namespace
