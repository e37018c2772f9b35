/*
 * Checks the pricing rules that need no backend: rate plan previews, calendar price texts and
 * pending edits, restriction records and their card texts, and the readers for channel manager
 * answers. Most tests run a table of inputs through plain functions and compare exact texts or
 * JSON. The calendar tests follow an edit from its key through the pending edits to the changes
 * that are sent. Locale and currency are shared settings, so whatever a test changes is put back
 * before the next one runs.
 */
#include "app_localizations.h"
#include "core/currency.h"
#include "features/channel_manager/channex_models.h"
#include "features/pricing/price_calendar_rules.h"
#include "features/pricing/rate_plan_rules.h"
#include "features/rooms_setup/restriction_models.h"
#include "features/rooms_setup/ui/restriction_form.h"
#include "features/rooms_setup/ui/restrictions_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The expected texts are English, so the locale is fixed for each test and released afterwards so
// that the choice does not outlive it.
class PricingRulesTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::setCurrentLocale(QStringLiteral("en")); }
    void TearDown() override { AppLocalizations::setCurrentLocale(QString()); }
};

TEST_F(PricingRulesTest, RatePlanPreviewTexts) {
    struct Case {
        const char* multiplier;
        const char* amount;
        const char* text;
    };
    // The base rate in the texts is 100, so a multiplier of 1.2 gives 120.00. The row with both
    // 1.5 and -10 must give 90.00, because the fixed amount wins and the multiplier is ignored,
    // not combined with it. The fee keeps at least one decimal: 20 reads as 20.0, and 12.25 stays
    // as it is.
    const Case cases[] = {
        {"1.2", "",
         "If your base room rate is 100 per night, this rate plan will multiply it by 1.20, changing the "
         "nightly "
         "rate to 120.00."},
        {"", "20",
         "If your base room rate is 100 per night, this rate plan will add a flat fee of 20.0, changing the "
         "nightly rate to 120.00."},
        {"1.5", "-10",
         "If your base room rate is 100 per night, this rate plan will add a flat fee of -10.0, changing the "
         "nightly rate to 90.00."},
        {"", "12.25",
         "If your base room rate is 100 per night, this rate plan will add a flat fee of 12.25, changing the "
         "nightly rate to 112.25."},
        {"  ", "",
         "Add a Price Multiplier or Fixed amount. If you have added both, Fixed amount gets priority."},
        {"abc", "",
         "Add a Price Multiplier or Fixed amount. If you have added both, Fixed amount gets priority."},
    };
    for (const Case& c : cases) {
        // The texts pass through the same readers as typed input. Blank and unreadable values both
        // count as not given, which is why "abc" leads to the hint and not to an error.
        const rate_plan_rules::Preview preview = rate_plan_rules::ratePlanPreview(
            rate_plan_rules::readMultiplier(QString::fromUtf8(c.multiplier)),
            rate_plan_rules::readAmount(QString::fromUtf8(c.amount)), AppLocalizations::current());
        EXPECT_EQ(preview.plainText(), QString::fromUtf8(c.text)) << c.multiplier << " / " << c.amount;
    }
}

TEST_F(PricingRulesTest, RatePlanFieldsAndRuleLine) {
    EXPECT_TRUE(rate_plan_rules::isBlankOrNumber(QStringLiteral("")));
    EXPECT_TRUE(rate_plan_rules::isBlankOrNumber(QStringLiteral("   ")));
    EXPECT_TRUE(rate_plan_rules::isBlankOrNumber(QStringLiteral("2")));
    EXPECT_FALSE(rate_plan_rules::isBlankOrNumber(QStringLiteral("abc")));
    // A comma is not taken as a decimal separator, so this is refused and not read as 1.5 or 15.
    EXPECT_FALSE(rate_plan_rules::isBlankOrNumber(QStringLiteral("1,5")));

    RatePlan plan;
    // A plan with neither value has no rule line at all, as opposed to an empty one.
    EXPECT_FALSE(rate_plan_rules::ruleLine(plan, AppLocalizations::current()).has_value());
    plan.priceMultiplier = 1.2;
    EXPECT_EQ(rate_plan_rules::ruleLine(plan, AppLocalizations::current()), "Price Multiplier: 1.20");
    // The multiplier is still set here, so this also shows the amount taking priority, as it does
    // in the preview.
    plan.absoluteAmount = -10_money;
    EXPECT_EQ(rate_plan_rules::ruleLine(plan, AppLocalizations::current()), "Absolute Amount: -10.00");
}

