#include "app/root_view.h"
#include "app_localizations.h"
#include "features/authentication/ui/log_out_screen.h"
#include "features/board/ui/room_reservations_grid.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/online_orders/ui/online_orders_screen.h"
#include "journey_harness.h"
#include "session/session_token_store.h"
#include "session/ui/reservation_mini_view.h"
#include "session/user_config_inherited_widget.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/snack_bar_messenger.h"
#include "tool_tip_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// The whole label texts of a widget's visible labels.
QString shownText(QWidget* root) {
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts.append(label->text());
        }
    }
    return texts.join(QLatin1Char('\n'));
}

// The rectangle of a widget in its window's coordinates.
QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The colour most of a widget's pixels inside the rectangle have.
QColor mostlyPainted(QWidget* widget, const QRect& area) {
    const QImage image = widget->grab(area).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

// Turns the mouse wheel one notch down over the widget's centre, as the platform delivers it.
void turnWheelDown(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    QCoreApplication::processEvents();
}

// Saves the main window with every dialog and sheet over it as <name>.png into $DOVREL_SCREENSHOTS, as the
// screen shows them.
void shotScreen(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS");
    if (dir.isEmpty()) {
        return;
    }
    QCoreApplication::processEvents();
    QPixmap screen = window->grab();
    QPainter painter(&screen);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && top->isWindow() && top->width() > 0) {
            painter.drawPixmap(window->mapFromGlobal(top->geometry().topLeft()), top->grab());
        }
    }
    painter.end();
    QDir().mkpath(dir);
    screen.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The tooltip a widget shows at the point, as the platform asks for it; empty when none shows.
QString toolTipAt(QWidget* widget, const QPoint& at) {
    // A tip that is hidden fades out for a moment: a marker shown first tells a new tip from none.
    const QString none = QStringLiteral("no tooltip here");
    QToolTip::showText(widget->mapToGlobal(at), none, widget);
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    return shown == none ? QString() : shown;
}

// A second working day at the front desk, in German on a 1280 × 720 screen, through the real window against
// the demo property: the things the first round left for staff to meet.
class FrontDeskRoundTwo : public ::testing::Test {
protected:
    void SetUp() override { LogOutScreen::setCallDeadline(std::chrono::milliseconds::zero()); }
    void TearDown() override { LogOutScreen::setCallDeadline(std::chrono::milliseconds::zero()); }

