/*
 * Opens the whole application window on a scripted backend and checks how the rooms settings page
 * follows the tab in its location. One test changes the query while the page is shown; the other
 * reaches the room types tab from the getting-started help. Both store a token and script the
 * session before open(), because the window reads them as it starts.
 */
#include "../session/session_fixtures.h"
#include "app/feature_connections.h"
#include "app_window_test.h"
#include "features/getting_started/ui/help_screens.h"
#include "features/rooms_setup/ui/rooms_configuration.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QTest>

namespace {

class RoomsRouteTest : public AppWindowTest {
protected:
    // The board's getting-started help comes from the application's connections.
    void SetUp() override {
        AppWindowTest::SetUp();
        installFeatureConnections();
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the connections go while the window fixture they were
        // installed on is still up.
        uninstallFeatureConnections();
        AppWindowTest::TearDown();
    }

    RoomsConfiguration* shownPage() const {
        // A replaced page may still be in the widget tree, so visibility decides which one counts.
        for (RoomsConfiguration* page : window->findChildren<RoomsConfiguration*>()) {
            if (page->isVisible()) {
                return page;
            }
        }
        return nullptr;
    }
};

TEST_F(RoomsRouteTest, TheTabQueryPicksTheTabAndAnotherValueSwitchesTheShownPage) {
    await(store.write("token"));
    fixtures::signedIn(backend, 100, fixtures::essentials({fixtures::room(1)}, {fixtures::roomType(1)}));
    open();
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings"; }));
    router->go("/settings/rooms?tab=1");
    ASSERT_TRUE(waitUntil([&] { return shownPage() != nullptr; }));
    EXPECT_EQ(shownPage()->tabs()->currentIndex(), 1);
    router->go("/settings/rooms?tab=0");
    ASSERT_TRUE(waitUntil([&] { return shownPage() && shownPage()->tabs()->currentIndex() == 0; }));
    // No tab has index 7, so tab 0 is shown while the location keeps the query as given. Tab 0 was
    // already open, so the location is awaited first to know that this navigation took place.
    router->go("/settings/rooms?tab=7");
    ASSERT_TRUE(waitUntil([&] { return location() == "/settings/rooms?tab=7"; }));
    ASSERT_TRUE(waitUntil([&] { return shownPage() && shownPage()->tabs()->currentIndex() == 0; }));
}

TEST_F(RoomsRouteTest, APropertyWithoutRoomTypesIsLedToTheRoomTypesTab) {
    await(store.write("token"));
    fixtures::signedIn(backend, 100, fixtures::essentials());
    open();
    // Filled in by the polling lambda, so the button found there can be clicked after the wait.
    QAbstractButton* inSettings = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        inSettings = find<QAbstractButton>("get_started_do_it_in_settings");
        return inSettings && inSettings->isVisible();
    }));
    // Accepts the help screen by its object name or by its type anywhere in the window.
    EXPECT_TRUE(find<NoRoomTypeHelpScreen>(QStringLiteral("help_screen")) ||
                window->findChild<NoRoomTypeHelpScreen*>());
    QTest::mouseClick(inSettings, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownPage() != nullptr; }));
    EXPECT_EQ(location(), "/settings/rooms?tab=1");
    EXPECT_EQ(shownPage()->tabs()->currentIndex(), 1);
}

}  // namespace
