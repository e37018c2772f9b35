/*
 * Checks how a user's configuration is read from JSON, starting from one full fixture and changing
 * a few keys per case. with() and without() take the object by value, so a case never alters the
 * object it was handed. Reading either returns a config or throws JsonReadError, whose text
 * readError() passes on to the table of refused values. Further tests cover defaults, the currency
 * fallback, number truncation, list shapes and the role that follows from staff sign-in, and the
 * last one checks how documentation URLs are joined.
 */
#include "session/user_config.h"
#include "build_settings.h"
#include "core/clock.h"
#include "core/json_read.h"
#include "shared/json_text.h"
#include "test_helpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject fixture() {
    QFile file(QStringLiteral(DOVREL_TEST_DATA_DIR "/user_config.json"));
    // ASSERT_TRUE would need a void function, so a file that cannot be opened is only recorded as
    // a failure here. The function then goes on and returns an empty object.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject with(QJsonObject json, const QString& key, const QJsonValue& value) {
    // insert() replaces a value already stored under the key, so the fixture's own value never
    // survives.
    json.insert(key, value);
    return json;
}

QJsonObject without(QJsonObject json, const QString& key) {
    json.remove(key);
    return json;
}

// An empty result means the JSON was accepted. In the table of refused values that makes
// contains(key) false, so a value wrongly let through fails the test. Other exception types are
// not caught here and reach GoogleTest.
QString readError(const QJsonObject& json) {
    try {
        UserConfig::fromJson(json);
    } catch (const JsonReadError& error) {
        return error.message();
    }
    return {};
}

TEST(UserConfigReadTest, ReadsTheFullAnswer) {
    // The manual clock has to be in place before the read, because loadedAt is taken from it and
    // then compared exactly with now().
    ScopedManualClock clock;
    const UserConfig config = UserConfig::fromJson(fixture());
    EXPECT_EQ(config.loadedAt, clock->now());
    EXPECT_EQ(config.email, "frontdesk@lakeside-inn.example");
    EXPECT_EQ(config.role, 100);
    EXPECT_EQ(config.orgNameHotel, "Lakeside Inn");
    EXPECT_EQ(config.orgCurrency, "EUR");
    EXPECT_EQ(config.roomCheckinTime, "14:00");
    EXPECT_EQ(config.housekeepingStayoverEveryNNights, 2);
    EXPECT_DOUBLE_EQ(config.roomPriceMultiplierSaturday, 1.25);
    EXPECT_DOUBLE_EQ(config.roomPriceMultiplierSunday, 0.95);
    EXPECT_EQ(config.defaultMealPlan, 2);
    EXPECT_EQ(config.starRating, 3);
    EXPECT_EQ(config.facilities, (QStringList{"wifi", "parking", "breakfast"}));
    ASSERT_EQ(config.paymentModes.size(), 4);
    EXPECT_EQ(config.paymentModes.at(2).code, 3);
    EXPECT_EQ(config.paymentModes.at(2).label, "Bank transfer");
    ASSERT_EQ(config.otas.size(), 3);
    EXPECT_EQ(config.otas.at(0).key, "BDC");
    EXPECT_EQ(config.otas.at(0).label, "Booking.com");
    ASSERT_EQ(config.amenities.size(), 4);
    EXPECT_EQ(config.amenities.at(3).label, "Swimming pool");
    ASSERT_EQ(config.superAdmin.size(), 2);
    EXPECT_EQ(config.superAdmin.at(1).id, 12);
    EXPECT_EQ(config.superAdmin.at(1).nameHotel, "Hillside Lodge");
    EXPECT_EQ(config.staffSessionIdleMinutes, 20);
    // An absent staff role is nullopt and not 0, so it stays distinct from a role that was really
    // sent.
    EXPECT_FALSE(config.staffRole.has_value());
    EXPECT_FALSE(config.staffName.has_value());
}

