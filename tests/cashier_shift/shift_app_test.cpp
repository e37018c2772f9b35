/*
 * Drives the real app window by clicks and routes: from the staff banner's drawer button to the
 * cashier shift screen, then from the shift report to its history and back. The backend's answers
 * and the stored session are set before open(). After each navigation the test polls with
 * waitUntil until the wanted screen is visible, then makes its next move.
 */
#include "../session/session_fixtures.h"
#include "app_window_test.h"
#include "features/cashier_shift/ui/cashier_shift_history_screen.h"
#include "features/cashier_shift/ui/cashier_shift_screen.h"
#include "features/cashier_shift/ui/shift_report_screen.h"
#include "features/staff/ui/shift_banner.h"
#include "shift_fixtures.h"

#include <QToolButton>

namespace {

class ShiftAppTest : public AppWindowTest {};

// Looks through each instance instead of taking the first, because a covered page can stay in the
// widget tree while hidden. In Qt isVisible() is also false when an ancestor is hidden, so a
// screen on a hidden page does not count.
template <typename T>
bool shown(const Dovrel& window) {
    for (T* screen : window.findChildren<T*>()) {
        if (screen->isVisible()) {
            return true;
        }
    }
    return false;
}

// The back button of a shift page's title bar, when one shows.
QToolButton* shownBack(const Dovrel& window) {
    for (QToolButton* back : window.findChildren<QToolButton*>("shift_back")) {
        if (back->isVisible()) {
            return back;
        }
    }
    return nullptr;
}

// The banner is registered before open(), so it is there when the window is built.
TEST_F(ShiftAppTest, TheBannersDrawerButtonTheShiftReportAndItsHistoryOpenTheirScreens) {
    ShiftBanner::registerInBannerArea();
    fixtures::signedIn(backend);
    QJsonObject config = fixtures::userConfig();
    config.insert("require_staff_signin", true);
    config.insert("staff_signed_in", true);
    config.insert("staff_name", "Ana");
    config.insert("staff_role", 100);
    backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(true)));
    backend.on("GET", "/api/shift/report", ScriptedReply::json(200, shiftfx::report("Evening")));
    backend.on("GET", "/api/shift/", ScriptedReply::json(200, QJsonArray{shiftfx::shift()}));
    store.set(QStringLiteral("session"));
    open();

    QToolButton* drawer = nullptr;
    // The lambda leaves the found button in drawer, which the click below then uses.
    ASSERT_TRUE(waitUntil([&] {
        drawer = find<QToolButton>("staff_open_drawer");
        return drawer && drawer->isVisible();
    }));
    drawer->click();
    ASSERT_TRUE(
        waitUntil([&] { return location() == "/cashier-shift" && shown<CashierShiftScreen>(*window); }));

    router->go(QStringLiteral("/shift-report"));
    ASSERT_TRUE(waitUntil(
        [&] { return shown<ShiftReportScreen>(*window) && find<QToolButton>("shift_report_history"); }));
    // The report is a page of the side menu, replaced into place: no way back from it.
    EXPECT_FALSE(shownBack(*window));
    find<QToolButton>("shift_report_history")->click();
    ASSERT_TRUE(waitUntil([&] { return shown<CashierShiftHistoryScreen>(*window); }));
    // Pushing the history leaves the location as it was, so the test has to recognise the history
    // by its widget, not by its route.
    EXPECT_EQ(location(), "/shift-report");
    // The history is pushed over it and goes back to it.
    QToolButton* back = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (back = shownBack(*window)) != nullptr; }))
        << "the shift history shows no back button";
    back->click();
    // Both halves are needed: the report being visible does not by itself prove that the history
    // has gone.
    ASSERT_TRUE(waitUntil([&] {
        return shown<ShiftReportScreen>(*window) && !shown<CashierShiftHistoryScreen>(*window);
    })) << "the back button did not lead back to the report";
}

}  // namespace
