/*
 * Walks through the revenue, kitchen and breakfast tabs of the reports page in the full app window
 * and checks that each page loads its scripted answer. The revenue and kitchen pages must start
 * from the range the home page holds.
 */
#include "../session/session_fixtures.h"
#include "app_window_test.h"
#include "features/reports/ui/breakfast_report_view.h"
#include "features/reports/ui/food_sale_report.h"
#include "features/reports/ui/reports_finance_overview.h"
#include "features/reports/ui/reports_home.h"
#include "finance_fixtures.h"
#include "screenshots.h"

#include <QTabBar>
#include <QTest>

namespace {

class FinanceHomeTest : public AppWindowTest {};

TEST_F(FinanceHomeTest, TheFirstThreeTabsShowTheirPagesFromTheHomesRange) {
    store.set(QStringLiteral("session-token"));
    fixtures::signedIn(
        backend, 100,
        fixtures::essentials({fixtures::room(1)}, {fixtures::roomType(1)}, {fixtures::menuItem(501)}));
    // The answers are scripted before the window opens, because a page asks for its report once
    // its tab shows.
    backend.on("GET", "/api/report/finance", ScriptedReply::text(200, finance_fixtures::finance()));
    backend.on("GET", "/api/report/food", ScriptedReply::text(200, finance_fixtures::food()));
    backend.on("GET", "/api/report/breakfast", ScriptedReply::text(200, finance_fixtures::breakfast()));
    open(1400);
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/room/bookings"); }));
    router->go(QStringLiteral("/reports"));
    ASSERT_TRUE(waitUntil([&] { return find<ReportsHome>(QStringLiteral("reports_home")) != nullptr; }));
    auto* home = find<ReportsHome>(QStringLiteral("reports_home"));
    // Taking the day from the home page and not from the calendar keeps the test valid when
    // midnight passes during the run.
    const QDate shared = home->sharedRange().first.date();

    auto* overview = qobject_cast<ReportsFinanceOverview*>(home->currentPage());
    ASSERT_NE(overview, nullptr);
    // The opening range is a single day, so both ends are the same date.
    EXPECT_EQ(overview->range(), (ReportRange{shared, shared}));
    ASSERT_TRUE(waitUntil([&] { return overview->data().has_value(); }));
    ASSERT_TRUE(screenAtRest());
    saveShot(*window, QStringLiteral("reports_home_revenue"));

    home->tabBar()->setCurrentIndex(ReportsHome::kitchenTab);
    auto* food = qobject_cast<FoodSaleReport*>(home->currentPage());
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->range(), (ReportRange{shared, shared}));
    // The row count is part of the wait, since not loading alone could also be true before the
    // request starts.
    ASSERT_TRUE(waitUntil([&] { return !food->isLoading() && food->rows().size() == 3; }));

    home->tabBar()->setCurrentIndex(ReportsHome::breakfastTab);
    auto* breakfast = qobject_cast<BreakfastReportView*>(home->currentPage());
    ASSERT_NE(breakfast, nullptr);
    ASSERT_TRUE(waitUntil([&] { return breakfast->report().has_value(); }));
    ASSERT_TRUE(screenAtRest());
    saveShot(*window, QStringLiteral("reports_home_breakfast"));
}

}  // namespace
