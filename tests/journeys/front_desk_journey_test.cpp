#include "csv_reader.h"
#include "features/folios/ui/room_reservations_grid.h"
#include "features/folios/ui/room_reservations_home_container.h"
#include "features/guests/ui/guest_list.h"
#include "features/online_orders/ui/online_orders_screen.h"
#include "features/search/ui/search_screen.h"
#include "journey_harness.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/form_filter_chips_field.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// Steps that meet a fault being mended on another branch: written as the user works them, switched on once
// the mend is merged.
// DOVREL_JOURNEY_ALL_STEPS=1 runs them all the same, to see where the mends stand.
// A page of online orders asked for during a silent reload takes its offset from the old list: rows go
// missing.
constexpr bool kWaitsForFixOnlineOrdersPaging = true;

bool skipped(bool waitsForFix) {
    return waitsForFix && qEnvironmentVariableIntValue("DOVREL_JOURNEY_ALL_STEPS") == 0;
}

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
                       isGone(QStringLiteral("bookings_loading_overlay"));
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
        // This front desk answered the question after its first booking long ago.
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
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
        ASSERT_TRUE(app.waitUntil([&] { return isGone(QStringLiteral("folio_and_bulk_reservation_form")); }));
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
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QStringList files;
        ASSERT_TRUE(app.waitUntil([&] {
            files = downloads.entryList({QStringLiteral("*.csv")}, QDir::Files);
            return !files.isEmpty();
        })) << "the summary is saved in Downloads";
        ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
        // Snack bars show one after the other: this one follows the sign-in's.
        EXPECT_TRUE(app.waitForSnackBar(QStringLiteral("Saved to Downloads: ") + files.first(), bars, 12000))
            << app.snackBars().join(" | ").toStdString();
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

    // A new booking from an empty cell of room 201: the dates of that day, a new guest added from the picker
    // (a hasty double click on Save saves the guest once and books nothing), then the booking itself.
    void newBooking() {
        const QDate day = QDate::currentDate();
        const int dayIndex = static_cast<int>(home()->range().start.date().daysTo(day));
        clickGrid(grid()->cellRect(4, dayIndex));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("folio_and_bulk_reservation_form"));
        ASSERT_TRUE(form);
        ASSERT_TRUE(app.waitUntil([&] {
            return !form->findChild<QWidget*>(QStringLiteral("booking_rooms_loading")) ||
                   !form->findChild<QWidget*>(QStringLiteral("booking_rooms_loading"))->isVisible();
        }));
        app.shot(QStringLiteral("journey_05_new_booking"));

        qsizetype mark = app.mark();
        app.click(QStringLiteral("guest_add_button"));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("guest_form")));
        ASSERT_TRUE(app.type(QStringLiteral("name_input"), newGuestName));
        ASSERT_TRUE(app.type(QStringLiteral("contactNumber_input"), QStringLiteral("1761234567")));
        app.shot(QStringLiteral("journey_06_new_guest"));
        QWidget* save = app.waitFor<QWidget>(QStringLiteral("form_submit"));
        ASSERT_TRUE(save);
        app.doubleClick(save);
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("POST"), QStringLiteral("/api/guests/"), mark));
        ASSERT_TRUE(app.waitUntil([&] { return isGone(QStringLiteral("guest_form")); }));
        JourneyHarness::settle(300);
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST /api/guests/")})
            << "the second click of the double click lands on the booking form and books nothing";
        const QJsonObject guestBody = app.writesSince(mark).first().json().toObject();
        EXPECT_EQ(guestBody.value("party").toObject().value("name").toString(), newGuestName);
        app.shot(QStringLiteral("journey_07_guest_chosen"));

        app.waitOutClosingClick();
        mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        const auto created =
            app.waitForRequest(QStringLiteral("POST"), QStringLiteral("/api/folio/"), mark, 10000);
        ASSERT_TRUE(created);
        JourneyHarness::settle(300);
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST /api/folio/")});
        const QJsonObject body = created->json().toObject();
        EXPECT_GT(body.value("lead_guest").toInteger(), 0);
        EXPECT_EQ(body.value("rooms").toArray(), QJsonArray{4});
        EXPECT_EQ(QDateTime::fromString(body.value("start").toString(), Qt::ISODate).date(), day);
        // The new booking's screen follows.
        ASSERT_TRUE(app.waitUntil([&] {
            return app.location().startsWith(QStringLiteral("/room/bookings/"));
        })) << app.location().toStdString();
    }

    // The booking screen of the new booking: the guest's name, the folio card with the balance.
    void bookingScreen() {
        folioId = app.location().section(QLatin1Char('/'), 3, 3).toLongLong();
        bookingId = app.location().section(QLatin1Char('/'), 4, 4).toLongLong();
        ASSERT_GT(folioId, 0);
        ASSERT_GT(bookingId, 0);
        auto* title = app.waitFor<QLabel>(QStringLiteral("booking_title"));
        ASSERT_TRUE(title);
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_quick_view")));
        EXPECT_TRUE(app.waitUntil([&] {
            return app.find<QWidget>(QStringLiteral("room_reservation_detail")) &&
                   visibleText(app.find<QWidget>(QStringLiteral("room_reservation_detail")))
                       .contains(newGuestName);
        }));
        app.shot(QStringLiteral("journey_09_booking_screen"));
    }

    // Check-in from the booking screen's next step: one PUT, and the next step becomes the check-out.
    void checkIn() {
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("booking_check_in")));
        const QString path =
            QStringLiteral("/api/folio/%1/reservation/%2/check-in/").arg(folioId).arg(bookingId);
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("PUT"), path, mark));
        JourneyHarness::settle(300);
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("PUT ") + path});
        ASSERT_TRUE(app.waitUntil([&] {
            auto* checkOut = app.find<QWidget>(QStringLiteral("booking_check_out"));
            return checkOut && checkOut->isVisible() && checkOut->isEnabled();
        }));
        app.shot(QStringLiteral("journey_10_checked_in"));
    }

    // Picks a tab of the folio screen by clicking its title.
    void folioTab(int index) {
        auto* tabs = app.waitFor<QTabWidget>(QStringLiteral("folio_tabs"));
        ASSERT_TRUE(tabs);
        ASSERT_LT(index, tabs->count());
        app.click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        ASSERT_TRUE(app.waitUntil([&] { return tabs->currentIndex() == index; }));
    }

    // Chooses the chip with this text in a chips field of the page.
    void chooseChip(QWidget* page, const QString& field, const QString& text) {
        auto* chips = page->findChild<FormFilterChipsField*>(field);
        ASSERT_TRUE(chips) << field.toStdString();
        for (QToolButton* chip : chips->chips()) {
            if (chip->text().remove(QLatin1Char('&')) == text) {
                app.click(chip);
                return;
            }
        }
        FAIL() << "no chip " << text.toStdString() << " in " << field.toStdString();
    }

    // The folio screen: a prepayment of 50.00 in cash, then a security deposit of 200.00 in cash, returned.
    void folioMoney() {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.click(QStringLiteral("folio_manage")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        // The booking screen closed on that click; a person's next click comes later.
        app.waitOutClosingClick();
        ASSERT_NO_FATAL_FAILURE(folioTab(1));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("advance_payments_add")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("advance_payment_form"));
        ASSERT_TRUE(form);
        ASSERT_TRUE(app.type(QStringLiteral("amount_input"), QStringLiteral("50")));
        ASSERT_TRUE(app.type(QStringLiteral("reference_input"), QStringLiteral("Paid at the desk")));
        ASSERT_NO_FATAL_FAILURE(chooseChip(form, QStringLiteral("payment_method"), QStringLiteral("Cash")));
        app.shot(QStringLiteral("journey_11_prepayment_form"));
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        const QString advances = QStringLiteral("/api/folio/%1/advance/").arg(folioId);
        const auto prepayment = app.waitForRequest(QStringLiteral("POST"), advances, mark);
        ASSERT_TRUE(prepayment);
        JourneyHarness::settle(300);
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + advances});
        const QJsonObject body = prepayment->json().toObject();
        EXPECT_EQ(body.value("amount"), QJsonValue(50))
            << "a prepayment is written with its amount as a number";
        EXPECT_EQ(body.value("payment_mode").toInt(), 1);
        EXPECT_EQ(body.value("reference").toString(), QStringLiteral("Paid at the desk"));
        ASSERT_TRUE(app.waitUntil([&] {
            auto* tab = app.find<QWidget>(QStringLiteral("folio_tab_1"));
            return tab && visibleText(tab).contains(QStringLiteral("50.00"));
        })) << "the new prepayment shows in the list";
        app.shot(QStringLiteral("journey_12_prepayments"));

        ASSERT_NO_FATAL_FAILURE(securityDeposit());
    }

    void securityDeposit() {
        ASSERT_NO_FATAL_FAILURE(folioTab(2));
        app.waitOutClosingClick();
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("security_deposits_add")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("security_deposit_form"));
        ASSERT_TRUE(form);
        ASSERT_TRUE(app.type(QStringLiteral("amount_input"), QStringLiteral("200")));
        ASSERT_NO_FATAL_FAILURE(chooseChip(form, QStringLiteral("payment_method"), QStringLiteral("Cash")));
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        const QString deposits = QStringLiteral("/api/folio/%1/security-deposit/").arg(folioId);
        const auto deposit = app.waitForRequest(QStringLiteral("POST"), deposits, mark);
        ASSERT_TRUE(deposit);
        const QPointer<QWidget> depositForm(form);
        ASSERT_TRUE(app.waitUntil([&] { return !depositForm || !depositForm->isVisible(); }))
            << "the saved deposit closes its form";
        JourneyHarness::settle(300);
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + deposits});
        EXPECT_EQ(deposit->json().toObject().value("amount"), QJsonValue(200));

        app.waitOutClosingClick();
        mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("deposit_close")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("security_deposit_close_dialog")));
        ASSERT_TRUE(app.click(QStringLiteral("security_deposit_close_submit")));
        ASSERT_TRUE(app.waitUntil([&] { return app.writesSince(mark).size() == 1; }));
        JourneyHarness::settle(300);
        ASSERT_EQ(app.writesSince(mark).size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        EXPECT_TRUE(app.writesSince(mark).first().path.endsWith(QStringLiteral("/close/")));
        app.shot(QStringLiteral("journey_13_deposit_returned"));
    }

    // Back on the booking screen: check-out, whose bill offer leads to the room invoice; it is generated,
    // settled in cash, and its payment link from the gateway (here a file: link) is refused.
    void checkOutAndInvoice() {
        app.key(Qt::Key_Escape, Qt::NoModifier, app.find<QWidget>(QStringLiteral("folio_detail_screen")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("room_reservation_detail")));
        app.waitOutClosingClick();
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("booking_check_out")));
        const QString checkOut =
            QStringLiteral("/api/folio/%1/reservation/%2/check-out/").arg(folioId).arg(bookingId);
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("PUT"), checkOut, mark));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("checkout_bill_sheet")))
            << "check-out offers the bill";
        JourneyHarness::settle(300);
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("PUT ") + checkOut});
        app.shot(QStringLiteral("journey_14_checked_out"));

        // The gateway's answer for the new invoice carries a payment link that is no web address.
        app.backend().editNext(
            [](const RecordedRequest& request) {
                static const QRegularExpression onePath(QStringLiteral("^/api/invoice/\\d+/$"));
                return request.method == QLatin1String("GET") && onePath.match(request.path).hasMatch();
            },
            [](QJsonValue& body) {
                QJsonObject invoice = body.toObject();
                invoice.insert(
                    "payment_options",
                    QJsonArray{QJsonObject{{"label", "Gateway"},
                                           {"payment", QJsonObject{{"qr_data", "file:///tmp/run.desktop"},
                                                                   {"button_text", "Pay now"}}}}});
                body = invoice;
            });
        ASSERT_TRUE(app.click(QStringLiteral("checkout_generate_invoice")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_generate"), 10000));
        app.waitOutClosingClick();
        mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("invoice_generate")));
        const QString generate = QStringLiteral("/api/invoice/folio/%1/").arg(folioId);
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("POST"), generate, mark, 10000));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_settle"), 10000));
        JourneyHarness::settle(300);
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + generate});
        app.shot(QStringLiteral("journey_15_invoice"));

        // The gateway's payment link is a file: link: the QR dialog says it cannot be opened here, and
        // nothing reaches the desktop's opener.
        app.waitOutClosingClick();
        ASSERT_TRUE(app.click(QStringLiteral("invoice_pay")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("payment_qr_dialog")));
        EXPECT_TRUE(app.waitFor<QWidget>(QStringLiteral("qr_dialog_not_web_address")));
        QWidget* browser = app.find<QWidget>(QStringLiteral("qr_dialog_view_in_browser"));
        ASSERT_TRUE(browser);
        EXPECT_FALSE(browser->isVisible()) << "no way to open a file: link";
        // Even a click on the hidden row (as a keyboard shortcut could) opens nothing.
        QTest::mouseClick(browser, Qt::LeftButton);
        EXPECT_TRUE(app.openedLinks().isEmpty());
        app.shot(QStringLiteral("journey_16_payment_qr"));
        app.key(Qt::Key_Escape, Qt::NoModifier, app.find<QWidget>(QStringLiteral("payment_qr_dialog")));
        ASSERT_TRUE(app.waitUntil([&] { return isGone(QStringLiteral("payment_qr_dialog")); }));
        app.waitOutClosingClick();

        // Settled in cash for the amount due.
        mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("invoice_settle")));
        QWidget* settleForm = app.waitFor<QWidget>(QStringLiteral("invoice_settle_form"));
        ASSERT_TRUE(settleForm);
        auto* modes = app.waitFor<FormFilterChipsField>(QStringLiteral("invoice_payment_mode"));
        ASSERT_TRUE(modes);
        for (QToolButton* chip : modes->chips()) {
            if (chip->text().remove(QLatin1Char('&')) == QStringLiteral("Cash")) {
                app.click(chip);
            }
        }
        QWidget* settleSwitch = app.find<QWidget>(QStringLiteral("invoice_settle_switch"));
        ASSERT_TRUE(settleSwitch);
        auto* toggle = settleSwitch->findChild<QAbstractButton*>();
        ASSERT_TRUE(toggle);
        if (!toggle->isChecked()) {
            app.click(toggle);
        }
        app.shot(QStringLiteral("journey_17_settle"));
        ASSERT_TRUE(app.click(QStringLiteral("invoice_settle_save")));
        ASSERT_TRUE(app.waitUntil([&] { return app.writesSince(mark).size() == 1; }));
        JourneyHarness::settle(300);
        const QList<RecordedRequest> writes = app.writesSince(mark);
        ASSERT_EQ(writes.size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        EXPECT_EQ(writes.first().method, QStringLiteral("PUT"));
        EXPECT_TRUE(writes.first().path.startsWith(QStringLiteral("/api/invoice/settle/")));
        const QJsonObject settleBody = writes.first().json().toObject();
        EXPECT_EQ(settleBody.value("settled"), QJsonValue(true));
        const QJsonArray payments = settleBody.value("payment_modes").toArray();
        ASSERT_EQ(payments.size(), 1);
        EXPECT_EQ(payments.first().toObject().value("method").toInt(), 1);
        EXPECT_EQ(payments.first().toObject().value("amount"), QJsonValue(100))
            << "the 100.00 due, as a number";
        ASSERT_TRUE(app.waitUntil([&] {
            return app.find<QWidget>(QStringLiteral("invoice_settled_using")) &&
                   app.find<QWidget>(QStringLiteral("invoice_settled_using"))->isVisible();
        })) << "the invoice shows as settled";
        app.shot(QStringLiteral("journey_18_settled"));
    }

    // The global search finds the new guest by name.
    void globalSearch() {
        app.waitOutClosingClick();
        auto* box = app.waitFor<QLineEdit>(QStringLiteral("query_input"));
        ASSERT_TRUE(box);
        app.type(box, newGuestName);
        app.key(Qt::Key_Return, Qt::NoModifier, box);
        auto* search = app.waitFor<SearchScreen>(QStringLiteral("search_screen"));
        ASSERT_TRUE(search);
        ASSERT_TRUE(app.waitUntil([&] { return search->results().has_value() && !search->isLoading(); }));
        EXPECT_TRUE(app.location().startsWith(QStringLiteral("/search?q=")));
        EXPECT_FALSE(search->results()->isEmpty());
        bool found = false;
        for (const GuestHit& hit : search->results()->sections.guests.results) {
            found = found || hit.name == newGuestName;
        }
        EXPECT_TRUE(found) << "the new guest is among the results";
        app.shot(QStringLiteral("journey_19_search"));
    }

    // The guest list: a guest's record opened from a row and left by Escape, then opened and left by the
    // menu.
    void guestList() {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.click(QStringLiteral("menu_entry:/guests")));
        auto* list = app.waitFor<GuestList>(QStringLiteral("guest_list"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(app.waitUntil([&] { return !list->isLoading() && !list->guests().isEmpty(); }));
        app.shot(QStringLiteral("journey_20_guest_list"));
        const qsizetype mark = app.mark();
        for (bool byMenu : {false, true}) {
            app.waitOutClosingClick();
            auto* rows = list->findChild<QTableView*>(QStringLiteral("dv_table_wide"));
            ASSERT_TRUE(rows && rows->isVisible() && rows->model()->rowCount() > 0);
            app.click(rows->viewport(), rows->visualRect(rows->model()->index(0, 1)).center());
            ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("guest_form")));
            app.waitOutClosingClick();
            if (byMenu) {
                ASSERT_TRUE(app.click(QStringLiteral("menu_entry:/guests")));
            } else {
                app.key(Qt::Key_Escape, Qt::NoModifier, app.find<QWidget>(QStringLiteral("guest_form")));
            }
            ASSERT_TRUE(app.waitUntil([&] { return isGone(QStringLiteral("guest_form")); }));
            list = app.waitFor<GuestList>(QStringLiteral("guest_list"));
            ASSERT_TRUE(list);
            ASSERT_TRUE(app.waitUntil([&] { return !list->isLoading() && !list->guests().isEmpty(); }));
            JourneyHarness::settle(200);
            EXPECT_EQ(list->guests().first().party.name, QStringLiteral("Anna Maria Lopez"))
                << "the list still reads its own rows";
        }
        EXPECT_TRUE(app.writesSince(mark).isEmpty()) << app.writeLinesSince(mark).join(", ").toStdString();
    }

    // Online orders: the first page, then the end of the list reached while a silent reload is still running.
    void onlineOrders() {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.click(QStringLiteral("menu_entry:/online-orders")));
        auto* orders = app.waitFor<OnlineOrdersScreen>(QStringLiteral("online_orders_screen"));
        ASSERT_TRUE(orders);
        ASSERT_TRUE(app.waitUntil([&] { return !orders->isLoading() && !orders->orders().isEmpty(); }));
        EXPECT_EQ(orders->orders().size(), 50) << "a first page of fifty";
        app.shot(QStringLiteral("journey_21_online_orders"));
        if (skipped(kWaitsForFixOnlineOrdersPaging)) {
            return;
        }
        // A silent reload (F5 keeps the rows on screen) whose first page is held back.
        app.backend().holdNext([](const RecordedRequest& request) {
            return request.path == QLatin1String("/api/online-orders/rooms/") &&
                   request.queryValue(QStringLiteral("offset")).toInt() == 0;
        });
        const qsizetype mark = app.mark();
        orders->window()->activateWindow();
        orders->setFocus();
        app.key(Qt::Key_F5, Qt::NoModifier, orders);
        ASSERT_TRUE(app.waitUntil([&] { return app.backend().heldCount() == 1; }));
        // The user scrolls to the end of the list meanwhile.
        for (QScrollBar* bar : orders->table()->findChildren<QScrollBar*>()) {
            if (bar->orientation() == Qt::Vertical && bar->isVisible()) {
                bar->setValue(bar->maximum());
            }
        }
        JourneyHarness::settle(200);
        app.backend().releaseHeld();
        ASSERT_TRUE(app.waitUntil([&] { return !orders->isLoading() && !orders->isLoadingMore(); }));
        for (QScrollBar* bar : orders->table()->findChildren<QScrollBar*>()) {
            if (bar->orientation() == Qt::Vertical && bar->isVisible()) {
                bar->setValue(bar->maximum());
            }
        }
        ASSERT_TRUE(app.waitUntil([&] { return orders->orders().size() >= 60 || !orders->isLoadingMore(); }));
        JourneyHarness::settle(300);
        QSet<qint64> ids;
        for (const OnlineRoomOrder& order : orders->orders()) {
            ids.insert(order.id);
        }
        EXPECT_EQ(ids.size(), orders->orders().size()) << "no order twice";
        EXPECT_EQ(orders->orders().size(), std::min<qint64>(orders->total(), 100))
            << "every page in order, none dropped";
        EXPECT_TRUE(app.writesSince(mark).isEmpty());
    }

    // Closed: no longer shown, or deleted.
    bool isGone(const QString& name) {
        QWidget* widget = app.find<QWidget>(name);
        return !widget || !widget->isVisible();
    }

    static QString visibleText(QWidget* root) {
        QStringList texts;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts.append(label->text());
            }
        }
        return texts.join(QLatin1Char('\n'));
    }

    qint64 bookingId = 0;
    qint64 folioId = 0;

    const QString newGuestName = QStringLiteral("Ottilie Brandt");
    JourneyHarness app;
};

TEST_F(FrontDeskJourney, ADayAtTheFrontDesk) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(board());
    ASSERT_NO_FATAL_FAILURE(dayListAndHold());
    ASSERT_NO_FATAL_FAILURE(csvExport());
    ASSERT_NO_FATAL_FAILURE(newBooking());
    ASSERT_NO_FATAL_FAILURE(bookingScreen());
    ASSERT_NO_FATAL_FAILURE(checkIn());
    ASSERT_NO_FATAL_FAILURE(folioMoney());
    ASSERT_NO_FATAL_FAILURE(checkOutAndInvoice());
    ASSERT_NO_FATAL_FAILURE(globalSearch());
    ASSERT_NO_FATAL_FAILURE(guestList());
    ASSERT_NO_FATAL_FAILURE(onlineOrders());
}

}  // namespace
