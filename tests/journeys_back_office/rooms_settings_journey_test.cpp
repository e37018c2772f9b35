/*
 * Creates a room type, a room, an add-on and a rate plan through their settings forms, one after
 * the other in a single journey. The order matters for the first two, as the room picks the type
 * that was saved just before it. Each round opens a form, tries impossible values where the form
 * takes numbers, enters valid ones, submits, and checks the body that was sent. The form must then
 * close, and for all but the room the new name must show in its list.
 */
#include "back_office_journey.h"

#include <QJsonArray>

namespace {

TEST_F(BackOfficeJourney, ARoomTypeARoomAnAddOnAndARatePlanAreSavedOnceAndImpossibleValuesAreRefused) {
    ASSERT_TRUE(open(QStringLiteral("/settings/rooms"), QStringLiteral("rooms_settings_tabs")));

    // A room type.
    ASSERT_TRUE(clickTab(QStringLiteral("rooms_settings_tabs"), 1));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_room_type")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("room_type_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Garden Suite")));
    clickFirstChip(QStringLiteral("tax"));
    // 1e30 is a well-formed number, so it takes a limit on the size to refuse it, not just a check
    // of the syntax. The macro is needed because a failed ASSERT inside a helper leaves only that
    // helper; without it the test would run on.
    ASSERT_NO_FATAL_FAILURE(
        expectRefused(QStringLiteral("price"), {QStringLiteral("-120"), QStringLiteral("1e30")}));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("price"), QStringLiteral("180")));
    // The occupancy is under the advanced settings.
    ASSERT_TRUE(app.click(QStringLiteral("form_expansion_tile_header")));
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("base_occupancy"), {QStringLiteral("-2")}));
    ASSERT_TRUE(fill(QStringLiteral("base_occupancy"), QStringLiteral("2")));
    // Set after the refused values have been tried, so only the final submit falls into the range.
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject type = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/rooms/types/"));
    EXPECT_EQ(type.value("name").toString(), QStringLiteral("Garden Suite"));
    EXPECT_EQ(type.value("price").toDouble(), 180.0);
    // The form has to be gone before the list is read, so that the name is looked for on the page
    // itself.
    ASSERT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("room_type_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("room_types_page"), QStringLiteral("Garden Suite")));

    // A room of the new type.
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(clickTab(QStringLiteral("rooms_settings_tabs"), 0));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_room")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("room_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("G1")));
    // The chip is found by its text, because the id the new type was given is not known here. A
    // partial match lets the chip show more than the name.
    QAbstractButton* garden = nullptr;
    for (QAbstractButton* chip :
         app.waitFor(QStringLiteral("room_type_chips"))->findChildren<QAbstractButton*>()) {
        if (chip->text().contains(QStringLiteral("Garden Suite"))) {
            garden = chip;
        }
    }
    ASSERT_NE(garden, nullptr) << "the new room type is offered";
    app.click(garden);
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject room = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/rooms/"));
    EXPECT_EQ(room.value("name").toString(), QStringLiteral("G1"));
    // Which id it is depends on the backend, so only its being a number is checked.
    EXPECT_TRUE(room.value("room_type").isDouble());
    ASSERT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("room_form")); }, 10000));

    // An add-on.
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(clickTab(QStringLiteral("rooms_settings_tabs"), 2));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_room_addon")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("room_addon_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Late check-out")));
    clickFirstChip(QStringLiteral("tax"));
    // The large price is written in plain digits this time, so the limit is tried without an
    // exponent.
    ASSERT_NO_FATAL_FAILURE(
        expectRefused(QStringLiteral("price"), {QStringLiteral("-5"), QStringLiteral("99999999999999999")}));
    ASSERT_TRUE(fill(QStringLiteral("price"), QStringLiteral("25")));
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject addon = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/rooms/addons/"));
    EXPECT_EQ(addon.value("name").toString(), QStringLiteral("Late check-out"));
    EXPECT_EQ(addon.value("price").toDouble(), 25.0);
    ASSERT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("room_addon_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("room_addons_page"), QStringLiteral("Late check-out")));

    // A rate plan, in the pricing settings.
    ASSERT_TRUE(open(QStringLiteral("/settings/pricing?tab=1"), QStringLiteral("rate_plans_page")));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_rate_plan")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("rate_plan_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Non-refundable")));
    clickFirstChip(QStringLiteral("room_types"));
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("price_multiplier"), {QStringLiteral("-0.5")}));
    // Clears the refused -0.5 before the amount is tried, so that the amount alone can be the
    // reason for the next refusal. The valid multiplier is entered afterwards.
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("price_multiplier"), QString()));
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("absolute_amount"), {QStringLiteral("1e30")}));
    ASSERT_TRUE(fill(QStringLiteral("price_multiplier"), QStringLiteral("0.9")));
    // A fixed amount may lower the rate.
    ASSERT_TRUE(fill(QStringLiteral("absolute_amount"), QStringLiteral("-10")));
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject plan =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/price-modifiers/rate-plans/"));
    EXPECT_EQ(plan.value("name").toString(), QStringLiteral("Non-refundable"));
    // The first chip may be any room type, so the test only asks that a choice was sent at all.
    EXPECT_FALSE(plan.value("room_types").toArray().isEmpty());
    // This and the next check do not end the test when they fail, as no further step depends on
    // them.
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("rate_plan_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("rate_plans_page"), QStringLiteral("Non-refundable")));
}

}  // namespace
