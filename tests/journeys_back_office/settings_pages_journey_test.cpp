/*
 * Works through further settings pages: staff, halls, menu categories and seasonal prices, and the
 * channel manager, which must only read. The two helpers look up what the tests need to see, a
 * card by the name on it and an error that belongs to a whole form. Where the full set of fields
 * matters, the body sent is compared as one object, so an extra or absent key fails as surely as a
 * wrong value. The saving tests take a mark just before the submit, while the channel manager's
 * test takes it before the page opens, to count every load.
 */
#include "app_localizations.h"
#include "back_office_journey.h"

#include <QJsonArray>

namespace {

// The card in a settings grid whose name label shows this text; null while none does.
QWidget* cardNamed(JourneyHarness& app, const QString& label, const QString& text) {
    // The text must match exactly, so "Leo Brandt" does not find the card of "Leo Brandt-Ruiz";
    // the renaming below depends on that.
    for (QLabel* name : app.findAll<QLabel>(label)) {
        if (name->text() == text) {
            // Climbs from the label through its parents to the enclosing card. If there is no card
            // above it, the search goes on with the next label.
            for (QWidget* up = name; up; up = up->parentWidget()) {
                if (up->objectName() == QLatin1String("crud_grid_card")) {
                    return up;
                }
            }
        }
    }
    return nullptr;
}

// Whether the form shows this text as its form-wide error.
bool showsFormError(JourneyHarness& app, const QString& text) {
    // The space may be absent or hidden, and both count as no error.
    QWidget* space = app.find(QStringLiteral("full_page_form_error_space"));
    if (!space || !space->isVisible()) {
        return false;
    }
    // A partial match is enough, so the label may show other text around the message.
    for (QLabel* label : space->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(text)) {
            return true;
        }
    }
    return false;
}

TEST_F(BackOfficeJourney, AStaffMemberIsAddedAndAnotherChangedWithOneRequestEach) {
    ASSERT_TRUE(open(QStringLiteral("/settings/staff"), QStringLiteral("staff_settings_page")));
    // The lambda's pointer serves as the condition: it stays null until the list has loaded and
    // Leo's card is there.
    ASSERT_TRUE(
        app.waitUntil([&] { return cardNamed(app, QStringLiteral("staff_name"), "Leo Brandt"); }, 10000));
    // The expected messages come from the window's own translations, so the test does not depend
    // on the language shown.
    const AppLocalizations& l10n = AppLocalizations::of(&app.window());

    // A new member with a temporary PIN; a PIN of the wrong shape or one anybody would guess is refused here.
    ASSERT_TRUE(app.click(QStringLiteral("staff_new")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("staff_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Nora Lind")));
    ASSERT_TRUE(app.click(QStringLiteral("role_chip_50")));
    // The first two have the wrong shape, one digit short and with a letter among the digits. The
    // other two are six digits long but a plain sequence and a single repeated digit, and get the
    // other message.
    const std::pair<QString, QString> badPins[] = {
        {QStringLiteral("12345"), l10n.staffPinMustBeSixDigits()},
        {QStringLiteral("12a456"), l10n.staffPinMustBeSixDigits()},
        {QStringLiteral("123456"), l10n.staffPinTooGuessable()},
        {QStringLiteral("777777"), l10n.staffPinTooGuessable()},
    };
    for (const auto& [pin, message] : badPins) {
        SCOPED_TRACE(pin.toStdString());
        // Each PIN gets its own mark, so a write is blamed on the PIN that caused it.
        const qsizetype before = app.mark();
        ASSERT_TRUE(fill(QStringLiteral("temporary_pin"), pin));
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        EXPECT_TRUE(app.waitUntil([&] { return showsFormError(app, message); }, 2000));
        // The writes are counted only once the screen has settled, so that a request sent a little
        // late is still noticed.
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(before), QStringList()) << "a refused PIN reached the backend";
    }
    ASSERT_TRUE(fill(QStringLiteral("temporary_pin"), QStringLiteral("582914")));
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject added = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/staff/manage/"));
    // The PIN goes out as text and not as a number, which would lose leading zeros.
    EXPECT_EQ(added, (QJsonObject{{"name", "Nora Lind"}, {"role", 50}, {"temporary_pin", "582914"}}));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("staff_form")); }, 10000));
    EXPECT_TRUE(
        app.waitUntil([&] { return cardNamed(app, QStringLiteral("staff_name"), "Nora Lind"); }, 10000));

    // Leo moves to the restaurant under his full name; a blank name is refused first.
    JourneyHarness::waitOutClosingClick();
    // Looked up again, since the list has been refreshed by the save and an earlier pointer might
    // no longer be valid.
    QWidget* leo = cardNamed(app, QStringLiteral("staff_name"), QStringLiteral("Leo Brandt"));
    ASSERT_NE(leo, nullptr);
    // Clicks near the top edge, a third of the way across: at (100, 12) on a card 300 wide.
    app.click(leo, QPoint(leo->width() / 3, 12));
    ASSERT_TRUE(app.waitFor(QStringLiteral("staff_form"), 10000));
    EXPECT_EQ(app.find(QStringLiteral("temporary_pin_input")), nullptr) << "a PIN is reset, not edited";
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("name"), {QString()}));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Leo Brandt-Ruiz")));
    ASSERT_TRUE(app.click(QStringLiteral("role_chip_40")));
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    // The 2 in the path is the id of Leo's record, so this also shows that the right member was
    // opened.
    const QJsonObject changed =
        onlyWrite(since, QStringLiteral("PUT"), QStringLiteral("/api/staff/manage/2/"));
    // Comparing the whole object also proves that no PIN is sent along with the change.
    EXPECT_EQ(changed, (QJsonObject{{"name", "Leo Brandt-Ruiz"}, {"role", 40}}));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("staff_form")); }, 10000));
    EXPECT_TRUE(app.waitUntil([&] { return cardNamed(app, QStringLiteral("staff_name"), "Leo Brandt-Ruiz"); },
                              10000));
}

