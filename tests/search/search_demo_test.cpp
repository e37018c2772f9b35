/*
 * Drives the demo app from its side menu: text entered in the menu's box must open the search page
 * with results, and the online orders entry must open a loaded list. The steps poll with waitUntil
 * because pages and answers arrive asynchronously, and both pages are saved as screenshots.
 */
#include "demo_app_test.h"
#include "features/online_orders/ui/online_orders_screen.h"
#include "features/search/ui/search_screen.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace {

using SearchDemoTest = DemoAppTest;

TEST_F(SearchDemoTest, TheSideMenuOpensTheSearchAndTheOnlineOrders) {
    open();
    QLineEdit* box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = find<QLineEdit>("query_input")) && box->isVisible(); }));
    // The spaces check trimming: "  anna " has to reach the location as q=anna.
    box->setText("  anna ");
    QTest::keyClick(box, Qt::Key_Return);
    SearchScreen* search = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        search = find<SearchScreen>("search_screen");
        return search && search->results().has_value() && !search->isLoading();
    }));
    EXPECT_EQ(location(), "/search?q=anna");
    EXPECT_EQ(search->results()->primary, "guests");
    EXPECT_FALSE(search->results()->isEmpty());
    saveShot(*window, "search_demo");

    QAbstractButton* entry = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (entry = find<QAbstractButton>("menu_entry:/online-orders")) && entry->isVisible(); }));
    QTest::mouseClick(entry, Qt::LeftButton);
    OnlineOrdersScreen* orders = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        orders = find<OnlineOrdersScreen>("online_orders_screen");
        return orders && !orders->isLoading() && !orders->orders().isEmpty();
    }));
    // The tab label counts 150 while the screen holds 50 orders, so the label is not the size of
    // the loaded list.
    EXPECT_EQ(orders->tabBar()->tabText(0), "Rooms · 150");
    EXPECT_EQ(orders->orders().size(), 50);
    saveShot(*window, "online_orders_demo");
}

}  // namespace
