#include "demo_app_test.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/folios/folio_service.h"
#include "features/folios/ui/folio_detail_screen.h"
#include "features/folios/ui/room_rates_form.h"
#include "features/folios/ui/room_rates_model.h"
#include "localization_controller.h"
#include "screenshots.h"
#include "session/user_config_inherited_widget.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSettings>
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

// A change of language builds the screens again: the folio screen pushed over the booking screen must come
// back as it last stood, not from the folio it was opened with, and what is done on it afterwards must reach
// the booking screen beneath once it closes, though the booking screen that opened it was replaced.
TEST_F(FolioScreenDemoTest, AChangeOfLanguageKeepsTheLatestFolioOnScreen) {
    open();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<RoomReservationHomeContainer*>() != nullptr; }));
    const FolioDetailRead opened = await(FolioService::fetchFolioDetail(703));
    ASSERT_EQ(opened.reservations.size(), 3);
    ASSERT_FALSE(opened.reservations.at(1).checkin.has_value());
    router->go(QStringLiteral("/room/bookings/703/%1").arg(opened.reservations.at(0).id));
    QPointer<RoomReservationDetail> booking;
    ASSERT_TRUE(waitUntil([&] {
        booking = find<RoomReservationDetail>("room_reservation_detail");
        return booking && booking->isReady();
    }));
    auto opening = FolioDetailScreen::open(booking, opened, std::nullopt, 0);
    QPointer<FolioDetailScreen> screen = find<FolioDetailScreen>("folio_detail_screen");
    ASSERT_TRUE(screen);
    screen->actionMenu()->findChild<QAction*>("folio_check_in_all")->trigger();
    ASSERT_TRUE(waitUntil([&] {
        return screen->folio().reservations.at(1).checkin.has_value() && !screen->isLoading() &&
               screen->balance().has_value();
    }));

    // Other tests of this program read English texts.
    const std::unique_ptr<void, void (*)(void*)> english(this, [](void*) {
        QSettings().remove(QStringLiteral("app_locale"));
        LocalizationController::instance().setLocale(QString());
    });
    window->session()->setLocale(QStringLiteral("ja"));
    const QPointer<FolioDetailScreen> before = screen;
    ASSERT_TRUE(waitUntil([&] {
        screen = find<FolioDetailScreen>("folio_detail_screen");
        return !before && screen && screen->isVisible() && !screen->isLoading();
    }));
    EXPECT_TRUE(screen->folio().reservations.at(1).checkin.has_value())
        << "the screen was built again from the folio it was first opened with";
    EXPECT_TRUE(screen->balance().has_value());
    saveShot(*window, "folio_screen_after_language_change_ja");

    // A write on the rebuilt screen, then back: the booking screen beneath shows it.
    screen->actionMenu()->findChild<QAction*>("folio_check_out_all")->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->folio().reservations.at(1).checkout.has_value(); }));
    router->pop();
    ASSERT_TRUE(waitUntil([&] {
        booking = find<RoomReservationDetail>("room_reservation_detail");
        return booking && booking->isVisible() && booking->isReady() && !booking->isBusy() &&
               booking->folio()->reservations.at(1).checkout.has_value();
    })) << "the booking screen kept the folio it loaded when the language changed";
}

}  // namespace
