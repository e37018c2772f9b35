/*
 * Runs the cash drawer screen against scripted backend replies and checks what it shows by looking
 * widgets up by object name. Each test scripts its replies first, then shows the screen, waits for
 * a sign that loading has ended and only then reads labels and buttons. The closing test hosts the
 * screen in a Navigator instead, because it follows the flow through the close dialog to the
 * report pushed on top.
 */
#include "features/cashier_shift/ui/cashier_shift_screen.h"

#include "app_localizations.h"
#include "shift_screen_fixture.h"

#include "features/cashier_shift/ui/shift_report_screen.h"
#include "router/ui/navigator.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CashDrawerTest : public ShiftScreenTest {
protected:
    // Returns null when the page has no label of that name, so read its text only after a wait has
    // succeeded; the reload test uses the null as proof that a label has gone.
    QLabel* label(const char* name) { return page->findChild<QLabel*>(name); }
    // An error notice counts as loaded too, so a failed load ends the wait at once and the
    // expectations after it show what is missing.
    bool loaded() {
        return page->findChild<QWidget*>("shift_drawer_scroll") ||
               page->findChild<QWidget*>("shift_error_notice");
    }
};

TEST_F(CashDrawerTest, AnOpenShiftShowsTheBackendsExpectedCashAndWhatIsNotInTheDrawer) {
    QJsonObject answer = shiftfx::current(true);
    QJsonObject totals = shiftfx::totals("512.34");
    // A negative amount checks where the sign goes: -12.5 must read "- $12.50", while the expected
    // cash stays at the 512.34 the backend sent.
    totals.insert("custodial_held", -12.5);
    answer.insert("totals", totals);
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, answer));
    show<CashierShiftScreen>();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_EQ(label("shift_expected_cash")->text(), "$512.34");
    EXPECT_EQ(label("shift_bag_name")->text(), "Ana · Morning");
    EXPECT_NE(page->findChild<QPushButton*>("shift_relabel_button"), nullptr);
    EXPECT_NE(page->findChild<QPushButton*>("shift_close_button"), nullptr);
    QWidget* deposits = page->findChild<QWidget*>("shift_deposits_held");
    ASSERT_NE(deposits, nullptr);
    // Both rows use the same object name for their value label, so the search starts from the row,
    // not the page.
    EXPECT_EQ(deposits->findChild<QLabel*>("shift_line_value")->text(), "- $12.50");
    QWidget* elsewhere = page->findChild<QWidget*>("shift_not_in_drawer");
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(elsewhere->findChild<QLabel*>("shift_line_value")->text(), "$300.00");
    saveShot(window, "shift_drawer_open");
    window.resize(700, 760);
    page->resize(window.size());
    saveShot(window, "shift_drawer_open_narrow");
}

TEST_F(CashDrawerTest, WithoutAShiftItOffersToOpenOneAndNamesTheFloatLeftBehind) {
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false, {}, "", 40)));
    show<CashierShiftScreen>();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_NE(page->findChild<QPushButton*>("shift_open_button"), nullptr);
    EXPECT_EQ(label("shift_last_left_behind")->text(),
              AppLocalizations::current().shiftLastLeftBehind("$40.00"));
    EXPECT_EQ(page->findChild<QPushButton*>("shift_relabel_button"), nullptr);
    saveShot(window, "shift_drawer_none");

    // With a float of 0 the label must vanish on reload, not read "$0.00".
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false, {}, "", 0)));
    static_cast<CashierShiftScreen*>(page.get())->fetch(true);
    // The request count shows that the second fetch went out, and the missing label that its
    // answer has been drawn; both are needed.
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("GET", "/api/shift/current") == 2 && !label("shift_last_left_behind"); }));
}

TEST_F(CashDrawerTest, WithoutStaffSignInOnlyTheNoticeShowsAndAShiftWithoutTotalsIsAFailedLoad) {
    loadConfig(false, 100);
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(true)));
    show<CashierShiftScreen>();
    // loaded() does not fit here, as the drawer is expected to be absent, so the wait is for the
    // request and then for the screen to settle.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/shift/current") == 1; }));
    ASSERT_TRUE(screenAtRest());
    EXPECT_NE(page->findChild<QWidget*>("shift_notice"), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("shift_drawer_scroll"), nullptr);

    loadConfig(true, 100);
    QJsonObject answer = shiftfx::current(true);
    // The reply is still a 200 with an open shift; only the missing totals make it a failed load.
    answer.remove("totals");
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, answer));
    show<CashierShiftScreen>();
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QWidget*>("shift_error_notice") != nullptr; }));
    EXPECT_EQ(page->findChild<QPushButton*>("shift_close_button"), nullptr);
}

TEST_F(CashDrawerTest, ClosingAShiftReloadsWarnsOfTheDifferenceAndPushesThatShiftsReport) {
    // The first load gets the open shift and later ones get the closed state, so the reload after
    // closing sees the change.
    backend.onOnce("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(true)));
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false)));
    QJsonObject closed = shiftfx::shift();
    closed.insert("is_open", false);
    // The scripted reply fixes the variance, whatever amount is typed into the dialog.
    closed.insert("variance", "-5.00");
    backend.on("POST", "/api/shift/close", ScriptedReply::json(200, closed));
    backend.on("GET", "/api/shift/report", ScriptedReply::json(200, shiftfx::report("Morning")));
    auto* holder = new Navigator("test", &window);
    Navigator& navigator = *holder;
    navigator.resize(window.size());
    navigator.setBase([] { return new CashierShiftScreen; });
    navigator.show();
    ASSERT_TRUE(
        waitUntil([&] { return navigator.findChild<QPushButton*>("shift_close_button") != nullptr; }));
    // Taken after the first load, so the later check for one more counts only what closing causes.
    const int configLoads = backend.count("GET", "/api/user/");
    navigator.findChild<QPushButton*>("shift_close_button")->click();
    QDialog* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = dialog("shift_close_dialog")) != nullptr; }));
    QTest::keyClicks(sheet->findChild<QLineEdit*>("shift_counted_cash"), "495");
    sheet->findChild<QPlainTextEdit*>("shift_close_notes")->setPlainText("Change given twice");
    sheet->findChild<QPushButton*>("shift_close_submit")->click();

    // The cast gives null until the report screen is on top, so this waits for the push itself.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ShiftReportScreen*>(navigator.top()) != nullptr; }));
    EXPECT_EQ(backend.count("GET", "/api/user/"), configLoads + 1);
    SnackBar* snack = SnackBarMessenger::of(&window)->current();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->type(), MessageType::warning);
    // The report may be on top before its request is recorded, so wait before taking the first
    // one.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/shift/report") == 1; }));
    const RecordedRequest asked = backend.requests("GET", "/api/shift/report").first();
    EXPECT_EQ(asked.queryValue("label"), "Morning");
    EXPECT_EQ(asked.queryValue("date"), "2025-03-04");
    EXPECT_EQ(backend.count("GET", "/api/shift/current"), 3);  // the drawer twice, then the report's labels
}

}  // namespace
