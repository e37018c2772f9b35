/*
 * Shows the shift history screen against a scripted list of one open and two closed bags, and
 * checks the row texts, the role needed for a forced close, the limit on the date range and a
 * forced close that cannot go on. The screen is built inside each test, after its answers are
 * scripted, and rows are looked up by bag id once the list exists. Where nothing should happen,
 * the test first waits for requests or the screen to settle, so that a late effect would still be
 * caught.
 */
#include "features/cashier_shift/ui/cashier_shift_history_screen.h"

#include "../folios/answering_dialogs.h"
#include "core/clock.h"
#include "shift_screen_fixture.h"
#include "tool_tip_text.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "shared/ui/app_snack_bar.h"
#include "shared/ui/snack_bar_messenger.h"

namespace {

// Turns the open fixture bag into one that ran over midnight, from 22:00 to 06:10 the next day.
// The staff name stays Ana, so the default closedBy means that the cashier closed her own bag.
QJsonObject closedBag(qint64 id, QJsonValue variance, QJsonValue closedBy = "Ana") {
    QJsonObject bag = shiftfx::shift(id, "Night");
    bag.insert("opened_at", "2025-06-28T22:00:00");
    bag.insert("closed_at", "2025-06-29T06:10:00");
    bag.insert("is_open", false);
    bag.insert("declared_cash", 245);
    bag.insert("variance", variance);
    bag.insert("closed_by_name", closedBy);
    return bag;
}

class ShiftHistoryTest : public ShiftScreenTest {
protected:
    // Bag 7 is open and has neither a staff name nor a label, which brings out the fallback title.
    // Bag 8 is 5 short and closed by its own cashier; bag 9 balances and was closed by someone
    // else.
    void SetUp() override {
        ShiftScreenTest::SetUp();
        QJsonObject open = shiftfx::shift(7, "");
        open.remove("staff_name");
        backend.on("GET", "/api/shift/",
                   ScriptedReply::json(200, QJsonArray{open, closedBag(8, -5), closedBag(9, 0, "Maya")}));
    }
    // Gives null when no such row exists, and text() dereferences the result, so wait for listed()
    // before using either.
    QWidget* row(qint64 id) { return page->findChild<QWidget*>(QStringLiteral("shift_row_%1").arg(id)); }
    QString text(qint64 id, const char* name) { return row(id)->findChild<QLabel*>(name)->text(); }
    bool listed() { return page->findChild<QWidget*>("shift_history_list") != nullptr; }

