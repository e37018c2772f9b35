/*
 * Opens the reports page inside the full app window, checks its tab names and its opening tab,
 * then leaves a page and comes back to show that a tab change builds a new page instead of keeping
 * the old one's state.
 */
#include "features/reports/ui/reports_home.h"
#include "../session/session_fixtures.h"
#include "app_window_test.h"
#include "features/reports/ui/reports_more.h"
#include "screenshots.h"

#include <QTabBar>

namespace {

class ReportsHomeTest : public AppWindowTest {};

TEST_F(ReportsHomeTest, OpensOnRevenueAndBuildsEachPageAnewWhenItsTabShows) {
    store.set(QStringLiteral("session-token"));
    fixtures::signedIn(backend, 100, fixtures::essentials({fixtures::room(1)}, {fixtures::roomType(1)}));
    open(1400);
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/room/bookings"); }));
    router->go(QStringLiteral("/reports"));
    ASSERT_TRUE(waitUntil([&] { return find<ReportsHome>(QStringLiteral("reports_home")) != nullptr; }));
    auto* home = find<ReportsHome>(QStringLiteral("reports_home"));
    QStringList tabs;
    for (int i = 0; i < home->tabBar()->count(); ++i) {
        tabs.append(home->tabBar()->tabText(i));
    }
    EXPECT_EQ(tabs, QStringList({"Revenue", "Kitchen", "Breakfast", "Daily Reports"}));
    EXPECT_EQ(home->tabBar()->currentIndex(), 0);

    home->tabBar()->setCurrentIndex(ReportsHome::dailyReportsTab);
    // A QPointer turns null if the tab change deletes the page, so reading it after the change is
    // still defined.
    QPointer<ReportsMore> first = qobject_cast<ReportsMore*>(home->currentPage());
    ASSERT_NE(first, nullptr);
    // Moves this page off its opening day: a page kept across tabs would later show yesterday less
    // three days, a new one plain yesterday.
    first->selectDate(first->selectedDate().addDays(-3));
    saveShot(*window, QStringLiteral("reports_home_daily"));
    home->tabBar()->setCurrentIndex(ReportsHome::breakfastTab);
    home->tabBar()->setCurrentIndex(ReportsHome::dailyReportsTab);
    auto* second = qobject_cast<ReportsMore*>(home->currentPage());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->selectedDate(), QDate::currentDate().addDays(-1));
}

}  // namespace
