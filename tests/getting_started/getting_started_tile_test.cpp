/*
 * Exercises the checklist tile against a scripted backend, together with two sets of plain rules:
 * when a tile starts collapsed and what each property type suggests. A test loads a session
 * through useSession, builds a tile with makeTile, clicks its rows and reads the outcome from
 * lists that the callbacks fill: paths in navigated, links in opened, a count in toggles. The
 * session has to be loaded before the tile is made and clicked. Dialogs open and requests run
 * asynchronously, so results are polled with waitUntil before they are checked.
 */
#include "features/getting_started/ui/getting_started_tile.h"
#include "app_localizations.h"
#include "features/getting_started/property_type.h"
#include "features/getting_started/ui/quick_start_room_setup.h"
#include "getting_started_fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

using getting_started::step;

// Asks for the current texts at each call, so a comparison uses the locale in force at that
// moment.
const AppLocalizations& texts() {
    return AppLocalizations::current();
}

// The first `done` keys are finished and the rest open: nineSteps(2) finishes rooms and bookings,
// nineSteps(9) the whole list. Counters stay at 0 of 0.
QJsonArray nineSteps(int done) {
    const QStringList keys{"rooms",        "bookings", "checkin", "checkout",    "invoice",
                           "housekeeping", "expense",  "photos",  "google_links"};
    QJsonArray steps;
    for (int i = 0; i < keys.size(); ++i) {
        steps.append(step(keys[i], i < done));
    }
    return steps;
}

// Keeps one tile at a time in the fixture's window and records what it asks its owner to do. Rows
// and labels are found by object name, so renaming those in the tile breaks the lookups here.
class GettingStartedTileTest : public GettingStartedTest {
protected:
    // Replaces the previous tile, so a test can call this again to see the same session in the
    // other state. The returned pointer is valid until the next call.
    GettingStartedTile* makeTile(bool collapsed) {
        delete tile;
        tile = new GettingStartedTile(
            Qt::white, collapsed, [this] { ++toggles; },
            [this](const QString& path) { navigated.append(path); });
        // A widget holds one layout, so a second call must reuse the one made by the first.
        auto* layout = window.layout() ? window.layout() : new QVBoxLayout(&window);
        layout->addWidget(tile);
        // Lets pending show and layout events run before a test clicks or asks what is visible.
        QCoreApplication::processEvents();
        return tile;
    }
    // Null when the tile has no such row, so pass a key that the loaded checklist contains.
    QAbstractButton* row(const QString& key) {
        return tile->findChild<QAbstractButton*>("getting_started_step_" + key);
    }
    // Step keys of the rows in the order the tile holds them, cut from the object names:
    // "getting_started_step_rooms" gives "rooms". The search is for buttons, which leaves out the
    // labels that share the prefix, such as the counters and titles.
    QStringList rowKeys() {
        QStringList keys;
        for (QAbstractButton* button : tile->findChildren<QAbstractButton*>()) {
            const QString name = button->objectName();
            // isVisibleTo asks whether the row would show if the tile did, so rows hidden by
            // collapsing are skipped whatever the state of the window.
            if (name.startsWith("getting_started_step_") && button->isVisibleTo(tile)) {
                keys.append(name.mid(QStringLiteral("getting_started_step_").size()));
            }
        }
        return keys;
    }
    // The explainer on screen; closed ones may linger until their deferred deletion.
    QDialog* explainer() {
        for (QDialog* dialog : window.findChildren<QDialog*>("getting_started_explainer")) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        // Null doubles as "no explainer on screen", which the tests use to wait for a dialog to
        // close.
        return nullptr;
    }
    // Needs an explainer on screen, because the result of explainer() is used unchecked. A null
    // result means the dialog has no button of that name.
    QPushButton* explainerButton(const char* name) { return explainer()->findChild<QPushButton*>(name); }

    // Becomes null when the tile is deleted, so makeTile can delete it without leaving a dangling
    // pointer; on the first call it deletes null, which does nothing.
    QPointer<GettingStartedTile> tile;
    // Raised by one whenever the tile calls its toggle callback; it is not reset by makeTile.
    int toggles = 0;
    // Routes in the order the tile asked for them. It is never cleared here, so its size also
    // proves that one click gave one navigation.
    QStringList navigated;
};

