/*
 * Changes the settings of the property, its tags and taxes, its hall add-ons, dishes and tables,
 * and the role of a user, each through the page a user would work on. The forms are first given
 * impossible values where they have times, prices or rates, then valid ones, and the request that
 * follows a submit is compared with what was entered. The role is the exception: it has no form,
 * and choosing another entry sends the request by itself. Every test opens its own page, so none
 * relies on what another has saved.
 */
#include "back_office_journey.h"

#include <QPlainTextEdit>

namespace {

// Checks two sides of one save: the edited time is sent as typed, and the untouched one is sent
// along unchanged. The form's fields are named like roomCheckin, while the body uses room_checkin.
TEST_F(BackOfficeJourney, ThePropertySettingsSaveOnceAndRefuseImpossibleTimes) {
    ASSERT_TRUE(open(QStringLiteral("/settings/organization"), QStringLiteral("org_settings_form")));
    auto* checkOut = app.waitFor<QLineEdit>(QStringLiteral("roomCheckout_input"));
    ASSERT_NE(checkOut, nullptr);
    // Read before anything is edited, as the reference for the value sent at the end.
    const QString storedCheckOut = checkOut->text();
    // 24:00 and 14:60 each lie one step past the last valid hour and minute, 25:99 is out of range
    // in both parts, and "2 pm" is not in the expected form at all.
    ASSERT_NO_FATAL_FAILURE(expectRefused(
        QStringLiteral("roomCheckin"),
        {QStringLiteral("25:99"), QStringLiteral("24:00"), QStringLiteral("14:60"), QStringLiteral("2 pm")}));
    ASSERT_TRUE(fill(QStringLiteral("roomCheckin"), QStringLiteral("15:00")));
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject body = onlyWrite(since, QStringLiteral("PUT"), QStringLiteral("/api/user/org/"));
    EXPECT_EQ(body.value("room_checkin").toString(), QStringLiteral("15:00"));
    // The check-out time nobody touched goes back as the backend gave it.
    EXPECT_EQ(body.value("room_checkout").toString(), storedCheckOut);
    // The refusals of the check-in time must not have left an error on its neighbour.
    EXPECT_TRUE(fieldError(QStringLiteral("roomCheckout")).isEmpty());
}

TEST_F(BackOfficeJourney, ATagAndATaxAreSavedOnceAndANegativeRateIsRefused) {
    ASSERT_TRUE(open(QStringLiteral("/settings/tags"), QStringLiteral("tags_admin_page")));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_tag")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("tag_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Anniversary")));
    // Which category comes first depends on the data, so the chosen value is kept for the
    // comparison with the body.
    const QVariant category = clickFirstChip(QStringLiteral("category"));
    // A colour other than the first, which a new tag starts from.
    ASSERT_TRUE(app.click(QStringLiteral("color_code_chip_3")));
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject tag = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/tags/"));
    EXPECT_EQ(tag.value("name").toString(), QStringLiteral("Anniversary"));
    // Compared as text, because the chip's value and the JSON value may hold the same id in
    // different numeric types.
    EXPECT_EQ(tag.value("category").toVariant().toString(), category.toString());
    // toInteger() falls back to 0 for a value that is not a whole number, so a colour sent as text
    // would fail here too.
    EXPECT_EQ(tag.value("color_code").toInteger(), 3);
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("tag_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("tags_admin_page"), QStringLiteral("Anniversary")));

    ASSERT_TRUE(open(QStringLiteral("/settings/taxes"), QStringLiteral("tax_admin_page")));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_tax")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("tax_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("title"), QStringLiteral("Tourist levy")));
    ASSERT_TRUE(fill(QStringLiteral("comp_1"), QStringLiteral("Levy")));
    // The title and the component's name are already filled in, which leaves the rate as the only
    // thing to refuse.
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("comp_1_rate"), {QStringLiteral("-5")}));
    ASSERT_TRUE(fill(QStringLiteral("comp_1_rate"), QStringLiteral("5")));
    // The tag was written earlier in this same test, so the tax gets a mark of its own.
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject tax = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/tax/"));
    EXPECT_EQ(tax.value("title").toString(), QStringLiteral("Tourist levy"));
    EXPECT_EQ(tax.value("comp_1").toString(), QStringLiteral("Levy"));
    EXPECT_EQ(tax.value("comp_1_rate").toDouble(), 5.0);
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("tax_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("tax_admin_page"), QStringLiteral("Tourist levy")));
}

