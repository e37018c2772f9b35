/*
 * Drives the restaurant screens of the whole app on its demo data, from the open orders and the
 * history to a single order and the settings. The tests navigate by address or through the app's
 * own function for opening an order, then wait until the target widget exists and its data is
 * loaded before they check it. Screenshots are saved along the way, so a view has to be settled
 * before its shot is taken.
 */
#include "demo_app_test.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"
#include "features/restaurant/ui/restaurant_all_orders.h"
#include "features/restaurant/ui/restaurant_inherited_widget.h"
#include "features/restaurant/ui/restaurant_open_orders.h"
#include "features/restaurant/ui/restaurant_reservation_inherited_widget.h"
#include "features/restaurant/ui/restaurant_reservation_page.h"
#include "features/restaurant/ui/restaurant_reservation_title_body.h"
#include "features/restaurant/ui/restaurant_scaffold_nav_bar.h"
#include "features/restaurant/ui/restaurant_settings.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QTabWidget>

namespace {

using RestaurantDemoTest = DemoAppTest;

TEST_F(RestaurantDemoTest, BoardsAndAnOrderOpenedByItsAddressAlone) {
    open();
    // The app starts at "/" and may pass through an address under /ua. Navigating before it has
    // left both could be overtaken by its own start-up navigation.
    ASSERT_TRUE(waitUntil([&] { return location() != "/" && !location().startsWith("/ua"); }, 10000));
    router->go("/restaurant/home");
    RestaurantOpenOrders* board = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The board is looked up again on every pass, because it does not exist until the
            // route has been built and its grid may come later still. The same pattern serves the
            // other pages.
            board = find<RestaurantOpenOrders>("restaurant_open_orders");
            return board && board->grid() && !board->grid()->paging().loading &&
                   board->grid()->paging().records.size() == 3;
        },
        10000))
        << location().toStdString() << " board " << (board != nullptr) << " help "
        << (board ? board->shownHelp().toStdString() : "") << " grid " << (board && board->grid())
        << " records " << (board && board->grid() ? board->grid()->paging().records.size() : -1) << " error "
        << (board && board->grid() ? board->grid()->paging().errorText.toStdString() : "");
    // The frame is kept for the rest of the test: it has to stay the same widget while the pages
    // inside it change, since its selection and rail are checked again after later navigation.
    auto* frame = find<RestaurantScaffoldNavBar>("restaurant_scaffold");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->railShown());
    EXPECT_EQ(frame->selectedIndex(), 0);
    saveShot(*window, "restaurant_open_orders");

    router->go("/restaurant/history");
    RestaurantAllOrders* history = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            history = find<RestaurantAllOrders>("restaurant_all_orders");
            return history && !history->grid()->paging().loading &&
                   !history->grid()->paging().records.isEmpty();
        },
        10000));
    EXPECT_EQ(frame->selectedIndex(), 1);
    // Without dates in the address, the history covers the three days up to today.
    EXPECT_EQ(history->end().daysTo(QDate::currentDate()), 0);
    EXPECT_EQ(history->start().daysTo(history->end()), 3);
    saveShot(*window, "restaurant_history");

    // No order in the navigation: the page loads it by its id.
    router->go("/restaurant/reservation/120?tab=tab-current");
    RestaurantReservationInheritedWidget* holder = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            holder = find<RestaurantReservationInheritedWidget>("restaurant_order_holder");
            // A present order is not enough, as the holder may still be loading; both conditions
            // together mean that the data has settled.
            return holder && holder->reservation() && !holder->loading();
        },
        10000));
    EXPECT_EQ(holder->reservation()->id, 120);
    auto* page = holder->findChild<RestaurantReservationPage*>("restaurant_order_page");
    ASSERT_NE(page, nullptr);
    // The title uses the display number, so order 120 appears as #20. It is waited for separately,
    // because the table's name may arrive after the order itself.
    ASSERT_TRUE(waitUntil([&] { return page->titleText().startsWith("T2 [#20]"); }));
    EXPECT_EQ(page->tabs()->currentIndex(), RestaurantReservationPage::kotTab);
    EXPECT_EQ(page->ticketsGrid()->tickets().size(), 2);
    saveShot(*window, "restaurant_order_kot");
    page->tabs()->setCurrentIndex(RestaurantReservationPage::guestTab);
    saveShot(*window, "restaurant_order_guest");

    // At a width of 699 the frame gives up its rail, which was shown at the size the window opened
    // with. The change follows the resize with a delay, hence the wait.
    window->resize(699, 900);
    ASSERT_TRUE(waitUntil([&] { return !frame->railShown(); }));
    saveShot(*window, "restaurant_order_narrow");
}