TEST_F(BackOfficeJourney, AHallAndAMenuCategoryAreSavedOnce) {
    ASSERT_TRUE(open(QStringLiteral("/settings/hall"), QStringLiteral("hall_configurations")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("hall_list_page"), 10000));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_hall")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("hall_form"), 10000));
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("name"), {QString()}));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Orangery")));
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject hall = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/hall/"));
    // A new hall goes out with id 0 and an explicit deleted flag, unlike the staff member above,
    // whose body has neither.
    EXPECT_EQ(hall, (QJsonObject{{"id", 0}, {"name", "Orangery"}, {"deleted", false}}));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("hall_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("hall_list_page"), QStringLiteral("Orangery")));

    ASSERT_TRUE(open(QStringLiteral("/settings/restaurant"), QStringLiteral("restaurant_settings_tabs")));
    ASSERT_TRUE(clickTab(QStringLiteral("restaurant_settings_tabs"), 1));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_menu_category")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("menu_category_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Desserts")));
    // The priority must be a whole number: "first" is no number, 2.5 is not whole, and an empty
    // field is refused as well.
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("priority"),
                                          {QStringLiteral("first"), QStringLiteral("2.5"), QString()}));
    ASSERT_TRUE(fill(QStringLiteral("priority"), QStringLiteral("60")));
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject category =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/menu/categories/"));
    // 60 is compared as a JSON number, so a priority sent as the text "60" would fail.
    EXPECT_EQ(category, (QJsonObject{{"id", 0}, {"name", "Desserts"}, {"priority", 60}, {"deleted", false}}));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("menu_category_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("menu_categories_page"), QStringLiteral("Desserts")));
}

