/*
 * Saves three pricing rules one after another, a calendar price, a weekday modifier and a stay
 * restriction, and checks the body of the single write each one sends. Bad values are tried first
 * in each form and must be refused before the good one is entered. The calendar differs from the
 * other two: confirming its dialog only brings up a pending bar, and the request is checked after
 * the separate save. The variable since is set again before each save, so an earlier write is not
 * counted with a later one.
 */
#include "back_office_journey.h"
#include "features/pricing/ui/price_calendar_grid.h"

#include <QJsonArray>
#include <QScrollBar>

namespace {

TEST_F(BackOfficeJourney, APriceCalendarNightAWeekdayModifierAndARestrictionAreSavedOnce) {
    ASSERT_TRUE(open(QStringLiteral("/settings/pricing"), QStringLiteral("price_calendar_page")));
    PriceCalendarGrid* grid = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            grid = app.find<PriceCalendarGrid>(QStringLiteral("price_calendar_grid"));
            // The cell is probed as well as the grid, because a visible grid may not have a cell
            // at that spot yet. Row 0, column 1 is the first room type's price for tomorrow, as
            // the dates checked below confirm.
            return grid && grid->isVisible() && grid->cellAt(grid->cellRect(0, 1).center());
        },
        10000));
    // Tomorrow's base price of the first room type.
    app.click(grid->viewport(), grid->cellRect(0, 1).center());
    ASSERT_TRUE(app.waitFor(QStringLiteral("price_calendar_edit_dialog")));
    ASSERT_TRUE(app.type(QStringLiteral("price_calendar_edit_price"), QStringLiteral("-95")));
    ASSERT_TRUE(app.click(QStringLiteral("price_calendar_edit_confirm")));
    // The dialog staying open is the sign of refusal, and the same dialog then takes the valid
    // price.
    EXPECT_TRUE(shows(QStringLiteral("price_calendar_edit_dialog"))) << "a negative price is not taken";
    ASSERT_TRUE(app.type(QStringLiteral("price_calendar_edit_price"), QStringLiteral("135")));
    ASSERT_TRUE(app.click(QStringLiteral("price_calendar_edit_confirm")));
    ASSERT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("price_calendar_edit_dialog")); }));
    ASSERT_TRUE(app.waitFor(QStringLiteral("price_calendar_pending_bar")));
    JourneyHarness::waitOutClosingClick();
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("price_calendar_save")));
    const QJsonObject overrides =
        onlyWrite(since, QStringLiteral("PUT"), QStringLiteral("/api/price-modifiers/price-overrides/"));
    const QJsonArray changes = overrides.value("changes").toArray();
    // Fatal on purpose, as the checks below all read the first entry.
    ASSERT_EQ(changes.size(), 1);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(changes.at(0)["date_from"].toString(), tomorrow);
    // A single night has the same first and last date, so the end date is inclusive.
    EXPECT_EQ(changes.at(0)["date_to"].toString(), tomorrow);
    // The price travels as text with two decimals: 135 typed becomes "135.00", and a JSON number
    // would not compare equal.
    EXPECT_EQ(changes.at(0)["price"], QJsonValue(QStringLiteral("135.00")));
    EXPECT_TRUE(changes.at(0)["rate_plan_id"].isNull());
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("price_calendar_pending_bar")); }, 10000));

    // Saturdays cost a fifth more.
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(clickTab(QStringLiteral("pricing_settings_tabs"), 3));
    ASSERT_TRUE(app.waitFor(QStringLiteral("weekday_price_modifier_form")));
    // The wrapper stops the test if the helper fails fatally, since an ASSERT inside a helper
    // leaves only the helper.
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("saturday"), {QStringLiteral("-1.2")}));
    ASSERT_TRUE(fill(QStringLiteral("saturday"), QStringLiteral("1.2")));
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject weekdays =
        onlyWrite(since, QStringLiteral("PUT"), QStringLiteral("/api/price-modifiers/week-days/"));
    // All seven entries are sent although only Saturday was typed.
    EXPECT_EQ(weekdays.size(), 7);
    EXPECT_EQ(weekdays.value("saturday").toDouble(), 1.2);

    // A minimum stay from today, for every room type.
    ASSERT_TRUE(open(QStringLiteral("/settings/rooms?tab=3"), QStringLiteral("rooms_settings_tabs")));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_restriction")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("restriction_form"), 10000));
    // Besides the negative value, 2.5 is refused: a stay is counted in whole nights.
    ASSERT_NO_FATAL_FAILURE(
        expectRefused(QStringLiteral("min_stay_arrival"), {QStringLiteral("-2"), QStringLiteral("2.5")}));
    ASSERT_TRUE(fill(QStringLiteral("min_stay_arrival"), QStringLiteral("2")));
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject restriction =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/restriction/"));
    EXPECT_EQ(restriction.value("min_stay_arrival").toInteger(), 2);
    // No date is entered in this test, so today comes from the form itself.
    EXPECT_EQ(restriction.value("date_from").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("restriction_form")); }, 10000));
}

}  // namespace