    // As a member it is set before SetUp() runs, so the screen's default dates are counted from 30
    // June 2025.
    ScopedManualClock clock{QDateTime(QDate(2025, 6, 30), QTime(12, 0))};
};

TEST_F(ShiftHistoryTest, RowsShowWhoWhenAndTheBalanceAndOnlyAnAdminClosesOpenBags) {
    show<CashierShiftHistoryScreen>();
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    const RecordedRequest first = backend.requests("GET", "/api/shift/").first();
    // The default range is 14 dates with both ends counted: 17 June up to today, 30 June.
    EXPECT_EQ(first.query, (QList<QPair<QString, QString>>{{"start", "2025-06-17"}, {"end", "2025-06-30"}}));
    EXPECT_EQ(text(7, "shift_row_title"), "Unknown cashier");
    EXPECT_EQ(text(7, "shift_row_time"), "Opened March 4, 2025 at 08:00");
    EXPECT_NE(row(7)->findChild<QWidget*>("shift_row_still_open"), nullptr);
    EXPECT_NE(row(7)->findChild<QPushButton*>("shift_force_close_7"), nullptr);
    EXPECT_EQ(text(8, "shift_row_title"), "Ana · Night");
    // A closed bag shows the date of its opening and two times, although the closing time belongs
    // to the next day.
    EXPECT_EQ(text(8, "shift_row_time"), "June 28, 2025, 22:00 to 06:10");
    EXPECT_NE(row(8)->findChild<QWidget*>("shift_row_variance"), nullptr);
    // The extra name appears when somebody other than the cashier closed the bag: not here, where
    // both are Ana, but on row 9, closed by Maya.
    EXPECT_EQ(row(8)->findChild<QLabel*>("shift_row_counted_by"), nullptr);
    EXPECT_EQ(row(8)->findChild<QPushButton*>("shift_force_close_8"), nullptr);
    EXPECT_NE(row(9)->findChild<QLabel*>("shift_row_balanced"), nullptr);
    EXPECT_NE(row(9)->findChild<QLabel*>("shift_row_counted_by"), nullptr);
    saveShot(window, "shift_history");

    // Role 80 can still read the list but gets no button to close another's bag; the fixture's
    // usual role is 100.
    loadConfig(true, 80);
    // show() destroys the earlier page, so listed() below cannot be satisfied by the old list.
    show<CashierShiftHistoryScreen>();
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    EXPECT_EQ(row(7)->findChild<QPushButton*>("shift_force_close_7"), nullptr);
}

TEST_F(ShiftHistoryTest, StaffAndShiftNamesShowAsTypedInTheTooltip) {
    // Both names hold markup and an ampersand or tag that would look different if the text were
    // rendered as HTML.
    QJsonObject marked = shiftfx::shift(11, "<i>Late</i> & early");
    marked.insert("staff_name", "<b>Ana</b><img src=x>");
    backend.on("GET", "/api/shift/", ScriptedReply::json(200, QJsonArray{marked}));
    show<CashierShiftHistoryScreen>();
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    const QLabel* title = row(11)->findChild<QLabel*>("shift_row_title");
    EXPECT_EQ(title->text(), "<b>Ana</b><img src=x> · <i>Late</i> & early");
    // Qt renders a tooltip that looks like rich text as markup, so the comparison is with the text
    // as displayed, not with the raw tooltip string.
    EXPECT_EQ(shownToolTip(title->toolTip()), title->text());
}

TEST_F(ShiftHistoryTest, ARangeOfMoreThan120DaysIsRefusedAndTheListStays) {
    AnsweringDialogs dialogs;
    show<CashierShiftHistoryScreen>();
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    auto* title = page->findChild<QWidget*>("date_range_title");
    ASSERT_NE(title, nullptr);

    // From 1 January to 2 May is 121 days, one over the limit.
    dialogs.days = {QDate(2025, 1, 1), QDate(2025, 5, 2)};
    QTest::mouseClick(title, Qt::LeftButton);
    // Lets a wrongly sent request reach the backend before the count is taken; otherwise the check
    // could pass too early.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("GET", "/api/shift/"), 1);
    EXPECT_TRUE(listed());

    // One day less is exactly 120 days, which is accepted and leads to a second request.
    dialogs.days = {QDate(2025, 1, 1), QDate(2025, 5, 1)};
    QTest::mouseClick(title, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/shift/") == 2; }));
    EXPECT_EQ(backend.requests("GET", "/api/shift/").last().queryValue("end"), "2025-05-01");
}

TEST_F(ShiftHistoryTest, AForceCloseWhoseDetailHasNoTotalsSaysSoAndOpensNothing) {
    AnsweringDialogs dialogs;
    // The detail carries the shift but no totals key, so the screen has no expected cash to show
    // in a closing dialog.
    backend.on("GET", "/api/shift/7", ScriptedReply::json(200, QJsonObject{{"shift", shiftfx::shift(7)}}));
    show<CashierShiftHistoryScreen>();
    ASSERT_TRUE(waitUntil([&] { return listed(); }));
    row(7)->findChild<QPushButton*>("shift_force_close_7")->click();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/shift/7") == 1; }));
    // The count above rises when the request arrives; the screen needs more time to handle the
    // answer, and a dialog would open only after that.
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(dialogs.opened, 0);
    EXPECT_NE(SnackBarMessenger::of(&window)->current(), nullptr);
}

}  // namespace