// Two pages are visited in turn. The dish and the table share the restaurant's page, so the dish
// form has to be closed before the tab for the tables is clicked.
TEST_F(BackOfficeJourney, AHallAddOnADishAndATableAreSavedOnceAndNegativePricesAreRefused) {
    ASSERT_TRUE(open(QStringLiteral("/settings/hall"), QStringLiteral("hall_configurations")));
    ASSERT_TRUE(clickTab(QStringLiteral("hall_settings_tabs"), 1));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_hall_addon")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("hall_addon_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Projector")));
    clickFirstChip(QStringLiteral("tax"));
    ASSERT_NO_FATAL_FAILURE(
        expectRefused(QStringLiteral("price"), {QStringLiteral("-40"), QStringLiteral("1e30")}));
    ASSERT_TRUE(fill(QStringLiteral("price"), QStringLiteral("40")));
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject addon = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/hall/addons/"));
    EXPECT_EQ(addon.value("name").toString(), QStringLiteral("Projector"));
    EXPECT_EQ(addon.value("price").toDouble(), 40.0);
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("hall_addon_form")); }, 10000));

    // A dish and a table in the restaurant's settings.
    ASSERT_TRUE(open(QStringLiteral("/settings/restaurant"), QStringLiteral("restaurant_settings_tabs")));
    // The menu items are on the first tab, so no tab is clicked before this button; the tables
    // need tab 2 further down.
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_menu_item")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("menu_item_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Minestrone")));
    ASSERT_TRUE(chooseFirst(QStringLiteral("propertyCategory")));
    clickFirstChip(QStringLiteral("tax"));
    ASSERT_NO_FATAL_FAILURE(
        expectRefused(QStringLiteral("price"), {QStringLiteral("-7"), QStringLiteral("99999999999999999")}));
    ASSERT_TRUE(fill(QStringLiteral("price"), QStringLiteral("7.50")));
    // The dish comes back with its price as a JSON number, which its reader takes as well as a decimal text.
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject dish = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/menu/"));
    EXPECT_EQ(dish.value("name").toString(), QStringLiteral("Minestrone"));
    // 7.5 has an exact binary value, so comparing for equality is sound. A price sent as the text
    // "7.50" would read as 0 and fail.
    EXPECT_EQ(dish.value("price").toDouble(), 7.5);
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("menu_item_form")); }, 10000));

    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(clickTab(QStringLiteral("restaurant_settings_tabs"), 2));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_table")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("restaurant_table_form"), 10000));
    // The name is a QPlainTextEdit in this form, so the test types into the widget itself instead
    // of going through fill().
    auto* name = app.waitFor<QPlainTextEdit>(QStringLiteral("name_input"));
    ASSERT_NE(name, nullptr);
    app.type(name, QStringLiteral("Terrace 2"));
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject table =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/restaurant/tables/"));
    EXPECT_EQ(table.value("name").toString(), QStringLiteral("Terrace 2"));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("restaurant_table_form")); }, 10000));
}

TEST_F(BackOfficeJourney, AUsersRoleChangesWithOneRequest) {
    ASSERT_TRUE(open(QStringLiteral("/settings/users"), QStringLiteral("org_users_settings_page")));
    QComboBox* role = nullptr;
    qint64 user = 0;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            // Maps each user's id to the role menu shown for that user. It is read again in every
            // round, since the list may still be loading.
            const QMap<qint64, QWidget*> menus = shownById(QStringLiteral("org_user_role_"));
            for (auto it = menus.cbegin(); it != menus.cend(); ++it) {
                // Some menus may be disabled, so the first enabled one is taken. Its key is kept
                // too, because the request is addressed by the user's id.
                if (it.value()->isEnabled()) {
                    role = qobject_cast<QComboBox*>(it.value());
                    user = it.key();
                    return role != nullptr;
                }
            }
            return false;
        },
        10000))
        << "no member whose role can change";
    // Has to be read before the pick, which changes the current entry.
    const QVariant before = role->currentData(Qt::UserRole);
    const qsizetype since = app.mark();
    app.scrollIntoView(role);
    // Takes the next role, or the previous one when the last is selected: of three roles, index 1
    // moves to 2 and index 2 back to 1. The menu needs at least two entries, as a single one would
    // give index -1.
    ASSERT_TRUE(app.pick(role, role->currentIndex() + 1 < role->count() ? role->currentIndex() + 1
                                                                        : role->currentIndex() - 1));
    const QVariant chosen = role->currentData(Qt::UserRole);
    // Had the role stayed the same, the request below would prove nothing, so the test ends here
    // in that case.
    ASSERT_NE(chosen, before);
    // Both ids travel in the path, so user 7 given role 40 means a PUT to
    // /api/user/org-users/7/40/, and the body needs no check.
    onlyWrite(since, QStringLiteral("PUT"),
              QStringLiteral("/api/user/org-users/%1/%2/").arg(user).arg(chosen.toLongLong()));
}

}  // namespace
