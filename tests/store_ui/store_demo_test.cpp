/*
 * Walks one running client through its stock and expense pages, checking that they open and, for
 * some, that data arrived. The fixture's lookups count only widgets on screen, and a tap clicks a
 * navigation button found that way, then polls for the target page. The steps run in order on one
 * window, since the numbered buttons depend on the section opened before.
 */
#include "demo_app_test.h"
#include "features/expense/ui/expenses.h"
#include "features/inventory/ui/inventory_home.h"
#include "screenshots.h"
#include "shared/ui/scaffold_nav_bar.h"

#include <QTest>
#include <QToolButton>

namespace {

// The whole client against the demo backend, as scripts/run_client.sh --demo starts it.
class StoreDemoTest : public DemoAppTest {
protected:
    // Several widgets may share a name; the first one on screen wins, and null means none is
    // visible.
    template <typename T>
    T* visible(const QString& name) const {
        for (T* widget : window->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    bool hasCards() const { return visible<QWidget>("crud_grid_card") != nullptr; }

    // Taps the frame's destination and waits for the page of that name.
    QWidget* tap(const QString& button, const QString& page) {
        QToolButton* destination = nullptr;
        // Looked up afresh on every poll; if the wait runs out the pointer is still null, and so
        // is the returned page.
        waitUntil([&] { return (destination = visible<QToolButton>(button)) != nullptr; });
        if (!destination) {
            return nullptr;
        }
        QTest::mouseClick(destination, Qt::LeftButton);
        QWidget* shown = nullptr;
        waitUntil([&] { return (shown = visible<QWidget>(page)) != nullptr; });
        return shown;
    }
};

TEST_F(StoreDemoTest, EveryStoreAndOfficePageOpens) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }));
    router->go("/inventory/home");
    InventoryHome* home = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (home = find<InventoryHome>("inventory_home")) && !home->isLoading(); }));
    EXPECT_TRUE(home->errorText().isEmpty());
    EXPECT_EQ(home->itemGroups().size(), 4);
    saveShot(*window, "store_demo_stock");
    ASSERT_NE(tap("nav_rail_1", "stock_items_list"), nullptr);
    EXPECT_EQ(location(), "/inventory/stock-items");
    saveShot(*window, "store_demo_items");
    ASSERT_NE(tap("nav_rail_2", "inventory_transactions"), nullptr);
    // The tap proves only that the page is visible, so the cards get a wait of their own.
    EXPECT_TRUE(waitUntil([&] { return hasCards(); }));
    saveShot(*window, "store_demo_audit");

    router->go("/expenses/home");
    ExpensesList* expenses = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (expenses = find<ExpensesList>("expenses_list")) && expenses->total(); }));
    EXPECT_GT(expenses->expenses().size(), 0);
    saveShot(*window, "store_demo_expenses");
    ASSERT_NE(tap("nav_rail_1", "vendors_list"), nullptr);
    EXPECT_TRUE(waitUntil([&] { return hasCards(); }));
    saveShot(*window, "store_demo_vendors");
}

}  // namespace
