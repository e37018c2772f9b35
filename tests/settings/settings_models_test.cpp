/*
 * Checks the organisation's user record and its settings record. The user is read from JSON,
 * written back and then broken in single places. The settings are written from defaults, and also
 * built from a configuration file read from the test data folder, with some values overridden by
 * the caller. There the order of precedence matters: a given value wins, and otherwise the
 * configuration's value is used.
 */
#include "session/settings_models.h"
#include "reader_cases.h"
#include "session/user_config.h"

#include <QFile>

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
    // The written form must equal the input exactly, including the time text with its trailing Z,
    // so reading may not lose or reformat anything.
    EXPECT_EQ(user.toJson(), json);

    // The paths reach down into the login history: one entry without `ag`, or with a number as
    // `ip`, makes the whole user unreadable.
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
    // The count guards against a key being dropped or added unnoticed; a new setting has to raise
    // this number.
    EXPECT_EQ(json.size(), 40);
    // An unset rating is still written, as null. A left-out key would read as Undefined and fail
    // this comparison.
    EXPECT_EQ(json.value("star_rating"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(json.value("logo"), QJsonValue(""));
    EXPECT_EQ(json.value("room_checkin"), QJsonValue("14:00"));
    EXPECT_EQ(json.value("booking_engine_max_length_of_stay"), QJsonValue(30));
    EXPECT_EQ(json.value("require_staff_signin"), QJsonValue(true));
    EXPECT_EQ(json.value("staff_session_idle_minutes"), QJsonValue(15));
    EXPECT_EQ(json.value("facilities"), parse(R"(["wifi", "parking"])"));
    // The same object is written again after the change, so the JSON has to be built from the
    // current fields on each call.
    settings.starRating = 4;
    EXPECT_EQ(settings.toJson().value("star_rating"), QJsonValue(4));
}

// The hook edits the parsed JSON before the configuration is read from it, which lets a test drop
// keys without a second data file. As a plain function pointer it takes only lambdas that capture
// nothing.
UserConfig readConfig(void (*change)(QJsonObject&) = nullptr) {
    QFile file(QStringLiteral(DOVREL_TEST_DATA_DIR "/user_config.json"));
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one. After a failed open the code therefore carries on with an empty object.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    if (change) {
        change(json);
    }
    return UserConfig::fromJson(json);
}

TEST(SettingsModelsTest, FromUserConfigTakesTheConfigurationUnlessGiven) {
    const UserConfig config = readConfig();
    // Only the staff sign-in flag is given. The idle time of 20 and the pin time of 90 checked
    // below come from the configuration file, so they must match its contents.
    const QJsonObject json =
        OrgConfigurableSettings::fromUserConfig(config, {.requireStaffSignin = true}).toJson();
    EXPECT_EQ(json.value("require_staff_signin"), QJsonValue(true));
    EXPECT_EQ(json.value("staff_session_idle_minutes"), QJsonValue(20));
    EXPECT_EQ(json.value("staff_pin_freshness_seconds"), QJsonValue(90));
    EXPECT_EQ(json.value("require_open_shift"), QJsonValue(false));
    EXPECT_EQ(json.value("name_restaurant"), QJsonValue("Lakeside Kitchen"));
    EXPECT_EQ(json.value("room_checkin"), QJsonValue("14:00"));
    EXPECT_EQ(json.value("booking_engine_advance"), QJsonValue(30));
    EXPECT_EQ(json.value("default_meal_plan"), QJsonValue(2));
    EXPECT_EQ(json.value("star_rating"), QJsonValue(3));
    EXPECT_EQ(json.value("facilities"), parse(R"(["wifi", "parking", "breakfast"])"));

    // Now the three other values are given and the sign-in flag is not, so it falls back to the
    // configuration's false. Designated initialisers must follow the order in which the fields are
    // declared.
    const QJsonObject changed =
        OrgConfigurableSettings::fromUserConfig(
            config, {.requireOpenShift = true, .staffPinFreshnessSeconds = 30, .staffSessionIdleMinutes = 5})
            .toJson();
    EXPECT_EQ(changed.value("require_open_shift"), QJsonValue(true));
    EXPECT_EQ(changed.value("staff_pin_freshness_seconds"), QJsonValue(30));
    EXPECT_EQ(changed.value("staff_session_idle_minutes"), QJsonValue(5));
    EXPECT_EQ(changed.value("require_staff_signin"), QJsonValue(false));

    OrgConfigurableSettings settings = OrgConfigurableSettings::fromUserConfig(config);
    // Appending to the settings must leave the configuration's two photos alone, so the settings
    // need a list of their own in effect.
    settings.photos.append("https://cdn.example/lakeside/pool.jpg");
    EXPECT_EQ(config.photos.size(), 2);
}

TEST(SettingsModelsTest, FromUserConfigWithoutRatingOrLogo) {
    // Both keys are optional in the configuration: with them removed it must still be readable,
    // and the settings then write the same values as a default-built record.
    const UserConfig config = readConfig([](QJsonObject& json) {
        json.remove("star_rating");
        json.remove("logo");
    });
    const QJsonObject json = OrgConfigurableSettings::fromUserConfig(config).toJson();
    EXPECT_EQ(json.value("star_rating"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(json.value("logo"), QJsonValue(""));
}

}  // namespace
