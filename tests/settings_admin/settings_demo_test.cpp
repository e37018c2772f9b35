/*
 * Walks the demo application from its bookings page to the settings home, then opens two tiles in
 * turn and pops back after each one. Pages are found by their type in the window's widget tree and
 * count only once visible. Every navigation is followed by a wait on the location or the page, so
 * the next step never acts on a screen that is still changing.
 */
#include "demo_app_test.h"
#include "features/settings/ui/org_settings_form.h"
#include "features/settings/ui/settings_home.h"
#include "features/settings/ui/tax_admin_page.h"
#include "screenshots.h"

#include <QLabel>

namespace {

template <typename Page>
Page* shownPage(QWidget* window) {
    // Hidden pages are found as well, so visibility decides; null means not shown yet, which lets
    // callers poll this inside a wait.
    for (Page* page : window->findChildren<Page*>()) {
        if (page->isVisible()) {
            return page;
        }
    }
    return nullptr;
}

class SettingsDemoTest : public DemoAppTest {};

TEST_F(SettingsDemoTest, TilesOpenTheirPagesAndBackReturnsHome) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings"; }));
    router->go("/settings");
    SettingsHome* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = shownPage<SettingsHome>(window.get())) != nullptr; }));
    struct Case {
        const char* tile;
        const char* route;
    };
    for (const Case& c : {Case{"settings_tile_settings_taxes", "/settings/taxes"},
                          Case{"settings_tile_settings_organization", "/settings/organization"}}) {
        // The home pointer was taken before the loop, so that page must stay alive beneath the
        // pushed one.
        auto* tile = home->findChild<SettingsTile*>(c.tile);
        ASSERT_TRUE(tile) << c.tile;
        tile->tap();
        ASSERT_TRUE(waitUntil([&] { return location() == c.route; })) << c.route;
        if (QString(c.route) == "/settings/taxes") {
            TaxAdminPage* taxes = nullptr;
            ASSERT_TRUE(
                waitUntil([&] { return (taxes = shownPage<TaxAdminPage>(window.get())) != nullptr; }));
            ASSERT_TRUE(
                waitUntil([&] { return taxes->findChildren<QLabel*>("tax_card_title").size() == 3; }));
            saveShot(*window, "settings_demo_taxes");
        } else {
            ASSERT_TRUE(waitUntil([&] { return shownPage<OrgSettingsForm>(window.get()) != nullptr; }));
        }
        router->pop();
        ASSERT_TRUE(waitUntil([&] { return location() == "/settings"; })) << c.route;
    }
}

}  // namespace