    ReservationGridView* grid() { return app->find<ReservationGridView>(QStringLiteral("reservation_grid")); }
    RoomReservationHomeContainer* home() {
        return app->find<RoomReservationHomeContainer>(QStringLiteral("room_reservations_home"));
    }
    bool isGone(const QString& name) {
        QWidget* widget = app->find<QWidget>(name);
        return !widget || !widget->isVisible();
    }
    // Scrolls the nearest scrolling page so that the widget shows, as a user scrolls to it.
    static void reveal(QWidget* widget) {
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(widget);
                QCoreApplication::processEvents();
                return;
            }
        }
    }
    bool boardLoaded() {
        return app->waitUntil(
            [&] {
                return home() && home()->isVisible() && isGone(QStringLiteral("bookings_loading_overlay"));
            },
            10000);
    }
    const AppLocalizations& l10n() { return AppLocalizations::current(); }
    // The booking screen shows its booking with the balance known and nothing loading.
    bool bookingSettled() {
        return app->waitUntil(
            [&] {
                auto* detail = app->find<RoomReservationDetail>(QStringLiteral("room_reservation_detail"));
                return detail && detail->isVisible() && detail->isReady() && !detail->isBusy() &&
                       detail->balance() && isGone(QStringLiteral("full_screen_transparent_progress"));
            },
            10000);
    }

    // Signs in, then chooses German and the small laptop's screen.
    void signInInGerman() {
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
        ASSERT_TRUE(app->signIn());
        ASSERT_TRUE(boardLoaded());
        app->window().session()->setLocale(QStringLiteral("de"));
        app->window().resize(1280, 720);
        // The window has the keyboard, as on a desktop.
        app->window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
        ASSERT_TRUE(app->waitUntil([&] { return l10n().localeName().startsWith(QStringLiteral("de")); }));
        ASSERT_TRUE(boardLoaded());
        app->shot(QStringLiteral("round2_01_board_de"));
    }

    // The window-length toggle: the segment of the window's 28 days is the one selected; after "Today" the
    // focus that lands on a segment never looks like the choice.
    void windowLength() {
        const auto segment = [this](int days) {
            return app->waitFor<QAbstractButton>(QStringLiteral("booking_range_length_%1").arg(days));
        };
        const auto fill = [](QAbstractButton* button) {
            return mostlyPainted(button, button->rect().adjusted(3, 3, -3, -3));
        };
        ASSERT_TRUE(segment(14) && segment(28));
        ASSERT_EQ(home()->range().days(), 28);
        EXPECT_TRUE(segment(28)->isChecked());
        EXPECT_FALSE(segment(14)->isChecked());
        const QColor chosen = fill(segment(28));
        EXPECT_NE(chosen, fill(segment(14))) << "the 28-day segment looks chosen";
        app->click(QStringLiteral("booking_range_next"));
        ASSERT_TRUE(boardLoaded());
        ASSERT_TRUE(app->click(QStringLiteral("back_to_today")));
        ASSERT_TRUE(boardLoaded());
        ASSERT_TRUE(segment(14) && segment(28));
        EXPECT_TRUE(segment(28)->isChecked());
        // The keyboard lands on a segment, as after the chip it was on went away.
        segment(14)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        app->shot(QStringLiteral("round2_02_window_length_focus"));
        EXPECT_NE(fill(segment(14)), fill(segment(28))) << "the focused 2-week segment does not look chosen";
        EXPECT_EQ(fill(segment(28)), chosen);
    }

    QScrollBar* stripBar() {
        auto* strip = app->find<QScrollArea>(QStringLiteral("day_strip"));
        return strip ? strip->horizontalScrollBar() : nullptr;
    }

    // Picks a day on the strip, scrolled sideways to it first, and waits for the day list to show it.
    void chooseDay(const QDate& day) {
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("day_button_") + day.toString(Qt::ISODate)));
        ASSERT_TRUE(app->waitUntil([&] { return home()->selectedDate() == day; }));
        ASSERT_TRUE(screenAtRest());
    }

    // The day list: today's cancelled and no-show cards, tomorrow's agency hold, and a quick action that
    // leaves the day strip where it was.
    void dayList() {
        ASSERT_TRUE(app->click(QStringLiteral("bookings_view_toggle")));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("bookings_day_list")));
        const QDate today = QDate::currentDate();
        ASSERT_NO_FATAL_FAILURE(chooseDay(today));
        app->shot(QStringLiteral("round2_03_day_list_today"));

        // The cancelled section opens by its toggle: a cancelled and a no-show card.
        QWidget* cancelled = app->find<QWidget>(QStringLiteral("section_cancelled"));
        ASSERT_TRUE(cancelled);
        auto* toggle = cancelled->findChild<QAbstractButton*>(QStringLiteral("section_toggle"));
        ASSERT_TRUE(toggle);
        // The section closes the day's list: the user scrolls down to its end, where the floating buttons
        // leave the section clear.
        auto* list = app->find<QScrollArea>(QStringLiteral("day_list_scroll"));
        ASSERT_TRUE(list);
        app->scrollIntoView(toggle);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        app->click(toggle);
        ReservationMiniView* noah = nullptr;
        ASSERT_TRUE(app->waitUntil([&] {
            noah = app->find<ReservationMiniView>(QStringLiteral("reservation_mini_view_8"));
            return noah && noah->isVisible();
        }));
        ASSERT_TRUE(screenAtRest());
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        ASSERT_TRUE(screenAtRest());
        app->shot(QStringLiteral("round2_04_cancelled_cards"));
        auto* guest = noah->findChild<QLabel*>(QStringLiteral("mini_view_guest"));
        ASSERT_TRUE(guest);
        EXPECT_TRUE(guest->font().strikeOut()) << "a cancelled guest is struck through";
        EXPECT_EQ(mostlyPainted(noah, QRect(1, noah->height() / 2, 3, 4)), QColor(0xD5, 0xD9, 0xDF))
            << "the pale stripe of a cancelled booking";
        auto* lea = app->find<ReservationMiniView>(QStringLiteral("reservation_mini_view_9"));
        ASSERT_TRUE(lea && lea->isVisible());
        EXPECT_TRUE(lea->isUnassigned());
        auto* title = lea->findChild<QLabel*>(QStringLiteral("mini_view_title"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), QStringLiteral("Family")) << "the room type of an unassigned booking";
        EXPECT_EQ(shownToolTip(title->toolTip()), QStringLiteral("Unassigned"));
        EXPECT_EQ(mostlyPainted(lea, QRect(lea->width() / 2, 0, 4, 1)), QColor(0xE3, 0xB6, 0x5E))
            << "the amber frame";

        // Tomorrow's agency hold: its room, agency and dates one under the other.
        ASSERT_NO_FATAL_FAILURE(chooseDay(today.addDays(1)));
        QWidget* hold = app->waitFor<QWidget>(QStringLiteral("ota_hold_1"));
        ASSERT_TRUE(hold);
        list->ensureWidgetVisible(hold);
        ASSERT_TRUE(screenAtRest());
        app->shot(QStringLiteral("round2_05_hold_card"));
        QRect previous;
        for (const char* name : {"ota_hold_room", "ota_hold_agency", "ota_hold_dates"}) {
            QWidget* line = hold->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(line && line->isVisible()) << name;
            EXPECT_TRUE(hold->rect().contains(line->geometry())) << name << " lies inside the card";
            EXPECT_GE(line->height(), line->sizeHint().height()) << name;
            if (!previous.isNull()) {
                EXPECT_GE(line->geometry().top(), previous.bottom()) << name << " lies under the line before";
            }
            previous = line->geometry();
        }

        // Yesterday's list: Sara Klein has left, her folio waits for its invoice. A look at next week on the
        // strip, then her quick action opens the folio's billing; back on the list, the strip is where it
        // was.
        ASSERT_NO_FATAL_FAILURE(chooseDay(today.addDays(-1)));
        QScrollBar* bar = stripBar();
        ASSERT_TRUE(bar);
        bar->setValue(bar->value() + 5 * 72);
        ASSERT_TRUE(screenAtRest());
        const int looked = bar->value();
        QWidget* action = app->find<QWidget>(QStringLiteral("list_action_5"));
        ASSERT_TRUE(action && action->isVisible()) << "Sara Klein's folio to bill";
        reveal(action);
        auto* billing = action->findChild<QAbstractButton*>(QStringLiteral("list_action_button"));
        ASSERT_TRUE(billing);
        app->click(billing);
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        ASSERT_TRUE(screenAtRest());
        app->key(Qt::Key_Escape, Qt::NoModifier, app->find<QWidget>(QStringLiteral("folio_detail_screen")));
        ASSERT_TRUE(app->waitUntil([&] { return isGone(QStringLiteral("folio_detail_screen")); }));
        ASSERT_TRUE(boardLoaded());
        ASSERT_TRUE(screenAtRest());
        app->shot(QStringLiteral("round2_06_after_quick_action"));
        EXPECT_EQ(stripBar()->value(), looked) << "the strip stays where it was";
        ASSERT_NO_FATAL_FAILURE(chooseDay(today));
    }

    // Check-out of a guest whose deposits are still held: the warning first, the success queued behind it,
    // both readable over the invoice offer that opens at once.
    void checkOutWithHeldDeposit() {
        auto* list = app->find<QScrollArea>(QStringLiteral("day_list_scroll"));
        auto* ida = app->find<ReservationMiniView>(QStringLiteral("reservation_mini_view_15"));
        ASSERT_TRUE(list && ida && ida->isVisible()) << "Ida Lang leaves today";
        list->ensureWidgetVisible(ida);
        ASSERT_TRUE(screenAtRest());
        app->click(ida, QPoint(ida->width() / 3, 20));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("room_reservation_detail"), 10000));
        ASSERT_TRUE(app->waitUntil([&] {
            QWidget* checkOut = app->find<QWidget>(QStringLiteral("booking_check_out"));
            return checkOut && checkOut->isVisible() && checkOut->isEnabled();
        }));
        app->waitOutClosingClick();
        const qsizetype bars = app->snackBars().size();
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("booking_check_out")));
        QWidget* sheet = app->waitFor<QWidget>(QStringLiteral("checkout_bill_sheet"), 10000);
        ASSERT_TRUE(sheet) << "the invoice offer opens at once";
        const QString warning = l10n().folioSecurityDepositStillHeld(2, QStringLiteral("350.00"));
        ASSERT_TRUE(app->waitForSnackBar(warning, bars)) << app->snackBars().join(" | ").toStdString();
        QWidget* window = &app->window();
        SnackBar* bar = SnackBarMessenger::of(window)->current();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->text(), warning) << "the warning shows first";
        ASSERT_TRUE(screenAtRest());
        shotScreen(&app->window(), QStringLiteral("round2_07_checkout_warning"));
        const QRect sheetArea(window->mapFromGlobal(sheet->window()->frameGeometry().topLeft()),
                              sheet->window()->frameGeometry().size());
        EXPECT_TRUE(bar->isVisible());
        EXPECT_FALSE(bar->geometry().intersects(sheetArea)) << "the sheet does not cover the warning";
        if (QWidget* dim = dimLayerOf(window)) {
            EXPECT_GT(window->children().indexOf(bar), window->children().indexOf(dim))
                << "the warning is not dimmed";
        }
        EXPECT_FALSE(app->snackBars().mid(bars).contains(l10n().folioCheckedOutSuccess()))
            << "the success waits behind the warning";
        ASSERT_TRUE(app->waitForSnackBar(l10n().folioCheckedOutSuccess(), bars, 12000));
        SnackBar* success = SnackBarMessenger::of(window)->current();
        ASSERT_TRUE(success && success->isVisible());
        EXPECT_FALSE(success->geometry().intersects(sheetArea));
        shotScreen(&app->window(), QStringLiteral("round2_08_checkout_success"));
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("checkout_generate_invoice")));
    }

    // The folio screen the offer opened, on the room invoice: generated, its buttons three a row; the wheel
    // over the tabs scrolls the page; opened again on its first tab, the invoice tab chosen second shows the
    // same three a row.
    void folioInvoice() {
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("invoice_generate"), 10000));
        app->waitOutClosingClick();
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("invoice_generate")));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("invoice_settle"), 10000));
        ASSERT_TRUE(screenAtRest());
        ASSERT_NO_FATAL_FAILURE(expectThreeButtonsARow());

        auto* tabs = app->waitFor<QTabWidget>(QStringLiteral("folio_tabs"));
        auto* scroll = app->find<QScrollArea>(QStringLiteral("folio_scroll"));
        ASSERT_TRUE(tabs && scroll);
        const int tab = tabs->currentIndex();
        const int scrolled = scroll->verticalScrollBar()->value();
        turnWheelDown(tabs->tabBar());
        EXPECT_EQ(tabs->currentIndex(), tab) << "the wheel over the tabs changes no tab";
        EXPECT_GT(scroll->verticalScrollBar()->value(), scrolled) << "it scrolls the page";

        // The hand on the mouse goes back by the page's back button.
        ASSERT_TRUE(app->clickBack(app->find<QWidget>(QStringLiteral("folio_detail_screen"))));
        // Closing the folio screen reloads the booking under its overlay: the user waits for it.
        ASSERT_TRUE(bookingSettled());
        app->waitOutClosingClick();
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("folio_manage")));
        tabs = nullptr;
        ASSERT_TRUE(app->waitUntil(
            [&] {
                tabs = app->find<QTabWidget>(QStringLiteral("folio_tabs"));
                return tabs && tabs->isVisible() && tabs->currentIndex() == 0;
            },
            10000));
        app->waitOutClosingClick();
        app->click(tabs->tabBar(), tabs->tabBar()->tabRect(3).center());
        ASSERT_TRUE(app->waitUntil([&] { return tabs->currentIndex() == 3; }));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("invoice_settle"), 10000));
        ASSERT_TRUE(screenAtRest());
        app->shot(QStringLiteral("round2_09_invoice_tab_second"));
        ASSERT_NO_FATAL_FAILURE(expectThreeButtonsARow());
        // The hand on the keyboard goes back by Escape, to whatever the generated invoice left the focus on.
        app->key(Qt::Key_Escape);
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("room_reservation_detail"), 10000));
    }

    void expectThreeButtonsARow() {
        QList<int> tops;
        for (const char* name : {"invoice_settle", "invoice_pay", "invoice_share", "invoice_print"}) {
            auto* button = app->find<QWidget>(QString::fromLatin1(name));
            ASSERT_TRUE(button && button->isVisible()) << name;
            tops.append(inWindow(button).top());
        }
        EXPECT_EQ(tops[0], tops[1]);
        EXPECT_EQ(tops[1], tops[2]) << "three buttons a row at 1280 pixels";
        EXPECT_GT(tops[3], tops[2]);
    }

    // A new booking whose save fails: the colour swatches stay drawn while it runs and after.
    void failedSaveSwatches() {
        app->waitOutClosingClick();
        // Back to the board by Escape, from wherever closing the folio screen left the focus.
        app->key(Qt::Key_Escape);
        ASSERT_TRUE(boardLoaded());
        app->waitOutClosingClick();
        ASSERT_TRUE(app->click(QStringLiteral("bookings_create_fab")));
        QWidget* form = app->waitFor<QWidget>(QStringLiteral("folio_and_bulk_reservation_form"), 10000);
        ASSERT_TRUE(form);
        ASSERT_TRUE(app->waitUntil([&] {
            QWidget* loading = form->findChild<QWidget*>(QStringLiteral("booking_rooms_loading"));
            return !loading || !loading->isVisible();
        }));
        QWidget* plus = app->waitFor<QWidget>(QStringLiteral("room_type_plus_2"));
        ASSERT_TRUE(plus) << "a Sea View Suite";
        reveal(plus);
        app->click(plus);
        ASSERT_TRUE(app->waitUntil([&] {
            auto* count = app->find<QLabel>(QStringLiteral("room_type_count_2"));
            return count && count->text() == QStringLiteral("1");
        }));
        reveal(app->find<QWidget>(QStringLiteral("guest_add_button")));
        app->click(QStringLiteral("guest_add_button"));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("guest_form")));
        ASSERT_TRUE(app->type(QStringLiteral("name_input"), QStringLiteral("Hedwig Sommer")));
        ASSERT_TRUE(app->type(QStringLiteral("contactNumber_input"), QStringLiteral("1765550101")));
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("form_submit")));
        ASSERT_TRUE(app->waitUntil([&] { return isGone(QStringLiteral("guest_form")); }));
        app->waitOutClosingClick();
        auto* colours = form->findChild<FormFilterChipsField*>(QStringLiteral("color_code"));
        ASSERT_TRUE(colours);
        const auto swatchesDrawn = [colours] {
            for (QToolButton* chip : colours->chips()) {
                if (chip->icon().isNull()) {
                    return false;
                }
            }
            return !colours->chips().isEmpty();
        };
        ASSERT_TRUE(swatchesDrawn());
        reveal(colours);
        app->backend().replyNext(
            [](const RecordedRequest& request) {
                return request.method == QLatin1String("POST") &&
                       request.path == QLatin1String("/api/folio/");
            },
            ScriptedReply::json(503, QJsonObject{{"detail", "The service is restarting."}}).heldBack());
        const qsizetype mark = app->mark();
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("form_submit")));
        ASSERT_TRUE(app->waitForRequest(QStringLiteral("POST"), QStringLiteral("/api/folio/"), mark));
        ASSERT_TRUE(app->waitUntil([&] { return app->backend().heldCount() == 1; }));
        app->shot(QStringLiteral("round2_10_saving"));
        EXPECT_TRUE(swatchesDrawn()) << "while the save runs";
        app->backend().releaseHeld();
        ASSERT_TRUE(app->waitUntil([&] { return shownText(form).contains(QStringLiteral("restarting")); }))
            << shownText(form).toStdString();
        ASSERT_TRUE(screenAtRest());
        app->shot(QStringLiteral("round2_11_save_failed"));
        EXPECT_TRUE(swatchesDrawn()) << "after the save failed";
        app->key(Qt::Key_Escape, Qt::NoModifier, form);
        ASSERT_TRUE(
            app->waitUntil([&] { return isGone(QStringLiteral("folio_and_bulk_reservation_form")); }));
    }

    // Online orders at 1280 × 720 in German: cut texts and titles show whole as tooltips, and an overbooked
    // order's pill shows whole, beside its status or wrapped below it, never shortened.
    void onlineOrders() {
        app->waitOutClosingClick();
        ASSERT_TRUE(app->click(QStringLiteral("menu_entry:/online-orders")));
        auto* orders = app->waitFor<OnlineOrdersScreen>(QStringLiteral("online_orders_screen"));
        ASSERT_TRUE(orders);
        ASSERT_TRUE(app->waitUntil([&] { return !orders->isLoading() && !orders->orders().isEmpty(); }));
        auto* rows = orders->table()->findChild<QTableView*>(QStringLiteral("dv_table_wide"));
        ASSERT_TRUE(rows && rows->isVisible());
        ASSERT_TRUE(screenAtRest());
        app->shot(QStringLiteral("round2_12_online_orders"));
        // Every cut cell carries its whole text.
        for (int row = 0; row < std::min(rows->model()->rowCount(), 12); ++row) {
            for (int column = 0; column < 9; ++column) {
                const QModelIndex index = rows->model()->index(row, column);
                const QRect cell = rows->visualRect(index);
                if (cell.isEmpty()) {
                    continue;
                }
                const QString whole = index.data().toString();
                const QString tip = shownToolTip(toolTipAt(rows->viewport(), cell.center()));
                if (!tip.isEmpty()) {
                    EXPECT_EQ(tip.toStdString(), whole.toStdString());
                }
            }
        }
        // The table scrolls sideways at this size: the column its view's edge would cut lies beyond it, and
        // the texts before it took its room (so that none may be cut at all).
        EXPECT_GT(rows->horizontalScrollBar()->maximum(), 0) << "the table fits whole at this size";
        // The overbooked order: its pill whole, below the status.
        int overbookedRow = -1;
        for (int row = 0; row < rows->model()->rowCount() && overbookedRow < 0; ++row) {
            if (rows->model()->index(row, 3).data().toString().contains(l10n().onlineOrdersOverbooked())) {
                overbookedRow = row;
            }
        }
        ASSERT_GE(overbookedRow, 0) << "the demo has an overbooked order";
        rows->scrollTo(rows->model()->index(overbookedRow, 3));
        ASSERT_TRUE(screenAtRest());
        const QRect status = rows->visualRect(rows->model()->index(overbookedRow, 3));
        const QImage painted = rows->viewport()->grab(status).toImage();
        QRect red;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (painted.pixelColor(x, y) == QColor(0xDD, 0x03, 0x03)) {
                    red = red.united(QRect(x, y, 1, 1));
                }
            }
        }
        app->shot(QStringLiteral("round2_13_overbooked"));
        QFont pillFont(QStringLiteral("IBMPlexSansCondensedRegular"));
        pillFont.setPointSize(10);
        const double pillText =
            QFontMetricsF(pillFont).horizontalAdvance(l10n().onlineOrdersOverbooked().toUpper());
        EXPECT_GE(red.width(), std::ceil(pillText) + 10) << "the pill is whole";
        // Beside the status where the column has room for both, else wrapped below it in a row grown for it.
        const bool wrapped = rows->rowHeight(overbookedRow) > rows->verticalHeader()->defaultSectionSize();
        EXPECT_EQ(red.top() > painted.height() / 2 - 2, wrapped)
            << "the pill lies below the status exactly when its row grew for it";
        // A cut column title carries its whole text too.
        QHeaderView* header = rows->horizontalHeader();
        for (int column = 0; column < 9; ++column) {
            const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                                header->height());
            const QString tip = shownToolTip(toolTipAt(header->viewport(), section.center()));
            if (!tip.isEmpty()) {
                EXPECT_EQ(tip, header->model()->headerData(column, Qt::Horizontal).toString());
            }
        }
    }

    // A run of the client over the credential store of a computer without a session bus; the preferences
    // file stays from one run to the next.
    void startWithoutSessionBus() {
        app.reset();
        tokenStore = std::make_unique<SecureSessionTokenStore>(
            std::make_unique<KeychainCredentialStore>(QStringLiteral("DovrelJourney"), noSessionBus));
        app = std::make_unique<JourneyHarness>(JourneyHarness::Options{tokenStore.get(), true});
    }
    static QVariant storedToken() { return QSettings().value(QStringLiteral("session_token")); }

    const QString noSessionBus =
        QStringLiteral("unix:path=") + QDir::temp().filePath(QStringLiteral("no-dovrel-journey-bus"));
    // Declared before the harness: a run's store outlives its window.
    std::unique_ptr<SecureSessionTokenStore> tokenStore;
    std::unique_ptr<JourneyHarness> app = std::make_unique<JourneyHarness>();
};

