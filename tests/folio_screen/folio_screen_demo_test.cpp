#include "demo_app_test.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/folios/folio_service.h"
#include "features/folios/ui/folio_detail_screen.h"
#include "features/folios/ui/room_rates_form.h"
#include "features/folios/ui/room_rates_model.h"
#include "screenshots.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

using FolioScreenDemoTest = DemoAppTest;

TEST_F(FolioScreenDemoTest, AFolioWithThreeBookingsChecksInAndKeepsItsOverrideNight) {
    open();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<RoomReservationHomeContainer*>() != nullptr; }));
    const FolioDetailRead folio = await(FolioService::fetchFolioDetail(703));
    ASSERT_EQ(folio.reservations.size(), 3);
    auto opening =
        FolioDetailScreen::open(window->findChild<RoomReservationHomeContainer*>(), folio, std::nullopt, 0);
    FolioDetailScreen* screen = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        screen = find<FolioDetailScreen>("folio_detail_screen");
        return screen && screen->ratesForm()->isReady();
    }));
    bool overridden = false;
    for (const QDate& date : screen->ratesForm()->dates()) {
        const auto cell = screen->ratesForm()->model()->cell(RoomRatesForm::fieldPrefix(16, date));
        overridden = overridden || (cell && !cell->locked && cell->priceText == "95.00");
    }
    EXPECT_TRUE(overridden);
    screen->actionMenu()->findChild<QAction*>("folio_check_in_all")->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->folio().reservations.at(1).checkin.has_value(); }));
    // The booking without a room cannot be checked in.
    EXPECT_FALSE(screen->folio().reservations.at(2).checkin.has_value());
    saveShot(*window, "folio_screen_demo");
}

}  // namespace