TEST(UserConfigReadTest, RefusesMissingNullAndMistypedValues) {
    struct Case {
        const char* key;
        QJsonValue value;  // undefined: the key is removed
    };
    const QList<Case> cases{
        {"email", QJsonValue::Undefined},
        {"email", QJsonValue::Null},
        {"role", QJsonValue::Undefined},
        {"role", QStringLiteral("100")},
        {"role", 99.5},
        {"org_is_restricted", 0},
        {"org_country", QJsonValue::Null},
        {"org_currency", 978},
        {"booking_engine_advance", 30.5},
        {"room_price_multiplier_friday", 1.2},
        {"room_price_multiplier_friday", QStringLiteral("high")},
        {"room_price_multiplier_friday", QStringLiteral("nan")},
        {"room_price_multiplier_friday", QStringLiteral("inf")},
        {"staff_session_idle_minutes", QStringLiteral("15")},
        {"booking_engine_collect_deposit", QStringLiteral("yes")},
        {"staff_role", 40.5},
        {"payment_modes", QStringLiteral("cash")},
        {"payment_modes", QJsonArray{QJsonArray{QStringLiteral("1"), QStringLiteral("Cash")}}},
        {"payment_modes", QJsonArray{QJsonArray{1}}},
        {"payment_modes", QJsonArray{1, 2}},
        {"otas", QJsonArray{QJsonArray{1, QStringLiteral("Booking.com")}}},
        {"super_admin", QJsonValue::Undefined},
        {"super_admin", QJsonObject{{"id", 7}}},
        {"super_admin", QJsonArray{QJsonObject{{"id", 7}}}},
        {"messages", QJsonValue::Undefined},
        {"messages", QJsonArray{QJsonObject{{"message", "Hi"}, {"level", 20}}}},
        {"version", QJsonValue::Undefined},
        {"default_price_mode", QJsonValue::Null},
        {"kot_status", QJsonObject{}},
        {"staff_id", QStringLiteral("3")},
        {"default_meal_plan", QStringLiteral("2")},
    };
    for (const Case& c : cases) {
        const QString key = QLatin1String(c.key);
        const QJsonObject json =
            c.value.isUndefined() ? without(fixture(), key) : with(fixture(), key, c.value);
        const QString message = readError(json);
        // The message has to name the top-level key even when the fault sits deeper, for example a
        // payment mode whose code is the text "1" inside a nested array.
        EXPECT_TRUE(message.contains(key))
            << c.key << " = " << qPrintable(jsonValueText(c.value)) << " gave: " << qPrintable(message);
    }
}

TEST(UserConfigReadTest, OptionalKeysTakeTheirDefaultsWhenMissingOrNull) {
    // For these keys a missing value and null mean the same. org_currency is not in the list
    // because its default depends on the country. Listed keys without a check of their own below,
    // such as photos or logo, are still tested in that reading them must not throw.
    const QStringList optionalKeys{"room_rate_round_off",
                                   "booking_engine_collect_deposit",
                                   "default_meal_plan",
                                   "property_description",
                                   "hotel_policy",
                                   "cancellation_policy",
                                   "star_rating",
                                   "facilities",
                                   "photos",
                                   "logo",
                                   "amenities",
                                   "payment_modes",
                                   "countries",
                                   "channel_manager_enabled",
                                   "audit_log_enabled",
                                   "hide_branding",
                                   "require_staff_signin",
                                   "staff_session_idle_minutes",
                                   "staff_pin_freshness_seconds",
                                   "require_open_shift",
                                   "staff_signed_in",
                                   "staff_name",
                                   "staff_role",
                                   "open_shift_label",
                                   "room_board_actions",
                                   "staff_id"};
    // The first pass removes the keys and the second sets them to null; both must end in the same
    // values.
    for (const bool asNull : {false, true}) {
        QJsonObject json = fixture();
        for (const QString& key : optionalKeys) {
            if (asNull) {
                json.insert(key, QJsonValue::Null);
            } else {
                json.remove(key);
            }
        }
        const UserConfig config = UserConfig::fromJson(json);
        EXPECT_FALSE(config.roomRateRoundOff);
        // Not each default is a zero value: the deposit flag is true, the idle time 15 and the PIN
        // freshness 120, so a reader that merely left fields zeroed would fail here.
        EXPECT_TRUE(config.bookingEngineCollectDeposit);
        EXPECT_EQ(config.defaultMealPlan, 0);
        EXPECT_EQ(config.propertyDescription, "");
        EXPECT_FALSE(config.starRating.has_value());
        EXPECT_TRUE(config.facilities.isEmpty());
        EXPECT_TRUE(config.amenities.isEmpty());
        EXPECT_TRUE(config.paymentModes.isEmpty());
        EXPECT_TRUE(config.countries.isEmpty());
        EXPECT_FALSE(config.requireStaffSignin);
        EXPECT_EQ(config.staffSessionIdleMinutes, 15);
        EXPECT_EQ(config.staffPinFreshnessSeconds, 120);
        EXPECT_FALSE(config.staffName.has_value());
        EXPECT_FALSE(config.staffRole.has_value());
        EXPECT_EQ(config.openShiftLabel, "");
    }
}