TEST_F(PricingRulesTest, CalendarPriceFormatAndEditText) {
    struct Case {
        Money price;
        const char* shown;
        const char* edit;
    };
    // At most two decimals, rounded half away from zero: a three-decimal price shows as its nearest cent.
    const Case cases[] = {
        {1234.50_money, "1,234.5", "1234.5"},
        {120_money, "120", "120"},
        {0.99_money, "0.99", "0.99"},
        {1234567.89_money, "1,234,567.89", "1234567.89"},
        {0_money, "0", "0"},
        {1000.10_money, "1,000.1", "1000.1"},
        {45.125_money, "45.13", "45.13"},
        {-0.004_money, "0", "0"},
    };
    // The shown text groups thousands while the edit text does not: 1234.50 gives "1,234.5" and
    // "1234.5". Trailing zeros go in both, and -0.004 rounds to "0" without a minus sign.
    for (const Case& c : cases) {
        EXPECT_EQ(price_calendar::priceText(c.price), c.shown);
        EXPECT_EQ(price_calendar::editText(c.price), c.edit);
    }
    // A key is room type, rate plan and night. Without a rate plan the middle part stays empty, so
    // the base price and a plan's price for the same night never share an edit.
    EXPECT_EQ(price_calendar::editKey(7, std::nullopt, QDate(2026, 3, 3)), "7||2026-03-03");
    EXPECT_EQ(price_calendar::editKey(7, 12, QDate(2026, 3, 3)), "7|12|2026-03-03");
    EXPECT_EQ(price_calendar::readPrice(" 95 "), 95_money);
    EXPECT_FALSE(price_calendar::readPrice("-1").has_value());
    EXPECT_FALSE(price_calendar::readPrice("abc").has_value());
    // An override goes out with two decimals: a third is refused rather than rounded away. A property whose
    // currency has three shows, edits and sends them.
    EXPECT_FALSE(price_calendar::readPrice("45.125").has_value());
    // The currency decides how many decimals are accepted and shown. The three results are
    // collected while it is switched, and it is put back before they are checked.
    setOrgCurrency(QStringLiteral("KW"), QStringLiteral("KWD"));
    const std::optional<Money> fils = price_calendar::readPrice("45.125");
    const QString shown = price_calendar::priceText(1045.125_money);
    // Even with three decimals there is a limit: the fourth is rounded away, so 45.1254 becomes
    // 45.125.
    const QString edit = price_calendar::editText(45.1254_money);
    setOrgCurrency({}, {});
    EXPECT_EQ(fils, 45.125_money);
    EXPECT_EQ(shown, "1,045.125");
    EXPECT_EQ(edit, "45.125");
    const QDate today(2026, 3, 1);
    // A page is 14 days. Going back from March 10 would land on February 24, before today, so the
    // start is held at March 1; going forward from March 1 gives March 15.
    EXPECT_EQ(price_calendar::pagedStart(QDate(2026, 3, 10), -1, today), today);
    EXPECT_EQ(price_calendar::pagedStart(today, 1, today), QDate(2026, 3, 15));
}

