#include "features/settings/models.h"
#include "reader_cases.h"

namespace {

using json_edit::parse;
using json_edit::remove;

const char* const orgUserText = R"({"settings": {"id": 5, "role": 80, "login_history": [
    {"dt": "2026-03-01T09:15:00Z", "ip": "203.0.113.4", "ag": "Dovrel/1.0"}]},
  "id": 42, "email": "frontdesk@example.com"})";

TEST(SettingsModelsTest, OrgUserReadsAndWritesBack) {
    const QJsonObject json = parse(orgUserText).toObject();
    const OrgUser user = OrgUser::fromJson(json);
    EXPECT_EQ(user.id, 42);
    EXPECT_EQ(user.settings.role, 80);
    ASSERT_EQ(user.settings.loginHistory.size(), 1);
    EXPECT_EQ(user.settings.loginHistory.first().ip, "203.0.113.4");
    EXPECT_EQ(user.toJson(), json);

    json_edit::expectRefused(json, OrgUser::fromJson,
                             {
                                 {"settings", remove},
                                 {"email", 42},
                                 {"id", "42"},
                                 {"settings.role", QJsonValue::Null},
                                 {"settings.login_history", remove},
                                 {"settings.login_history[0].ag", remove},
                                 {"settings.login_history[0].ip", 1},
                             });
}

TEST(SettingsModelsTest, SettingsWriteAllFortyKeysWithNullStarRating) {
    OrgConfigurableSettings settings;
    settings.roomCheckin = "14:00";
    settings.requireStaffSignin = true;
    settings.staffSessionIdleMinutes = 15;
    settings.facilities = {"wifi", "parking"};
    settings.beMaxLengthOfStay = 30;
    const QJsonObject json = settings.toJson();
    EXPECT_EQ(json.size(), 40);
    EXPECT_EQ(json.value("star_rating"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(json.value("logo"), QJsonValue(""));
    EXPECT_EQ(json.value("room_checkin"), QJsonValue("14:00"));
    EXPECT_EQ(json.value("booking_engine_max_length_of_stay"), QJsonValue(30));
    EXPECT_EQ(json.value("require_staff_signin"), QJsonValue(true));
    EXPECT_EQ(json.value("staff_session_idle_minutes"), QJsonValue(15));
    EXPECT_EQ(json.value("facilities"), parse(R"(["wifi", "parking"])"));
    settings.starRating = 4;
    EXPECT_EQ(settings.toJson().value("star_rating"), QJsonValue(4));
}

}  // namespace