TEST(UserConfigReadTest, CurrencyFallsBackOnTheCountryTable) {
    struct Case {
        QJsonValue currency;  // undefined: the key is removed
        const char* country;
        const char* expected;
    };
    // A missing or null currency is looked up by country, and the lower-case "de" is matched as
    // well. A currency that was sent wins over the table: AL alone gives EUR, but AL with "ALL"
    // gives ALL. Empty text counts as sent, so DE with "" stays empty and does not become EUR.
    for (const Case& c : {Case{QJsonValue::Undefined, "de", "EUR"}, Case{QJsonValue::Null, "JP", "JPY"},
                          Case{QJsonValue::Undefined, "TH", "USD"}, Case{QJsonValue::Undefined, "AL", "EUR"},
                          Case{QStringLiteral("ALL"), "AL", "ALL"}, Case{QStringLiteral(""), "DE", ""}}) {
        QJsonObject json = with(fixture(), "org_country", QLatin1String(c.country));
        json =
            c.currency.isUndefined() ? without(json, "org_currency") : with(json, "org_currency", c.currency);
        EXPECT_EQ(UserConfig::fromJson(json).orgCurrency, QLatin1String(c.expected)) << c.country;
    }
}

TEST(UserConfigReadTest, NumbersThatMayBeRealsAreTruncated) {
    // The fraction is cut off, not rounded: 4.9 gives 4 and 2.7 gives 2. The role field is
    // stricter and refuses 99.5.
    const UserConfig rated =
        UserConfig::fromJson(with(with(fixture(), "star_rating", 4.9), "default_meal_plan", 2.7));
    EXPECT_EQ(rated.starRating, 4);
    EXPECT_EQ(rated.defaultMealPlan, 2);
    EXPECT_FALSE(
        UserConfig::fromJson(with(fixture(), "star_rating", QJsonValue::Null)).starRating.has_value());
}

TEST(UserConfigReadTest, AmenitiesAndTextListsAcceptEveryShape) {
    // Each element gives one entry, in order. A pair supplies key and label, an object takes its
    // key from id or value and its label from name or title, and a lone text serves as both. Null,
    // an empty array and an empty object become entries with empty key and label and are not
    // dropped, so eight elements give eight entries.
    const QJsonArray amenities{QJsonArray{"wifi", "Free Wi-Fi"},
                               QJsonObject{{"id", 7}, {"name", "Sauna"}},
                               "gym",
                               QJsonValue::Null,
                               QJsonArray{},
                               QJsonArray{"spa"},
                               QJsonObject{{"value", "pool"}, {"title", "Pool"}},
                               QJsonObject{}};
    const QJsonArray facilities{
        "wifi", QJsonArray{"parking", "Parking"}, QJsonObject{{"value", "pool"}}, QJsonValue::Null,
        12,     QJsonObject{{"name", "x"}}};
    QJsonObject json = with(fixture(), "amenities", amenities);
    json = with(json, "facilities", facilities);
    const UserConfig config = UserConfig::fromJson(json);

    const QList<QPair<QString, QString>> expectedAmenities{
        {"wifi", "Free Wi-Fi"}, {"7", "Sauna"},   {"gym", "gym"}, {"", ""}, {"", ""},
        {"spa", "spa"},         {"pool", "Pool"}, {"", ""}};
    // The sizes must agree before the loop runs, because at(i) needs an index inside the list.
    ASSERT_EQ(config.amenities.size(), expectedAmenities.size());
    for (qsizetype i = 0; i < expectedAmenities.size(); ++i) {
        EXPECT_EQ(config.amenities.at(i).key, expectedAmenities.at(i).first) << i;
        EXPECT_EQ(config.amenities.at(i).label, expectedAmenities.at(i).second) << i;
    }
    // Six elements give five texts. Null is dropped here, unlike in the amenities, while the
    // object with only a name has no usable value and leaves an empty text; the number 12 becomes
    // "12".
    EXPECT_EQ(config.facilities, (QStringList{"wifi", "parking", "pool", "12", ""}));
}