// Eight of the nine known steps are done, and 8/9 rounds to 89%. The added "demo" step is unknown
// to the tile; if it counted, the label would read 8 of 10.
TEST_F(GettingStartedTileTest, HeaderCountsTheShownStepsAndTheTileGoesWhenAllAreDone) {
    QJsonArray steps = nineSteps(8);
    steps.append(step("demo", false));
    useSession({}, steps);
    makeTile(false);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_EQ(tile->findChild<QLabel*>("getting_started_progress")->text(), "8 of 9");
    EXPECT_EQ(tile->findChild<QLabel*>("getting_started_progress")->text(),
              texts().getStartedChecklistProgress(8, 9));
    EXPECT_EQ(tile->findChild<QWidget*>("getting_started_progress_bar")->accessibleName(), "89%");
    EXPECT_EQ(rowKeys().size(), 9) << "the unknown step is neither shown nor counted";

    // The same tile stays in place while the checklist is fetched again, so this also checks that
    // it follows the session and hides itself without being rebuilt.
    backend.on("GET", "/api/user/checklist/", ScriptedReply::json(200, nineSteps(9)));
    await(session->fetchChecklist());
    EXPECT_FALSE(tile->isVisible());
}

// The keys arrive in another order than nineSteps uses, which shows that the tile does not sort
// them. Expense is done with 1 of 1 and gets no counter, while rooms is open and shows 2/5.
TEST_F(GettingStartedTileTest, RowsFollowTheBackendOrderAndShowCountersOnlyWhileOpen) {
    useSession({}, QJsonArray{step("photos", true), step("rooms", false, 2, 5), step("expense", true, 1, 1)});
    makeTile(false);
    EXPECT_EQ(rowKeys(), (QStringList{"photos", "rooms", "expense"}));
    EXPECT_EQ(tile->findChild<QLabel*>("getting_started_step_rooms_counter")->text(), "2/5");
    EXPECT_EQ(tile->findChild<QLabel*>("getting_started_step_expense_counter"), nullptr);
    EXPECT_NE(tile->findChild<QLabel*>("getting_started_step_photos_done"), nullptr);
    EXPECT_NE(tile->findChild<QLabel*>("getting_started_step_rooms_open"), nullptr);
    EXPECT_TRUE(tile->findChild<QLabel*>("getting_started_step_photos_title")->font().strikeOut());
    EXPECT_FALSE(tile->findChild<QLabel*>("getting_started_step_rooms_title")->font().strikeOut());

    // Collapsing hides the rows but keeps the count in the header: photos and expense are done, so
    // 2 of 3.
    makeTile(true);
    EXPECT_TRUE(rowKeys().isEmpty());
    EXPECT_EQ(tile->findChild<QLabel*>("getting_started_progress")->text(), "2 of 3");
}

// Covers steps that lead straight to a page, with no explainer in between.
TEST_F(GettingStartedTileTest, TappingAStepWithARouteNavigatesThere) {
    useSession({}, nineSteps(0));
    makeTile(false);
    const QList<std::pair<QString, QString>> routes{{"checkin", "/room/bookings"},
                                                    {"checkout", "/room/bookings"},
                                                    {"invoice", "/invoices"},
                                                    {"housekeeping", "/housekeeping"},
                                                    {"expense", "/expenses/home"}};
    for (const auto& [key, route] : routes) {
        QTest::mouseClick(row(key), Qt::LeftButton);
        // value() yields an empty string when nothing was recorded, so a dead row fails the
        // comparison instead of reading outside the list.
        EXPECT_EQ(navigated.value(navigated.size() - 1), route) << key.toStdString();
    }
    // Five clicks plus this key press must leave six entries. The size check also catches a
    // repeated navigation, which comparing the last route would miss, as checkin and checkout
    // share one.
    row("invoice")->setFocus();
    QTest::keyClick(row("invoice"), Qt::Key_Return);
    EXPECT_EQ(navigated.size(), routes.size() + 1) << "rows answer the keyboard";
    EXPECT_EQ(explainer(), nullptr);
}

// A finished step still answers a click. The explainer comes up first, and navigated must stay
// empty until its action button is pressed.
TEST_F(GettingStartedTileTest, DonePhotosStepExplainsFirstThenNavigatesAfterTheDialogCloses) {
    useSession({}, QJsonArray{step("photos", true), step("rooms", false)});
    makeTile(false);
    QTest::mouseClick(row("photos"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return explainer() && explainer()->isVisible(); }));
    EXPECT_TRUE(navigated.isEmpty());
    EXPECT_EQ(explainer()->findChild<QLabel*>("getting_started_explainer_title")->text(),
              texts().getStartedWhyPhotosTitle());
    // The trailing slash is stripped from the base address because the appended path starts with
    // one.
    EXPECT_EQ(explainer()->findChild<QLabel*>("getting_started_booking_page_url")->text(),
              backend.baseUrl().toString(QUrl::StripTrailingSlash) + "/book/lakeside-inn/");
    EXPECT_EQ(explainerButton("getting_started_explainer_whatsapp"), nullptr);
    EXPECT_NE(explainer()->findChild<QWidget*>("explainer_icon_block"), nullptr)
        << "an illustration that cannot be loaded gives way to the icon";

    explainerButton("getting_started_explainer_action")->click();
    ASSERT_TRUE(waitUntil([&] { return !navigated.isEmpty(); }));
    EXPECT_EQ(navigated, QStringList{"/settings/organization"});
}

