#include "csv_reader.h"
#include "features/folios/ui/room_reservations_grid.h"
#include "features/folios/ui/room_reservations_home_container.h"
#include "journey_harness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QStandardPaths>
#include <QToolButton>
#include <QToolTip>

namespace {

// One working day at the front desk through the real window, against the demo property: each step works the
// screens with clicks and keys, checks what the user sees, and checks what the backend received.
class FrontDeskJourney : public ::testing::Test {
protected:
    ReservationGridView* grid() { return app.find<ReservationGridView>(QStringLiteral("reservation_grid")); }
    RoomReservationHomeContainer* home() {
        return app.find<RoomReservationHomeContainer>(QStringLiteral("room_reservations_home"));
    }
    bool boardLoaded() {
        return app.waitUntil(
            [&] {
                return grid() && grid()->isVisible() && grid()->hasLayout() &&
                       !app.find<QWidget>(QStringLiteral("bookings_loading_overlay"))->isVisible();
            },
            10000);
    }
    void clickGrid(const QRect& rect) {
        ASSERT_FALSE(rect.isEmpty());
        app.click(grid()->viewport(), rect.center());
    }
    QString tooltipAt(const QPoint& point) {
        QWidget* viewport = grid()->viewport();
        QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
        QCoreApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    void signIn() {
        ASSERT_TRUE(app.signIn());
        EXPECT_TRUE(app.waitForSnackBar(QStringLiteral("Logged in successfully")));
        ASSERT_TRUE(boardLoaded());
        app.shot(QStringLiteral("journey_01_board"));
    }

    // The board: a room type opened, a booking's tooltip, the window moved and zoomed, the day list.
    void board() {
        const qsizetype mark = app.mark();
        EXPECT_TRUE(grid()->rectForKey(QStringLiteral("calendar_reservation_5")).isEmpty())
            << "the suites start folded";
        clickGrid(grid()->rectForKey(QStringLiteral("room_type_group_2")));
        ASSERT_TRUE(app.waitUntil(
            [&] { return !grid()->rectForKey(QStringLiteral("calendar_reservation_5")).isEmpty(); }));
        const QRect box = grid()->rectForKey(QStringLiteral("calendar_reservation_5"));
        EXPECT_TRUE(tooltipAt(box.center()).contains(QStringLiteral("Sara Klein")))
            << tooltipAt(box.center()).toStdString();

        const double dayWidth = grid()->dayWidth();
        app.click(QStringLiteral("calendar_zoom_toggle"));
        EXPECT_TRUE(app.waitUntil([&] { return grid()->dayWidth() != dayWidth; }));

        app.click(QStringLiteral("booking_range_next"));
        ASSERT_TRUE(
            app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/folio/reservations/"), mark));
        ASSERT_TRUE(boardLoaded());
        app.click(QStringLiteral("back_to_today"));
        ASSERT_TRUE(boardLoaded());
        EXPECT_TRUE(app.writesSince(mark).isEmpty()) << app.writeLinesSince(mark).join(", ").toStdString();
        app.shot(QStringLiteral("journey_02_board_zoomed"));
    }

    // The day list: the hold's card converts the hold in the new-booking form, which is left unsaved.
    void dayListAndHold() {
        const qsizetype mark = app.mark();
        app.click(QStringLiteral("bookings_view_toggle"));
        // The hold starts tomorrow.
        ASSERT_TRUE(
            app.click(QStringLiteral("day_button_") + QDate::currentDate().addDays(1).toString(Qt::ISODate)));
        QWidget* card = app.waitFor<QWidget>(QStringLiteral("ota_hold_1"));
        ASSERT_TRUE(card) << "the day list shows the hold of room 12";
        app.shot(QStringLiteral("journey_03_day_list"));
        app.click(card);
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("ota_block_dialog")));
        app.click(QStringLiteral("ota_block_convert"));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("folio_and_bulk_reservation_form"));
        ASSERT_TRUE(form) << "Convert to Booking opens the new-booking form";
        EXPECT_TRUE(app.waitFor<QWidget>(QStringLiteral("booking_hold_details")));
        app.shot(QStringLiteral("journey_04_hold_form"));
        app.key(Qt::Key_Escape, Qt::NoModifier, form);
        ASSERT_TRUE(app.waitUntil([&] {
            return !app.find<QWidget>(QStringLiteral("folio_and_bulk_reservation_form")) ||
                   !app.find<QWidget>(QStringLiteral("folio_and_bulk_reservation_form"))->isVisible();
        }));
        EXPECT_TRUE(app.writesSince(mark).isEmpty()) << app.writeLinesSince(mark).join(", ").toStdString();
        app.waitOutClosingClick();
        app.click(QStringLiteral("bookings_view_toggle"));
        ASSERT_TRUE(boardLoaded());
    }

    // The window's booking summary saved as a CSV file in Downloads.
    void csvExport() {
        const qsizetype bars = app.snackBars().size();
        app.click(QStringLiteral("bookings_more"));
        auto* menu = app.waitFor<QMenu>(QStringLiteral("bookings_menu"));
        ASSERT_TRUE(menu);
        QAction* summary = menu->findChild<QAction*>(QStringLiteral("bookings_range_summary_menu"));
        ASSERT_TRUE(summary);
        app.click(menu, menu->actionGeometry(summary).center());
        ASSERT_TRUE(app.waitUntil([&] {
            for (const QString& text : app.snackBars().mid(bars)) {
                if (text.startsWith(QStringLiteral("Saved to "))) {
                    return true;
                }
            }
            return false;
        })) << app.snackBars().join(" | ").toStdString();
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        const QStringList files = downloads.entryList({QStringLiteral("*.csv")}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
        QFile file(downloads.filePath(files.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(file.readAll()));
        ASSERT_GE(rows.size(), 2) << "a header and the window's bookings";
        bool mia = false;
        for (const QStringList& row : rows) {
            mia = mia || row.join(QLatin1Char(',')).contains(QStringLiteral("Mia Wagner"));
        }
        EXPECT_TRUE(mia);
    }

    JourneyHarness app;
};

TEST_F(FrontDeskJourney, ADayAtTheFrontDesk) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(board());
    ASSERT_NO_FATAL_FAILURE(dayListAndHold());
    ASSERT_NO_FATAL_FAILURE(csvExport());
}

}  // namespace
