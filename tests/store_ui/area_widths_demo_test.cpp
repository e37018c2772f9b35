#include "demo_app_test.h"
#include "screenshots.h"

#include <QAbstractButton>
#include <QTest>

namespace {

// Every housekeeping, store and office page, and the board's day list, in the running client against the demo
// backend at the narrowest medium width less one pixel and on a wide screen. Each page must load without its
// error notice; with DOVREL_SCREENSHOTS set the pages are saved for a look.
class AreaWidthsDemoTest : public DemoAppTest, public ::testing::WithParamInterface<int> {
protected:
    QWidget* shown(const QString& name) const {
        for (QWidget* widget : window->findChildren<QWidget*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // Goes to the location and waits until the page is up and the named child (loaded content) shows.
    void visit(const QString& location, const QString& page, const QString& loaded, const QString& shot) {
        router->go(location);
        EXPECT_TRUE(waitUntil([&] { return shown(page) && shown(loaded); }))
            << location.toStdString() << " did not show " << loaded.toStdString();
        EXPECT_TRUE(screenAtRest()) << location.toStdString();
        saveShot(*window, QStringLiteral("%1_%2").arg(shot).arg(GetParam()));
    }
};

TEST_P(AreaWidthsDemoTest, PagesLoadAtThisWidth) {
    open(GetParam());
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }));
    visit("/housekeeping", "housekeeping_rooms", "housekeeping_rooms_content", "widths_housekeeping_rooms");
    EXPECT_EQ(shown("housekeeping_rooms_error"), nullptr);
    visit("/housekeeping/tasks", "housekeeping_tasks", "housekeeping_tasks_content",
          "widths_housekeeping_tasks");
    EXPECT_EQ(shown("housekeeping_tasks_error"), nullptr);
    visit("/inventory/home", "inventory_home", "inventory_stock_list", "widths_inventory_stock");
    visit("/inventory/stock-items", "stock_items_list", "crud_grid_card", "widths_inventory_items");
    visit("/inventory/transactions", "inventory_transactions", "crud_grid_card", "widths_inventory_audit");
    visit("/expenses/home", "expenses_list", "expenses_list", "widths_expenses");
    ASSERT_TRUE(screenAtRest());
    saveShot(*window, QStringLiteral("widths_expenses_%1").arg(GetParam()));
    visit("/expenses/vendors", "vendors_list", "crud_grid_card", "widths_vendors");

    router->go("/room/bookings");
    QAbstractButton* toggle = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        toggle = qobject_cast<QAbstractButton*>(shown("bookings_view_toggle"));
        return toggle != nullptr;
    }));
    ASSERT_TRUE(screenAtRest());
    toggle->click();
    EXPECT_TRUE(waitUntil([&] { return shown("bookings_day_list") != nullptr; }));
    ASSERT_TRUE(screenAtRest());
    saveShot(*window, QStringLiteral("widths_day_list_%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Widths, AreaWidthsDemoTest, ::testing::Values(699, 1400));

}  // namespace