TEST_F(PricingRulesTest, CalendarEditRules) {
    // Overridden or not on the backend × the confirmed value equal to the stored price or not × reset.
    struct Case {
        bool overridden;
        std::optional<Money> typed;  // none: "Reset to rule"
        bool pending;
        // No price has two meanings here: for a pending edit it is a reset to the rule, and where
        // nothing is pending it is not compared.
        std::optional<Money> pendingPrice;
        Money shown;
        bool shownOverridden;
    };
    // Typing the stored 100 on a night without an override leaves nothing to send, but on an
    // overridden night the edit is kept. A reset works the other way round from an edit: it
    // matters only for an overridden night, which then shows the rule price of 80, and otherwise
    // it just removes the earlier edit.
    const Case cases[] = {
        {false, 95_money, true, 95_money, 95_money, true},
        {false, 100_money, false, std::nullopt, 100_money, false},
        {true, 95_money, true, 95_money, 95_money, true},
        {true, 100_money, true, 100_money, 100_money, true},
        {true, std::nullopt, true, std::nullopt, 80_money, false},
        {false, std::nullopt, false, std::nullopt, 100_money, false},
    };
    for (const Case& c : cases) {
        PriceCalendarNight night;
        night.date = QDate(2026, 3, 3);
        // The stored price, the rule price and the earlier edit all differ, so a wrong result
        // shows which of them it came from.
        night.price = 100_money;
        night.rulePrice = 80_money;
        night.overridden = c.overridden;
        const QString key = price_calendar::editKey(7, std::nullopt, night.date);
        price_calendar::PendingEdits edits;
        // An earlier edit of the night is there in every case, so "no pending edit" means it was removed.
        edits.confirm(key, night, 77.77_money);
        if (c.typed) {
            edits.confirm(key, night, *c.typed);
        } else {
            edits.resetToRule(key, night);
        }
        // Stops this test on a mismatch, since the value of an edit is only worth reading when
        // there is one. In the message, -1 stands for a reset.
        ASSERT_EQ(edits.contains(key), c.pending)
            << c.overridden << " " << c.typed.value_or(-1_money).toDecimalText().toStdString();
        if (c.pending) {
            EXPECT_EQ(edits.value(key), c.pendingPrice);
        }
        // These hold with or without a pending edit: when there is none, the night's own price and
        // override state come through.
        EXPECT_EQ(edits.shownPrice(key, night), c.shown);
        EXPECT_EQ(edits.shownOverridden(key, night), c.shownOverridden);
    }
}

TEST_F(PricingRulesTest, PendingEditsBecomeOneChangePerNightInFirstEditOrder) {
    PriceCalendarNight night;
    night.price = 100_money;
    night.rulePrice = 100_money;
    // Resetting a night that has no override would leave no edit, so the flag is needed for the
    // third change to exist.
    night.overridden = true;
    price_calendar::PendingEdits edits;
    edits.confirm(price_calendar::editKey(7, 12, QDate(2026, 3, 20)), night, 90_money);
    edits.confirm(price_calendar::editKey(7, std::nullopt, QDate(2026, 3, 2)), night, 80_money);
    // The second edit of this night replaces 90 with 91 but keeps its place, so March 20 is still
    // sent before March 2. Changes are neither sorted by date nor moved to the end when edited
    // again.
    edits.confirm(price_calendar::editKey(7, 12, QDate(2026, 3, 20)), night, 91_money);
    edits.resetToRule(price_calendar::editKey(8, std::nullopt, QDate(2026, 3, 3)), night);
    QJsonArray sent;
    for (const PriceOverrideChange& change : edits.changes()) {
        sent.append(change.toJson());
    }
    // The night passed in is the same each time, so room type, plan and date can only come from
    // the key. Each change covers one night, with equal start and end dates. Prices go out as text
    // with two decimals, and a reset goes out as a null price.
    EXPECT_EQ(sent, QJsonDocument::fromJson(R"([
        {"room_type_id": 7, "rate_plan_id": 12, "date_from": "2026-03-20", "date_to": "2026-03-20", "price": "91.00"},
        {"room_type_id": 7, "rate_plan_id": null, "date_from": "2026-03-02", "date_to": "2026-03-02", "price": "80.00"},
        {"room_type_id": 8, "rate_plan_id": null, "date_from": "2026-03-03", "date_to": "2026-03-03", "price": null}
    ])")
                        .array());
}