TEST(UserConfigReadTest, PairLabelsTakeTheTextFormOfAnyValue) {
    // Only the label is lenient: 15 becomes "15", null becomes the word "null", and a third
    // element is ignored. The code must still be a number, and a pair without a label is refused.
    const QJsonArray modes{QJsonArray{1, "Cash"}, QJsonArray{2, 15},
                           QJsonArray{3, QJsonValue::Null, "extra"}};
    const UserConfig config = UserConfig::fromJson(with(fixture(), "payment_modes", modes));
    ASSERT_EQ(config.paymentModes.size(), 3);
    EXPECT_EQ(config.paymentModes.at(1).label, "15");
    EXPECT_EQ(config.paymentModes.at(2).code, 3);
    EXPECT_EQ(config.paymentModes.at(2).label, "null");
}

TEST(UserConfigReadTest, EffectiveRoleFollowsStaffSignIn) {
    struct Case {
        int role;
        bool requireStaffSignin;
        std::optional<int> staffRole;
        int effective;
        int unclamped;
    };
    // A staff role, when present, decides by itself, whether sign-in is required or not and even
    // above the account's role: 20 with staff role 80 gives 80. Without one, required sign-in caps
    // the account's role at 50, so 100 becomes 50 while 40 stays 40. The unclamped figure skips
    // that cap and keeps 100.
    for (const Case& c : {Case{100, false, std::nullopt, 100, 100}, Case{100, true, std::nullopt, 50, 100},
                          Case{40, true, std::nullopt, 40, 40}, Case{50, true, std::nullopt, 50, 50},
                          Case{100, true, 40, 40, 40}, Case{20, false, 80, 80, 80}}) {
        QJsonObject json = with(fixture(), "role", c.role);
        json = with(json, "require_staff_signin", c.requireStaffSignin);
        // Null is written on purpose when there is no staff role, so that a value in the fixture
        // cannot leak into the case. Both branches are QJsonValue because the conditional needs
        // one common type.
        json =
            with(json, "staff_role", c.staffRole ? QJsonValue(*c.staffRole) : QJsonValue(QJsonValue::Null));
        const UserConfig config = UserConfig::fromJson(json);
        EXPECT_EQ(config.effectiveRole(), c.effective) << c.role << " " << c.requireStaffSignin;
        EXPECT_EQ(config.unclampedEffectiveRole(), c.unclamped) << c.role << " " << c.requireStaffSignin;
    }
}

TEST(DocsPageTest, UrlsHangBelowTheDocumentationBase) {
    QString base = QString::fromUtf8(dovrel::build::docsBaseUrl);
    // Slashes at the end of the configured base are stripped, since the home page is the bare base
    // and the other pages add their own slash: base + "/" + "guides/guests/".
    while (base.endsWith('/')) {
        base.chop(1);
    }
    EXPECT_EQ(docsPageUrl(DocsPage::home), base);
    EXPECT_EQ(docsPageUrl(DocsPage::guests), base + "/guides/guests/");
    EXPECT_EQ(docsPageUrl(DocsPage::auditLog), base + "/guides/staff/audit-log/");
    // This count has to change together with the list that allDocsPages() returns.
    EXPECT_EQ(allDocsPages().size(), 19);
    for (DocsPage page : allDocsPages()) {
        EXPECT_TRUE(page == DocsPage::home || docsPagePath(page).startsWith("guides/"))
            << static_cast<int>(page);
    }
}

}  // namespace