// The user config is scripted before useSession, because the reload in there is what brings the
// empty booking address into the session.
TEST_F(GettingStartedTileTest, WithoutABookingPageThePhotosExplainerSaysItIsPendingAndCancelDoesNothing) {
    QJsonObject config = fixtures::userConfig();
    config.insert("org_booking_engine_url", "");
    backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
    useSession({}, QJsonArray{step("photos", false)});
    makeTile(false);
    QTest::mouseClick(row("photos"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return explainer() && explainer()->isVisible(); }));
    EXPECT_NE(explainer()->findChild<QWidget*>("getting_started_booking_page_pending"), nullptr);
    EXPECT_EQ(explainer()->findChild<QWidget*>("getting_started_booking_page_link"), nullptr);
    explainerButton("getting_started_explainer_cancel")->click();
    ASSERT_TRUE(waitUntil([&] { return !explainer(); }));
    // Gives a navigation queued by the closing dialog the chance to run; without it the empty list
    // could merely mean "not yet".
    QCoreApplication::processEvents();
    EXPECT_TRUE(navigated.isEmpty());
}

// Both ways to get in touch end in the URL opener, which the fixture replaces with one that
// records, so no mail program or browser starts.
TEST_F(GettingStartedTileTest, GoogleLinksOffersWhatsAppAndEmailsSupportWithThePropertyName) {
    useSession({}, QJsonArray{step("google_links", false)});
    makeTile(false);
    QTest::mouseClick(row("google_links"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return explainer() && explainer()->isVisible(); }));
    ASSERT_NE(explainerButton("getting_started_explainer_whatsapp"), nullptr);
    EXPECT_EQ(explainerButton("getting_started_explainer_action")->text(), texts().getStartedContactEmail());
    explainerButton("getting_started_explainer_action")->click();
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    const QUrl mail = opened.first();
    EXPECT_EQ(mail.scheme(), "mailto");
    const QUrlQuery query(mail);
    // Decoding fully turns the escaped spaces and line breaks back into plain text, so the
    // expected strings can be written as a person would read them.
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded),
              "Switch on Google free booking links for Lakeside Inn");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Dear Dovrel support,\n\nPlease switch on Google free booking links for Lakeside Inn.\n");
    EXPECT_TRUE(navigated.isEmpty());

    // Emptied so that the next wait really waits for the second link and first() is not the mail
    // address again.
    opened.clear();
    QTest::mouseClick(row("google_links"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return explainer() && explainer()->isVisible(); }));
    explainerButton("getting_started_explainer_whatsapp")->click();
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first().host(), "wa.me");
}

// The rooms step opens a form instead of a page, and with the default test property that form
// starts on the hotel type.
TEST_F(GettingStartedTileTest, RoomsStepOpensTheQuickRoomSetupForAHotel) {
    useSession({getting_started::tax(2, "VAT")}, QJsonArray{step("rooms", false)});
    makeTile(false);
    QTest::mouseClick(row("rooms"), Qt::LeftButton);
    QuickStartRoomSetup* setup = nullptr;
    // The lambda stores what it finds in setup while it polls, so the pointer is ready for the
    // checks once the wait succeeds.
    ASSERT_TRUE(
        waitUntil([&] { return (setup = window.findChild<QuickStartRoomSetup*>()) && setup->isVisible(); }));
    EXPECT_EQ(setup->selectedType(), PropertyType::hotel);
    EXPECT_TRUE(navigated.isEmpty());
    setup->window()->close();
}