TEST_F(BackOfficeJourney, ASeasonalOverrideIsSavedOnceAndANegativeOrUnreadableFactorIsRefused) {
    ASSERT_TRUE(open(QStringLiteral("/settings/pricing?tab=2"), QStringLiteral("seasonal_overrides_list")));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_seasonal_override")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("seasonal_override_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("description"), QStringLiteral("Midsummer")));
    ASSERT_TRUE(choose(QStringLiteral("start_day"), QStringLiteral("15")));
    ASSERT_TRUE(choose(QStringLiteral("end_day"), QStringLiteral("31")));
    // The months by position: June to August.
    const std::pair<QString, qint64> months[] = {{QStringLiteral("start_month"), 6},
                                                 {QStringLiteral("end_month"), 8}};
    for (const auto& [field, month] : months) {
        auto* combo = app.waitFor<QComboBox>(field + QStringLiteral("_input"));
        ASSERT_NE(combo, nullptr) << field.toStdString();
        // The month is found by the number stored with the entry, not by its name, which depends
        // on the language.
        const int index = combo->findData(QVariant::fromValue(month));
        // findData() gives -1 when no entry holds the month, and the test must not go on to pick
        // that.
        ASSERT_GE(index, 0) << field.toStdString();
        app.scrollIntoView(combo);
        ASSERT_TRUE(app.pick(combo, index));
    }
    // "1,2x" starts like a number but ends in a letter, so it must be refused as a whole and not
    // read up to the x. An empty factor is refused too.
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("price_multiplier"),
                                          {QStringLiteral("-0.5"), QStringLiteral("1,2x"), QString()}));
    ASSERT_TRUE(fill(QStringLiteral("price_multiplier"), QStringLiteral("1.25")));
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject season =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/price-modifiers/seasonal-override/"));
    EXPECT_EQ(season.value("description").toString(), QStringLiteral("Midsummer"));
    EXPECT_EQ(season.value("start_day").toInteger(), 15);
    EXPECT_EQ(season.value("start_month").toInteger(), 6);
    EXPECT_EQ(season.value("end_day").toInteger(), 31);
    EXPECT_EQ(season.value("end_month").toInteger(), 8);
    // Comparing JSON values checks the type as well, so the text "1.25" would not pass. 1.25 is
    // exact in binary, which makes equality reliable.
    EXPECT_EQ(season.value("price_multiplier"), QJsonValue(1.25));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("seasonal_override_form")); }, 10000));
    EXPECT_TRUE(showsText(QStringLiteral("seasonal_overrides_list"), QStringLiteral("Midsummer")));
}

TEST_F(BackOfficeJourney, TheChannelManagerShowsItsLinkAndReloadsWithoutWriting) {
    // The page only reads: its status, shown again on Refresh.
    const qsizetype since = app.mark();
    ASSERT_TRUE(open(QStringLiteral("/channel-manager"), QStringLiteral("channel_manager_home")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("channex_dashboard"), 10000));
    const QList<QWidget*> chips = app.findAll(QStringLiteral("channex_health_chip"));
    // Without this check an empty list would let the loop below pass without looking at a single
    // icon.
    ASSERT_FALSE(chips.isEmpty());
    for (QWidget* chip : chips) {
        auto* icon = chip->findChild<QLabel*>(QStringLiteral("channex_health_chip_icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull()) << "each health chip shows its state's icon";
    }
    // The page must ask for its status once when it opens. Both counts start from the same mark,
    // so one refresh takes the total from 1 to 2.
    const qsizetype loads =
        app.requestsSince(since, QStringLiteral("GET"), QStringLiteral("/api/channex/status/")).size();
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(app.click(QStringLiteral("channel_manager_refresh")));
    ASSERT_TRUE(app.waitUntil(
        [&] {
            return app.requestsSince(since, QStringLiteral("GET"), QStringLiteral("/api/channex/status/"))
                       .size() == loads + 1;
        },
        10000));
    // The request alone does not show that the page recovered, so the dashboard has to be there
    // again after the refresh.
    EXPECT_TRUE(app.waitFor(QStringLiteral("channex_dashboard"), 10000));
    // Covers the whole visit, from before the page opened until after the refresh.
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
}

}  // namespace