// On a computer without a session bus the sign-in is kept in the owner-only preferences file, so the next
// start opens signed in; a logout whose calls the backend leaves unanswered forgets that token first, still
// sends both calls with it, and ends on the login page.
TEST_F(FrontDeskRoundTwo, WithoutASessionBusTheSignInOutlastsARestartAndALogoutForgetsItFirst) {
    app.reset();
    QSettings().clear();
    ASSERT_NO_FATAL_FAILURE(startWithoutSessionBus());
    ASSERT_TRUE(app->signIn());
    ASSERT_TRUE(boardLoaded());
    const QString token = storedToken().toString();
    ASSERT_FALSE(token.isEmpty()) << "kept where no credential store exists";
    EXPECT_FALSE(QFile::permissions(QSettings().fileName()) &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        << "readable by its owner only";

    // The client closed and started again: signed in, without a new code.
    ASSERT_NO_FATAL_FAILURE(startWithoutSessionBus());
    ASSERT_TRUE(app->waitUntil([&] { return app->location() == QLatin1String("/room/bookings"); }, 10000))
        << app->location().toStdString();
    ASSERT_TRUE(boardLoaded());
    app->shot(QStringLiteral("round2_14_restarted_signed_in"));

    // A slow logout: the staff sign-out is never answered.
    LogOutScreen::setCallDeadline(std::chrono::milliseconds(400));
    // (Answered in place of the demo's own sign-out: the staff member stays on shift for the other walks.)
    app->backend().replyNext(
        [](const RecordedRequest& request) {
            return request.method == QLatin1String("POST") &&
                   request.path == QLatin1String("/api/staff/sign-out/");
        },
        ScriptedReply::json(200, QJsonObject{}).heldBack());
    const qsizetype mark = app->mark();
    QWidget* logout = app->waitFor<QWidget>(QStringLiteral("menu_entry:/logout"));
    ASSERT_TRUE(logout);
    reveal(logout);
    app->click(logout);
    const auto signOut =
        app->waitForRequest(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/"), mark, 10000);
    ASSERT_TRUE(signOut);
    EXPECT_FALSE(storedToken().isValid()) << "the stored token is gone while the first call waits";
    app->shot(QStringLiteral("round2_15_logging_out"));
    const auto deletion = app->waitForRequest(
        QStringLiteral("DELETE"), QStringLiteral("/authentication/app/v1/auth/session/"), mark, 10000);
    ASSERT_TRUE(deletion) << "the logout goes on after the deadline";
    EXPECT_EQ(signOut->header("X-Session-Token"), token.toUtf8());
    EXPECT_EQ(deletion->header("X-Session-Token"), token.toUtf8());
    ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("login_email_input"), 10000)) << "the login page";
    app->backend().releaseHeld();

    // Started once more: the login page, nothing signed in.
    ASSERT_NO_FATAL_FAILURE(startWithoutSessionBus());
    EXPECT_TRUE(app->waitFor<QWidget>(QStringLiteral("login_email_input"), 10000));
    EXPECT_FALSE(storedToken().isValid());
    app.reset();
    QSettings().clear();
}

TEST_F(FrontDeskRoundTwo, ADayInGermanAt1280x720) {
    ASSERT_NO_FATAL_FAILURE(signInInGerman());
    ASSERT_NO_FATAL_FAILURE(windowLength());
    ASSERT_NO_FATAL_FAILURE(dayList());
    ASSERT_NO_FATAL_FAILURE(checkOutWithHeldDeposit());
    ASSERT_NO_FATAL_FAILURE(folioInvoice());
    ASSERT_NO_FATAL_FAILURE(failedSaveSwatches());
    ASSERT_NO_FATAL_FAILURE(onlineOrders());
}

}  // namespace