TEST_F(PricingRulesTest, RestrictionRecordAndCardTexts) {
    // Several fields are left out on purpose, and the minimum stay has a fraction, to show what
    // the record makes of them.
    const QJsonObject json = QJsonDocument::fromJson(R"({"id": 4, "room_type": 3, "rate_plan": null,
        "base_rate_only": true, "date_from": "2025-03-05", "date_to": "2025-03-07", "min_stay_arrival": 2.7,
        "stop_sell": true})")
                                 .object();
    const RoomTypeRestriction rule = RoomTypeRestriction::fromJson(json);
    // Both end dates count, so March 5 to March 7 is three nights: the 5th, 6th and 7th.
    EXPECT_EQ(rule.nights(), 3);
    EXPECT_EQ(rule.toString(), "Mar 5, 2025 - Mar 7, 2025");
    // Missing limits become 0 and missing flags false, while 2.7 is cut to 2, not rounded to 3.
    // The room type is read from "room_type" but written as "room_type_id", and the record's own
    // id is not written.
    EXPECT_EQ(rule.toJson(), QJsonDocument::fromJson(R"({"room_type_id": 3, "rate_plan_id": null,
        "base_rate_only": true, "date_from": "2025-03-05", "date_to": "2025-03-07", "min_stay_arrival": 2,
        "min_stay_through": 0, "max_stay": 0, "closed_to_arrival": false, "closed_to_departure": false,
        "stop_sell": true})")
                                 .object());
    EXPECT_EQ(rule.toJson().size(), 11);
    RoomType deluxe;
    deluxe.id = 3;
    deluxe.name = QStringLiteral("Deluxe Double");
    // A deleted room type still lends its name, so rules that refer to it stay readable.
    deluxe.deleted = true;
    EXPECT_EQ(RestrictionsList::scopeLine(rule, {deluxe}, {}), "Deluxe Double · Base rate only · 3 nights");
    RoomTypeRestriction other = rule;
    other.roomType = 99;
    other.ratePlan = 5;
    other.dateTo = other.dateFrom;
    // Ids that match nothing in the lists fall back to their number. The copied rule still has
    // baseRateOnly set, but a rate plan takes its place in the line.
    EXPECT_EQ(RestrictionsList::scopeLine(other, {deluxe}, {}), "Room type #99 · Rate #5 · 1 night");
    other.roomType.reset();
    other.ratePlan.reset();
    // With the rate plan gone the flag would show again as "Base rate only", so it has to be
    // cleared for the line to name just the rooms and the night.
    other.baseRateOnly = false;
    EXPECT_EQ(RestrictionsList::scopeLine(other, {}, {}), "All room types · 1 night");
    // Only limits above zero and flags that are set get a chip, so a default rule has none.
    EXPECT_EQ(RestrictionsList::ruleChipTexts(rule), (QStringList{"Min stay 2", "Stop sell"}));
    EXPECT_TRUE(RestrictionsList::ruleChipTexts(RoomTypeRestriction{}).isEmpty());
    EXPECT_EQ(RestrictionForm::datesHint(std::pair(QDate(2025, 3, 5), QDate(2025, 3, 5))),
              "1 night, both dates included. Tap the same date twice for one night.");
    EXPECT_EQ(RestrictionForm::datesHint(std::nullopt),
              "Both dates included. Tap the same date twice for one night.");
    EXPECT_EQ(RestrictionForm::asInt(QVariant(QStringLiteral("3"))), 3);
    EXPECT_EQ(RestrictionForm::asInt(QVariant(QStringLiteral(""))), 0);
    EXPECT_EQ(RestrictionForm::asInt(QVariant(2.9)), 2);
}

TEST_F(PricingRulesTest, ChannelReadersAreLenient) {
    using namespace channex_read;
    // Text is compared without regard to case, and both the number 1 and the text "1" count as
    // true. Other words, even "yes", count as false.
    for (const QJsonValue& truthy : {QJsonValue("TRUE"), QJsonValue(1), QJsonValue("1"), QJsonValue(true)}) {
        EXPECT_TRUE(asBool(truthy)) << QJsonDocument(QJsonArray{truthy}).toJson().toStdString();
    }
    for (const QJsonValue& falsy :
         {QJsonValue("yes"), QJsonValue(0), QJsonValue(0.0), QJsonValue(), QJsonValue(false)}) {
        EXPECT_FALSE(asBool(falsy)) << QJsonDocument(QJsonArray{falsy}).toJson().toStdString();
    }
    EXPECT_EQ(asInt(QJsonValue("7")), 7);
    EXPECT_EQ(asInt(QJsonValue(2.9)), 2);
    EXPECT_EQ(asInt(QJsonValue(-2.9)), -2);
    // A number with a fraction is cut towards zero, but text has to be a whole number: "2.9" gives
    // 0 where 2.9 gives 2.
    EXPECT_EQ(asInt(QJsonValue("2.9")), 0);
    EXPECT_EQ(asInt(QJsonValue("abc")), 0);
    EXPECT_FALSE(asIntOrNull(QJsonValue()).has_value());
    // Empty and null entries are dropped and a number is turned into text. A bare string is not
    // taken as a list of one.
    EXPECT_EQ(asStringList(QJsonArray{"Suite", "", QJsonValue(), 5}), (QStringList{"Suite", "5"}));
    EXPECT_TRUE(asStringList(QJsonValue("Suite")).isEmpty());
    EXPECT_FALSE(asDateOrNull(QJsonValue("not a date")).has_value());
    EXPECT_TRUE(asDateOrNull(QJsonValue("2025-03-05T10:00:00Z")).has_value());
}

