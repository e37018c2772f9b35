/*
 * Takes three bookings of the demo app through the booking screen and compares the object names in
 * each icon row with an expected list. The app is opened once and its home container awaited;
 * after that each booking gets a fresh screen, which is checked only when it is idle with a
 * balance, then saved at 1400 and 700 pixels wide.
 */
#include "demo_app_test.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "session/ui/reservation_icons.h"
#include "screenshots.h"

#include <QLabel>
#include <QLayout>

namespace {

using BookingIconsDemoTest = DemoAppTest;

// Reads the layout instead of searching the children, so the names come in display order. Each
// layout item has to hold a widget, as widget() is null for a spacer.
QStringList iconNames(const RoomReservationIcons& row) {
    QStringList names;
    for (int i = 0; i < row.layout()->count(); ++i) {
        names.append(row.layout()->itemAt(i)->widget()->objectName());
    }
    return names;
}

TEST_F(BookingIconsDemoTest, DemoBookingsShowTheirIconRows) {
    open();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<RoomReservationHomeContainer*>() != nullptr; }));
    struct Shown {
        qint64 folio;
        qint64 booking;
        QStringList icons;
    };
    // An agency booking with a child, an online booking on hold, an invoiced stay.
    const QList<Shown> shown{
        {712,
         12,
         {"ota_chip", "reservation_icon_adults", "reservation_icon_children", "reservation_icon_stay"}},
        {707, 7, {"reservation_icon_adults", "reservation_icon_stay", "reservation_icon_direct"}},
        {706,
         6,
         {"reservation_icon_adults", "reservation_icon_children", "reservation_icon_stay",
          "reservation_icon_invoiced"}},
    };
    for (const Shown& s : shown) {
        RoomReservationDetail screen(s.folio, s.booking);
        screen.resize(1400, 900);
        screen.show();
        ASSERT_TRUE(waitUntil([&] { return screen.isReady() && !screen.isBusy() && screen.balance(); }))
            << s.booking;
        const auto* row = screen.findChild<RoomReservationIcons*>("reservation_icons");
        ASSERT_TRUE(row) << s.booking;
        EXPECT_EQ(iconNames(*row), s.icons) << s.booking;
        saveShot(screen, QStringLiteral("booking_icons_demo_%1_1400").arg(s.booking));
        screen.resize(700, 900);
        // Lets the resize take effect, so the second picture shows the narrow layout.
        QCoreApplication::processEvents();
        saveShot(screen, QStringLiteral("booking_icons_demo_%1_700").arg(s.booking));
    }
}

}  // namespace