// useSession clears the recorded requests, so the single checklist request counted below comes
// from opening the tile. The manual clock is created first and moves the six seconds forward
// without any real waiting.
TEST_F(GettingStartedTileTest, OpeningACollapsedTileAsksForAChecklistRefreshClosingDoesNot) {
    ScopedManualClock clock;
    useSession({}, nineSteps(2));
    clock->advance(std::chrono::seconds(6));
    makeTile(true);
    QTest::mouseClick(tile->findChild<QAbstractButton*>("getting_started_header"), Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(waitUntil([&] { return backend.count("GET", "/api/user/checklist/") == 1; }));

    clock->advance(std::chrono::seconds(6));
    // This tile starts expanded, so the same click on the header now means closing.
    makeTile(false);
    QTest::mouseClick(tile->findChild<QAbstractButton*>("getting_started_header"), Qt::LeftButton);
    EXPECT_EQ(toggles, 2);
    // Asserted before the count, since a second request still on its way would make an early count
    // of 1 meaningless.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("GET", "/api/user/checklist/"), 1);
}

// A wide layout collapses the tile even with nothing done. Otherwise two finished steps leave it
// open and three collapse it, where "demo" does not count: rooms, invoice and demo make two.
TEST(GettingStartedTileRules, CollapsedByDefaultWhenWideOrThreeShownStepsAreDone) {
    // Builds a list with the finished steps first and counters of zero; the rule under test needs
    // just the keys and the done flags.
    const auto steps = [](QStringList doneKeys, QStringList openKeys) {
        QList<ChecklistStep> list;
        for (const QString& key : doneKeys) {
            list.append({key, true, 0, 0});
        }
        for (const QString& key : openKeys) {
            list.append({key, false, 0, 0});
        }
        return list;
    };
    EXPECT_TRUE(GettingStartedTile::collapsedByDefault(steps({}, {"rooms"}), true));
    EXPECT_FALSE(GettingStartedTile::collapsedByDefault(steps({"rooms", "invoice"}, {"expense"}), false));
    EXPECT_TRUE(
        GettingStartedTile::collapsedByDefault(steps({"rooms", "invoice", "photos"}, {"expense"}), false));
    EXPECT_FALSE(
        GettingStartedTile::collapsedByDefault(steps({"rooms", "invoice", "demo"}, {"expense"}), false))
        << "steps the tile never shows do not count";
}

// The expected labels are English literals, so the locale is fixed for this test and handed back
// at the end.
TEST(PropertyTypeTest, LabelsAndExamplesPerType) {
    AppLocalizations::setCurrentLocale("en");
    const AppLocalizations& l10n = AppLocalizations::current();
    // What one property type must offer: its label, the first suggested room type, the sample room
    // names and the number inside the picture's file name.
    struct Row {
        PropertyType type;
        QString label;
        QString firstRoomType;
        QStringList rooms;
        QString screenshot;
    };
    const QList<Row> rows{
        {PropertyType::hotel, "Hotel/Resort", "Deluxe", {"101", "102", "Presidential Suite"}, "010"},
        {PropertyType::bedAndBreakfast, "B&B", "Family", {"Rose", "Oak", "1001", "Garden Suite"}, "008"},
        {PropertyType::homestay, "Homestays", "Entire House", {"R1", "R2", "3001", "3005"}, "001"},
        {PropertyType::clubHouse,
         "Club House",
         "Member's Lounge",
         {"The Grand Ballroom", "Room 3", "The Lounge"},
         "009"},
        {PropertyType::spa, "Spa", "Standard", {"1", "2", "The Spa Suite"}, "009"},
        {PropertyType::longTermRental, "Long Term Rental", "Studio Apartment", {"Apt 1", "Apt 2"}, "005"},
        {PropertyType::hostel, "Hostel", "Dorm", {"D1", "D2", "43"}, "001"},
        {PropertyType::apartment, "Apartments", "Studio Apartment", {"Apt 1", "Apt 2"}, "005"},
        {PropertyType::shortStays, "Short Stays", "Standard", {"102", "104", "C1", "C2"}, "009"},
    };
    // Has to hold before the loop, which reads both lists with the same index. The order matters
    // too: hostel sits at index 6, and the room setup tests pick it through property_type_chip_6.
    ASSERT_EQ(allPropertyTypes().size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.label.toStdString());
        EXPECT_EQ(allPropertyTypes()[i], row.type) << "chips follow the enumeration order";
        EXPECT_EQ(propertyTypeLabel(l10n, row.type), row.label);
        const GetStartedDoc doc = getStartedDocForType(l10n, row.type);
        EXPECT_EQ(doc.roomTypeNames.value(0), row.firstRoomType);
        EXPECT_EQ(doc.roomNames, row.rooms);
        EXPECT_TRUE(doc.calendarImageUrl.endsWith("/product-screenshots." + row.screenshot + ".png"));
    }
    AppLocalizations::setCurrentLocale(QString());
}

}  // namespace
