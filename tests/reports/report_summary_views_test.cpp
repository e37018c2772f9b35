/*
 * Builds the occupancy and revenue summary widgets from the fixture answers and checks what they
 * show and how their cells wrap at different widths. The widgets get a stack-allocated window as
 * parent, which deletes them at the end of the test. Layout checks show the window, resize the
 * view and then process events, since sizes and positions are only settled after that; text checks
 * need none of this. The last test covers the date range of the reports home and needs neither
 * widgets nor a session.
 */
#include "features/reports/ui/report_summary_views.h"
#include "../folios/session_backend_test.h"
#include "features/reports/ui/reports_home.h"
#include "report_fixtures.h"
#include "screenshots.h"
#include "shared/ui/label_value.h"

#include <QLabel>
#include <QScrollBar>
#include <QTabBar>

namespace {

using namespace report_fixtures;

// The session behind it decides the currency, so the euro amounts below depend on its property.
class SummaryViewsTest : public SessionBackendTest {};

// Joins the text of all labels below the widget, nested ones included, in child order. A check for
// "TOTAL ROOMS|20" thus also proves that the value directly follows its caption. Table items are
// not labels and do not appear here.
QString shownText(QWidget* widget) {
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts.join('|');
}

// The rows of each group, as the numbers of cells in them.
QList<QList<int>> rowsOf(ReportCellGroups* groups) {
    QList<QList<int>> shape;
    for (const QList<QWidget*>& group : groups->groups()) {
        // QMap sorts by row number, so the counts come out from top to bottom: cells in rows 0, 0
        // and 1 give {2, 1}.
        QMap<int, int> cellsByRow;
        for (QWidget* cell : group) {
            ++cellsByRow[groups->positionOf(cell).first];
        }
        shape.append(cellsByRow.values());
    }
    return shape;
}

TEST_F(SummaryViewsTest, GroupsFollowTheViewsOwnWidth) {
    QWidget window;
    window.resize(1400, 900);
    auto* occupancyView = new OccupancySummaryView(read<OccupancyReport>(occupancy()), false, &window);
    auto* revenueView = new RevenueSummaryView(read<RevenueReport>(revenue()), &window);
    window.show();
    // 699 and 700 lie on either side of the switch from two columns to three. The window stays
    // 1400 wide throughout, so a view that looked at its window would not change. The group of
    // four goes from {2, 2} to {3, 1}.
    occupancyView->resize(699, 400);
    revenueView->resize(699, 600);
    QApplication::processEvents();
    EXPECT_EQ(rowsOf(occupancyView->groups()), (QList<QList<int>>{{2, 1}, {2, 1}, {2}, {2}}));
    EXPECT_EQ(rowsOf(revenueView->groups())[1], (QList<int>{2, 2}));
    occupancyView->resize(700, 400);
    revenueView->resize(700, 600);
    QApplication::processEvents();
    EXPECT_EQ(rowsOf(occupancyView->groups()), (QList<QList<int>>{{3}, {3}, {2}, {2}}));
    EXPECT_EQ(rowsOf(revenueView->groups())[1], (QList<int>{3, 1}));
    // A short row keeps the shares of a full one: its cells are as wide as those above.
    QList<QWidget*> first = occupancyView->groups()->groups().at(0);
    QList<QWidget*> third = occupancyView->groups()->groups().at(2);
    EXPECT_NEAR(third.at(0)->width(), first.at(0)->width(), 2);
    saveShot(*revenueView, "reports_revenue_summary_700");
}

TEST_F(SummaryViewsTest, FiguresAndBreakdowns) {
    QWidget window;
    OccupancyReport full = read<OccupancyReport>(occupancy());
    full.occupancyPercentage = 100;
    auto* view = new OccupancySummaryView(full, false, &window);
    EXPECT_TRUE(shownText(view).contains("100.0%"));
    EXPECT_TRUE(shownText(view).contains("TOTAL ROOMS|20"));
    EXPECT_TRUE(shownText(view).contains("\u20ac118.50"))
        << shownText(view).toStdString();  // the property is in DE
    // The second argument was false, which leaves the nightly postings out although the report has
    // three.
    EXPECT_EQ(view->findChild<NightlyPostingsTable*>(), nullptr);

    RevenueReport revenueReport = read<RevenueReport>(revenue());
    auto* revenueView = new RevenueSummaryView(revenueReport, &window);
    auto* taxes = revenueView->findChild<BreakdownTable*>("tax_breakdown");
    ASSERT_NE(taxes, nullptr);
    EXPECT_TRUE(shownText(taxes).contains("VAT|\u20ac346.08"));
    // The fixture has this tax at 0.00, and zero amounts get no row.
    EXPECT_FALSE(shownText(taxes).contains("Service Tax"));
    auto* modes = revenueView->findChild<BreakdownTable*>("payment_modes_breakdown");
    // Mode "2" has a name, but "9" below has none and is shown by its key, so its money does not
    // vanish from the table.
    EXPECT_TRUE(shownText(modes).contains("Card|\u20ac1,210.00"));
    EXPECT_TRUE(shownText(modes).contains("9|\u20ac210.00"));

    // One breakdown holds only a zero and the other is empty. In both cases the whole table must
    // go, heading included.
    revenueReport.taxBreakdown = {{"VAT", Money()}};
    revenueReport.paymentModesBreakdown.clear();
    auto* quiet = new RevenueSummaryView(revenueReport, &window);
    EXPECT_EQ(quiet->findChild<BreakdownTable*>(), nullptr);
    EXPECT_FALSE(shownText(quiet).contains("Tax Breakdown"));
}

TEST_F(SummaryViewsTest, NightlyPostings) {
    QWidget window;
    window.resize(400, 600);
    auto* view = new OccupancySummaryView(read<OccupancyReport>(occupancy()), true, &window);
    window.show();
    view->resize(400, 600);
    QApplication::processEvents();
    auto* table = view->findChild<NightlyPostingsTable*>();
    ASSERT_NE(table, nullptr);
    // Row 2 is the posting whose room is null.
    EXPECT_EQ(table->item(2, 1)->text(), "Unassigned");
    EXPECT_EQ(table->item(2, 2)->text(), "#5021");
    // Only an overridden price gets the star and the tooltip; row 0 checks the opposite.
    EXPECT_EQ(table->item(1, 3)->text(), "\u20ac120.00 *");
    EXPECT_EQ(table->item(1, 3)->toolTip(), "Price manually overridden");
    EXPECT_TRUE(table->item(0, 3)->toolTip().isEmpty());
    // Narrower than 520, the table keeps 520 and scrolls sideways.
    int columns = 0;
    for (int column = 0; column < 4; ++column) {
        columns += table->columnWidth(column);
    }
    EXPECT_GE(columns, NightlyPostingsTable::minimumTableWidth);
    EXPECT_GT(table->horizontalScrollBar()->maximum(), 0);
    saveShot(window, "reports_occupancy_summary_400");

    OccupancyReport none = read<OccupancyReport>(occupancy());
    // With postings requested but none in the report, a note must stand in their place.
    none.nightlyPostings.clear();
    auto* empty = new OccupancySummaryView(none, true, &window);
    auto* note = empty->findChild<QLabel*>("no_nightly_postings");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "No nightly postings for this date.");
    EXPECT_TRUE(note->font().italic());
}

TEST(ReportsHome, TheSharedRangeIsYesterdayBeforeNoonAndTodayFromNoon) {
    const QDate day(2025, 3, 31);
    struct Case {
        QTime time;
        QDate expected;
    };
    // The time is passed in, so the test does not depend on the clock. 11:59:59 on 31 March still
    // gives 30 March, and 12:00 exactly gives the 31st.
    for (const Case& c : {Case{QTime(0, 5), day.addDays(-1)}, Case{QTime(11, 59, 59), day.addDays(-1)},
                          Case{QTime(12, 0), day}, Case{QTime(23, 30), day}}) {
        const auto [start, end] = ReportsHome::sharedRangeAt(QDateTime(day, c.time));
        EXPECT_EQ(start.date(), c.expected) << c.time.toString().toStdString();
        EXPECT_EQ(end.date(), c.expected);
        // Only the date moves back; the time of day is kept.
        EXPECT_EQ(start.time(), c.time);
    }
}

}  // namespace