TEST_F(PricingRulesTest, ChannelStatusDerivedValuesAndUnreadableAnswers) {
    const ChannexStatus empty = ChannexStatus::fromJson({});
    EXPECT_FALSE(empty.enabled);
    // With no room types at all there is nothing unmapped, so an empty status counts as fully
    // mapped.
    EXPECT_TRUE(empty.allRoomTypesMapped());
    EXPECT_FALSE(empty.propertyId.has_value());

    const ChannexStatus status = ChannexStatus::fromJson(QJsonDocument::fromJson(R"({
        "room_types": [{"room_type_name": "Double", "channex_room_type_id": "a", "channex_rate_plan_id": "b",
                        "syncing": 1},
                       {"room_type_name": "Suite", "channex_room_type_id": "c", "channex_rate_plan_id": ""}],
        "unmapped_room_types": ["Loft"],
        "recent_pushes": [{"status": "queued", "response_status": 202}, {"status": ""}, {"status": "OK"}]})")
                                                             .object());
    // Suite has an empty rate plan id and so is not mapped, which leaves Double alone. The total
    // adds the unmapped names to the listed ones: 2 + 1 = 3.
    EXPECT_EQ(status.mappedRoomTypesCount(), 1);
    EXPECT_EQ(status.totalRoomTypesCount(), 3);
    EXPECT_FALSE(status.allRoomTypesMapped());
    // A queued push already counts as a success, "OK" does so in capitals, and an empty status
    // does not.
    EXPECT_TRUE(status.recentPushes.at(0).isSuccess());
    EXPECT_FALSE(status.recentPushes.at(1).isSuccess());
    EXPECT_TRUE(status.recentPushes.at(2).isSuccess());

    // Missing keys are tolerated, as the empty status above shows, but a wrong shape is not: an
    // array for the whole answer, text in place of a list, or a number in place of a booking each
    // throw.
    EXPECT_THROW(ChannexStatus::fromJsonValue(QJsonArray{}), std::exception);
    EXPECT_THROW(ChannexStatus::fromJson(QJsonObject{{"room_types", "Suite"}}), std::exception);
    EXPECT_THROW(ChannexStatus::fromJson(QJsonObject{{"recent_bookings", QJsonArray{1}}}), std::exception);
}

TEST_F(PricingRulesTest, TimeAgo) {
    // The time is noon, so a moment five minutes ahead still falls on March 20.
    const QDateTime now(QDate(2026, 3, 20), QTime(12, 0));
    struct Case {
        qint64 secondsAgo;
        const char* text;
    };
    // Units are cut down, not rounded: 61 minutes is "1h ago", and 6 days 23 hours is still "6d
    // ago". From seven days on the date is shown instead, and so it is for a moment in the future,
    // given here as negative seconds.
    const Case cases[] = {
        {59, "just now"},          {61 * 60, "1h ago"}, {5 * 60, "5m ago"}, {(6 * 24 + 23) * 3600, "6d ago"},
        {7 * 24 * 3600, "Mar 13"}, {-5 * 60, "Mar 20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(channexTimeAgo(now.addSecs(-c.secondsAgo), now), c.text) << c.secondsAgo;
    }
}

}  // namespace