TEST_F(RestaurantDemoTest, AnOrderOpenedFromTheBoardNamesItsTableAtOnceInTheTitleAndOnTheSlip) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() != "/" && !location().startsWith("/ua"); }, 10000));
    router->go("/restaurant/home");
    RestaurantOpenOrders* board = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            board = find<RestaurantOpenOrders>("restaurant_open_orders");
            return board && board->grid() && !board->grid()->paging().loading &&
                   !board->grid()->paging().records.isEmpty();
        },
        10000));
    // This is a copy, as is the table found below, so both stay valid after the navigation has
    // replaced the board.
    const RestaurantReservation order = board->grid()->paging().records.first();
    const RestaurantInheritedWidget* tables = RestaurantInheritedWidget::maybeOf(board);
    ASSERT_NE(tables, nullptr);
    const std::optional<RestaurantTable> table = tableById(tables->tables(), order.table);
    // An empty name would make the checks on the title and the slip pass without proving anything.
    ASSERT_TRUE(table && !table->name.isEmpty());

    // Opened with the board's record: no reload runs, so the name must come from the section's tables.
    openRestaurantOrder(order, QStringLiteral("tab-current"));
    RestaurantReservationPage* page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = find<RestaurantReservationPage>("restaurant_order_page");
        // Only the page's visibility is waited for, not its title. The title is then compared at
        // once, so a name that is filled in later fails the test.
        return page && page->isVisible();
    }));
    EXPECT_EQ(page->titleText(),
              QStringLiteral("%1 [#%2] %3").arg(table->name).arg(order.displayId).arg(order.customerName));
    EXPECT_EQ(page->ticketsGrid()->slipMetadata().label, table->name);
}

TEST_F(RestaurantDemoTest, SettingsShowTheDemoTablesAndCategories) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() != "/" && !location().startsWith("/ua"); }, 10000));
    // The tab in the address is a zero-based index, so 2 opens the third tab.
    router->go("/settings/restaurant?tab=2");
    RestaurantSettings* settings = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (settings = find<RestaurantSettings>("restaurant_settings")); }, 10000));
    EXPECT_EQ(settings->tabs()->currentIndex(), 2);
    auto* tables = settings->findChild<TablesConfigurationPage*>();
    ASSERT_TRUE(waitUntil([&] { return !tables->grid()->paging().loading; }, 10000));
    EXPECT_EQ(tables->grid()->paging().records.size(), 8);  // T8 is taken out
    saveShot(*window, "restaurant_settings_tables");
    // The dishes are on another tab of the same page, so the tab is switched in place without a
    // new navigation.
    settings->tabs()->setCurrentIndex(0);
    auto* dishes = settings->findChild<KitchenMenuSettingsPage*>();
    // Dish 601 has to be listed and dish 604 left out, so the table must not simply show every
    // dish it knows.
    EXPECT_TRUE(dishes->table()->shownRowKeys().contains("menu_item_row_601"));
    EXPECT_FALSE(dishes->table()->shownRowKeys().contains("menu_item_row_604"));
    saveShot(*window, "restaurant_settings_demo_dishes");
}

}  // namespace
