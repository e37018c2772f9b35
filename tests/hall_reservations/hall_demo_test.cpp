/*
 * Opens the hall pages in the application running on its demo data and checks that they fill and
 * can be used. The tests script no replies: they wait for the start page, go to a route, wait
 * until the page is visible and save pictures on the way.
 */
#include "demo_app_test.h"
#include "features/hall_reservations/ui/hall_configurations.h"
#include "features/hall_reservations/ui/hall_diary_view.h"
#include "features/hall_reservations/ui/hall_reservation_detail.h"
#include "features/hall_reservations/ui/hall_reservations_home.h"
#include "screenshots.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

class HallDemoTest : public DemoAppTest {
protected:
    // Gives the first visible widget of the type, or null. Hidden pages are passed over, so a test
    // can poll this until the page it wants is on screen.
    template <typename T>
    T* shown() const {
        for (T* widget : window->findChildren<T*>()) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
};

TEST_F(HallDemoTest, TheDiaryShowsTheDemoBookingsAndOpensOne) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings"; }));
    router->go("/hall/bookings");
    HallDiaryView* diary = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (diary = shown<HallDiaryView>()) != nullptr; }, 10000));
    // Three halls in use; the cancelled booking has no bar, the one over two halls has two.
    EXPECT_EQ(diary->days().size(), 123);
    EXPECT_GE(diary->bars().size(), 8);
    // The page change rebuilt the side menu: its entries stand at full height at once, not squeezed over each
    // other for a frame.
    const auto menuEntries = [&] {
        QList<QWidget*> shown;
        for (QWidget* entry : window->findChildren<QWidget*>()) {
            if (entry->isVisible() && entry->objectName().startsWith(QStringLiteral("menu_entry:"))) {
                shown.append(entry);
            }
        }
        return shown;
    };
    // Checked at once: the rebuild shows and fits its entries before it returns.
    EXPECT_GT(menuEntries().size(), 5);
    for (QWidget* entry : menuEntries()) {
        EXPECT_EQ(entry->height(), entry->sizeHint().height()) << entry->objectName().toStdString();
    }
    saveShot(*window, "hall_demo_diary");

    const HallDiaryView::Bar first = diary->bars().first();
    // Scrolls the bar into view before asking for its rectangle. The rectangle depends on the
    // scroll position and is used for a click on the viewport, so one taken earlier would point to
    // the wrong place.
    diary->horizontalScrollBar()->setValue(int(first.placement.left));
    const std::optional<QRectF> rect = diary->barRect(first.key);
    ASSERT_TRUE(rect);
    QTest::mouseClick(diary->viewport(), Qt::LeftButton, {}, rect->center().toPoint());
    HallReservationDetail* detail = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (detail = shown<HallReservationDetail>()) != nullptr; }));
    saveShot(*window, "hall_demo_booking");
}

TEST_F(HallDemoTest, TheHallSettingsShowBothTabs) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings"; }));
    router->go("/settings/hall");
    HallConfigurations* settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = shown<HallConfigurations>()) != nullptr; }));
    // The records arrive after the page is visible; without this wait the picture could show an
    // empty grid.
    ASSERT_TRUE(waitUntil(
        [&] { return settings->findChild<HallListPage*>()->grid()->paging().records.size() == 3; }));
    saveShot(*window, "hall_demo_settings");
    // The add-ons are on the second tab, which has its own grid and needs its own wait.
    settings->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil(
        [&] { return settings->findChild<HallAddonListPage*>()->grid()->paging().records.size() == 3; }));
    saveShot(*window, "hall_demo_settings_addons");
}

}  // namespace
