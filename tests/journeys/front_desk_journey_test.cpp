#include "app_localizations.h"
#include "csv_reader.h"
#include "features/board/ui/room_reservations_grid.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/credit/ui/company_ledger_screen.h"
#include "features/guests/ui/guest_list.h"
#include "features/online_orders/ui/online_orders_screen.h"
#include "features/search/ui/search_results_view.h"
#include "features/search/ui/search_screen.h"
#include "journey_harness.h"
#include "pdf_tools.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/snack_bar_messenger.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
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
        // The holds follow the day's bookings: the user scrolls down to the card.
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("ota_hold_1")));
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
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST /api/guests/")})
            << "the second click of the double click lands on the booking form and books nothing: "
            << app.writeLinesSince(mark).join(", ").toStdString();
        // The new guest as typed: the name and the phone number with the property's country code.
        const QJsonObject guestBody = app.writesSince(mark).first().json().toObject();
        EXPECT_EQ(guestBody, (QJsonObject{{"dob", QJsonValue::Null},
                                          {"food_allergies", ""},
                                          {"id", 0},
                                          {"id_card_number", ""},
                                          {"id_card_type", QJsonValue::Null},
                                          {"loyalty_tier", 1},
                                          {"nationality", "DE"},
                                          {"notes", ""},
                                          {"party", QJsonObject{{"address", ""},
                                                                {"city_district_town", ""},
                                                                {"contact_number", 1761234567},
                                                                {"contact_number_country_code", 49},
                                                                {"country", "DE"},
                                                                {"email", ""},
                                                                {"id", 0},
                                                                {"name", newGuestName},
                                                                {"pincode", ""},
                                                                {"state", ""},
                                                                {"tax_number", ""}}},
                                          {"special_requests", ""},
                                          {"tags", QJsonArray()}}))
            << QJsonDocument(guestBody).toJson().toStdString();
        app.shot(QStringLiteral("journey_07_guest_chosen"));

        app.waitOutClosingClick();
        mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        const auto created =
            app.waitForRequest(QStringLiteral("POST"), QStringLiteral("/api/folio/"), mark, 10000);
        ASSERT_TRUE(created);
        ASSERT_TRUE(screenAtRest());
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

    // Check-in from the booking screen's next step. The backend refuses the first try: the screen says why
    // and stays as it was. The second is one PUT without a body, and the next step becomes the check-out.
    void checkIn() {
        // The screen finishes loading the balance under its overlay first.
        ASSERT_TRUE(app.waitForClickable(QStringLiteral("booking_check_in"), 10000));
        const QString path =
            QStringLiteral("/api/folio/%1/reservation/%2/check-in/").arg(folioId).arg(bookingId);
        ASSERT_NO_FATAL_FAILURE(refusedOnTheBookingScreen(
            QStringLiteral("booking_check_in"), path, QStringLiteral("Room 201 is still being cleaned."),
            AppLocalizations::current().folioCheckedInSuccess()));
        app.shot(QStringLiteral("journey_10a_check_in_refused"));

        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("booking_check_in")));
        const auto sent = app.waitForRequest(QStringLiteral("PUT"), path, mark);
        ASSERT_TRUE(sent);
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("PUT ") + path});
        EXPECT_TRUE(sent->body.isEmpty()) << "a check-in carries no body: " << sent->body.toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            auto* checkOut = app.find<QWidget>(QStringLiteral("booking_check_out"));
            return checkOut && checkOut->isVisible() && checkOut->isEnabled();
        }));
        ASSERT_TRUE(bookingSettled());
        app.shot(QStringLiteral("journey_10_checked_in"));
    }

    // The backend refuses the next press of the booking screen's step button: the error shows in a snack
    // bar with the backend's reason, the step stays on screen, nothing reports success and the folio is not
    // read again as if it had changed. The user reads the message and lets it go.
    void refusedOnTheBookingScreen(const QString& button, const QString& path, const QString& reason,
                                   const QString& success) {
        replyNext(QStringLiteral("PUT"), path, reason);
        const qsizetype bars = app.snackBars().size();
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(button));
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("PUT"), path, mark));
        ASSERT_TRUE(app.waitForSnackBarWith(reason, bars)) << app.snackBars().join(" | ").toStdString();
        ASSERT_TRUE(bookingSettled());
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("PUT ") + path});
        EXPECT_FALSE(app.snackBars().mid(bars).contains(success))
            << app.snackBars().join(" | ").toStdString();
        EXPECT_TRUE(app.requestsSince(mark, QStringLiteral("GET"),
                                      QStringLiteral("/api/folio/detail/%1/").arg(folioId))
                        .isEmpty())
            << "the booking is not loaded again as if it had changed";
        auto* step = app.find<QWidget>(button);
        EXPECT_TRUE(step && step->isVisible() && step->isEnabled()) << "the step is still to do";
        EXPECT_FALSE(app.find<QWidget>(QStringLiteral("checkout_bill_sheet")) &&
                     app.find<QWidget>(QStringLiteral("checkout_bill_sheet"))->isVisible());
        app.letTimePass(kDefaultSnackBarTime);
    }

    // The backend refuses the next request with this method and path, with a 400 and this reason.
    void replyNext(const QString& method, const QString& path, const QString& reason) {
        app.backend().replyNext(
            [method, path](const RecordedRequest& request) {
                return request.method == method && request.path == path;
            },
            ScriptedReply::json(400, QJsonObject{{"detail", reason}}));
    }

    // The booking screen shows its booking with the balance known and nothing loading.
    bool bookingSettled() {
        return app.waitUntil(
            [&] {
                auto* detail = app.find<RoomReservationDetail>(QStringLiteral("room_reservation_detail"));
                return detail && detail->isVisible() && detail->isReady() && !detail->isBusy() &&
                       detail->balance() && isGone(QStringLiteral("full_screen_transparent_progress"));
            },
            10000);
    }

    // Picks a tab of the folio screen by clicking its title.
    void folioTab(int index) { ASSERT_TRUE(app.clickTab(QStringLiteral("folio_tabs"), index)); }

    // Chooses the chip with this text in a chips field of the page.
    void chooseChip(QWidget* page, const QString& field, const QString& text) {
        ASSERT_TRUE(app.chooseChip(page, field, text));
    }

    // The folio screen: a prepayment of 50.00 in cash, then a security deposit of 200.00 in cash, returned.
    void folioMoney() {
        app.waitOutClosingClick();
        // The folio card lies below the fold of the booking screen.
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("folio_manage")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        // The booking screen closed on that click; a person's next click comes later.
        app.waitOutClosingClick();
        ASSERT_NO_FATAL_FAILURE(folioTab(1));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("advance_payments_add")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("advance_payment_form"));
        ASSERT_TRUE(form);
        ASSERT_TRUE(app.type(QStringLiteral("amount_input"), QStringLiteral("50")));
        ASSERT_TRUE(app.type(QStringLiteral("reference_input"), QStringLiteral("Paid at the desk")));
        ASSERT_NO_FATAL_FAILURE(chooseChip(form, QStringLiteral("payment_method"), QStringLiteral("Cash")));
        app.shot(QStringLiteral("journey_11_prepayment_form"));
        // A confirmation still shows over the form's Save (the check-in's does for a quick user; one is shown
        // here, so that the step does not hang on how long the steps before it took): the click goes through
        // it.
        QWidget* save = app.waitFor<QWidget>(QStringLiteral("form_submit"));
        ASSERT_TRUE(save);
        app.scrollIntoView(save);
        app.letTimePass(kDefaultSnackBarTime);
        SnackBarMessenger* messenger = SnackBarMessenger::of(save);
        const QPointer<SnackBar> over =
            messenger->showSnackBar(QStringLiteral("Checked in"), MessageType::success);
        EXPECT_TRUE(app.waitUntil([&] { return snackBarOver(save); }, 10000))
            << "no snack bar lies over Save: " << app.snackBars().join(" | ").toStdString();
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        if (over && messenger->current() == over) {
            messenger->hideCurrentSnackBar();
        }
        const QString advances = QStringLiteral("/api/folio/%1/advance/").arg(folioId);
        const auto prepayment = app.waitForRequest(QStringLiteral("POST"), advances, mark);
        ASSERT_TRUE(prepayment);
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + advances});
        // A new held prepayment, its amount as a number.
        QJsonObject body = prepayment->json().toObject();
        EXPECT_TRUE(QDateTime::fromString(body.take("created").toString(), Qt::ISODate).isValid());
        EXPECT_EQ(body, (QJsonObject{{"amount", 50},
                                     {"doc_no_string", ""},
                                     {"folio_display_id", QJsonValue::Null},
                                     {"folio_id", QJsonValue::Null},
                                     {"guest_name", ""},
                                     {"id", 0},
                                     {"payment_mode", 1},
                                     {"recorded_by_name", ""},
                                     {"reference", "Paid at the desk"},
                                     {"status", "held"}}))
            << QJsonDocument(body).toJson().toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            auto* tab = app.find<QWidget>(QStringLiteral("folio_tab_1"));
            return tab && visibleText(tab).contains(QStringLiteral("50.00"));
        })) << "the new prepayment shows in the list";
        app.shot(QStringLiteral("journey_12_prepayments"));

        ASSERT_NO_FATAL_FAILURE(securityDeposit());
    }

    // A deposit of 200.00 in cash: the backend refuses the first save, which keeps the form open with its
    // reason; the second is saved. At check-out 30.00 of it is kept and 170.00 returned.
    void securityDeposit() {
        ASSERT_NO_FATAL_FAILURE(folioTab(2));
        app.waitOutClosingClick();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("security_deposits_add")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("security_deposit_form"));
        ASSERT_TRUE(form);
        // Taken before the save: the closed form may already be deleted once the request is seen.
        const QPointer<QWidget> depositForm(form);
        ASSERT_TRUE(app.type(QStringLiteral("amount_input"), QStringLiteral("200")));
        ASSERT_NO_FATAL_FAILURE(chooseChip(form, QStringLiteral("payment_method"), QStringLiteral("Cash")));
        const QString deposits = QStringLiteral("/api/folio/%1/security-deposit/").arg(folioId);
        const QString refusal = QStringLiteral("The deposit book is closed for the night.");
        replyNext(QStringLiteral("POST"), deposits, refusal);
        const qsizetype bars = app.snackBars().size();
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("POST"), deposits, mark));
        ASSERT_TRUE(app.waitUntil([&] {
            return (depositForm && visibleText(depositForm).contains(refusal)) ||
                   !app.snackBars().mid(bars).filter(refusal).isEmpty();
        })) << "the refusal is shown";
        ASSERT_TRUE(screenAtRest());
        EXPECT_TRUE(depositForm && depositForm->isVisible()) << "a refused deposit keeps its form open";
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + deposits});
        app.shot(QStringLiteral("journey_12a_deposit_refused"));

        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        const auto deposit = app.waitForRequest(QStringLiteral("POST"), deposits, mark);
        ASSERT_TRUE(deposit);
        ASSERT_TRUE(app.waitUntil([&] { return !depositForm || !depositForm->isVisible(); }))
            << "the saved deposit closes its form";
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + deposits});
        QJsonObject sent = deposit->json().toObject();
        EXPECT_TRUE(QDateTime::fromString(sent.take("created").toString(), Qt::ISODate).isValid());
        EXPECT_EQ(sent, (QJsonObject{{"amount", 200},
                                     {"closed_at", QJsonValue::Null},
                                     {"closed_by_name", ""},
                                     {"doc_no_string", ""},
                                     {"expires_on", QJsonValue::Null},
                                     {"forfeited_amount", 0},
                                     {"forfeited_doc_no_string", ""},
                                     {"guest_name", ""},
                                     {"id", 0},
                                     {"kind", 1},
                                     {"notes", ""},
                                     {"payment_mode", 1},
                                     {"recorded_by_name", ""},
                                     {"reference", ""},
                                     {"returned_amount", 0},
                                     {"status", "held"}}))
            << QJsonDocument(sent).toJson().toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            auto* tab = app.find<QWidget>(QStringLiteral("folio_tab_2"));
            return tab && visibleText(tab).contains(QStringLiteral("200.00"));
        })) << "the deposit shows in the list";

        app.waitOutClosingClick();
        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("deposit_close")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("security_deposit_close_dialog")));
        ASSERT_TRUE(app.type(QStringLiteral("security_deposit_kept"), QStringLiteral("30")));
        ASSERT_TRUE(app.click(QStringLiteral("security_deposit_close_submit")));
        ASSERT_TRUE(app.waitUntil([&] { return app.writesSince(mark).size() == 1; }));
        ASSERT_TRUE(screenAtRest());
        ASSERT_EQ(app.writesSince(mark).size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        const RecordedRequest close = app.writesSince(mark).first();
        EXPECT_EQ(close.method, QStringLiteral("POST"));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^/api/folio/%1/security-deposit/\\d+/close/$").arg(folioId))
                .match(close.path)
                .hasMatch())
            << close.path.toStdString();
        EXPECT_EQ(close.json().toObject(), (QJsonObject{{"forfeited", "30.00"}, {"returned", "170.00"}}))
            << close.body.toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            auto* tab = app.find<QWidget>(QStringLiteral("folio_tab_2"));
            return tab && visibleText(tab).contains(QStringLiteral("Part retained"));
        })) << "the deposit shows as part retained: "
            << visibleText(app.find<QWidget>("folio_tab_2")).toStdString();
        app.shot(QStringLiteral("journey_13_deposit_returned"));
    }

    // The booking's extras: two extra beds at the item's own price.
    void extra() {
        app.waitOutClosingClick();
        // Closing the folio screen reloads the booking under its overlay.
        ASSERT_TRUE(bookingSettled());
        auto* tabs = app.waitFor<QTabWidget>(QStringLiteral("booking_tabs"));
        ASSERT_TRUE(tabs);
        app.scrollIntoView(tabs->tabBar());
        app.click(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
        ASSERT_TRUE(app.waitUntil([&] { return tabs->currentIndex() == 1; }));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("reservation_addons_add")));
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("reservation_addons_add")));
        QWidget* form = app.waitFor<QWidget>(QStringLiteral("reservation_addon_form"));
        ASSERT_TRUE(form);
        auto* items = form->findChild<QComboBox*>(QStringLiteral("item_input"));
        ASSERT_TRUE(items);
        auto* price = form->findChild<QLineEdit*>(QStringLiteral("price_input"));
        ASSERT_TRUE(price);
        const int extraBed = items->findText(QStringLiteral("Extra bed"), Qt::MatchStartsWith);
        ASSERT_GE(extraBed, 0) << "the property's extras are offered";
        // Chosen with the arrow keys on the focused list, as a user tabbing back from the price the form
        // opens in does.
        ASSERT_TRUE(app.waitUntil([&] { return price->window()->focusWidget() == price; }))
            << "the form opens in the price";
        for (int step = 0; step < 20 && app.focused() != items; ++step) {
            app.key(Qt::Key_Backtab);
        }
        ASSERT_EQ(app.focused(), items) << "the item list is reached with Shift+Tab";
        for (int step = 0; step < items->count() && items->currentIndex() != extraBed; ++step) {
            app.key(items->currentIndex() < extraBed ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier, items);
        }
        ASSERT_EQ(items->currentIndex(), extraBed);
        EXPECT_EQ(price->text(), QStringLiteral("25.00")) << "the item's price is filled in";
        auto* quantity = form->findChild<QLineEdit*>(QStringLiteral("quantity_input"));
        ASSERT_TRUE(quantity);
        app.type(quantity, QStringLiteral("2"));
        app.shot(QStringLiteral("journey_14a_extra_form"));
        const QPointer<QWidget> extraForm(form);
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        const QString addOns =
            QStringLiteral("/api/folio/%1/reservation/%2/addons/").arg(folioId).arg(bookingId);
        const auto saved = app.waitForRequest(QStringLiteral("POST"), addOns, mark);
        ASSERT_TRUE(saved);
        ASSERT_TRUE(app.waitUntil([&] { return !extraForm || !extraForm->isVisible(); }))
            << "the saved extra closes its form";
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + addOns});
        const QJsonObject body = saved->json().toObject();
        EXPECT_EQ(body.keys(), (QStringList{"created", "id", "item", "price", "quantity"}));
        EXPECT_EQ(body.value("id"), QJsonValue(0));
        EXPECT_EQ(body.value("item"), QJsonValue(701));
        EXPECT_EQ(body.value("price"), QJsonValue(25)) << "an extra's price is written as a number";
        EXPECT_EQ(body.value("quantity"), QJsonValue(2));
        EXPECT_TRUE(QDateTime::fromString(body.value("created").toString(), Qt::ISODate).isValid());
        ASSERT_TRUE(app.waitUntil([&] {
            for (QLabel* title : app.findAll<QLabel>(QStringLiteral("addon_title"))) {
                if (title->text().startsWith(QStringLiteral("Extra bed"))) {
                    return true;
                }
            }
            return false;
        })) << "the new extra shows on the booking";
        bool quantityShown = false;
        for (QLabel* line : app.findAll<QLabel>(QStringLiteral("addon_quantity"))) {
            quantityShown = quantityShown || line->text().contains(QStringLiteral("2x 25.00"));
        }
        EXPECT_TRUE(quantityShown);
        app.shot(QStringLiteral("journey_14b_extra"));
    }

    // Back on the booking screen: check-out, whose bill offer leads to the room invoice; it is generated,
    // settled in cash, and its payment link from the gateway (here a file: link) is refused.
    void checkOutAndInvoice() {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.clickBack(app.find<QWidget>(QStringLiteral("folio_detail_screen"))));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("room_reservation_detail")));
        ASSERT_NO_FATAL_FAILURE(extra());
        app.waitOutClosingClick();
        // The backend refuses the first check-out; the second is one PUT without a body.
        const QString checkOut =
            QStringLiteral("/api/folio/%1/reservation/%2/check-out/").arg(folioId).arg(bookingId);
        ASSERT_NO_FATAL_FAILURE(refusedOnTheBookingScreen(
            QStringLiteral("booking_check_out"), checkOut, QStringLiteral("The minibar count is still open."),
            AppLocalizations::current().folioCheckedOutSuccess()));
        qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("booking_check_out")));
        const auto checkedOut = app.waitForRequest(QStringLiteral("PUT"), checkOut, mark);
        ASSERT_TRUE(checkedOut);
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("checkout_bill_sheet")))
            << "check-out offers the bill";
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("PUT ") + checkOut});
        EXPECT_TRUE(checkedOut->body.isEmpty()) << checkedOut->body.toStdString();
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
        // The backend refuses the first generation: the draft stays a draft and says why.
        const QString generate = QStringLiteral("/api/invoice/folio/%1/").arg(folioId);
        const QString refusal = QStringLiteral("The invoice series is locked for the year-end count.");
        replyNext(QStringLiteral("POST"), generate, refusal);
        qsizetype bars = app.snackBars().size();
        mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_generate")));
        ASSERT_TRUE(app.waitForRequest(QStringLiteral("POST"), generate, mark, 10000));
        ASSERT_TRUE(app.waitUntil([&] {
            return visibleText(app.topWindow()).contains(refusal) ||
                   !app.snackBars().mid(bars).filter(refusal).isEmpty();
        })) << "the refusal is shown";
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + generate});
        EXPECT_FALSE(app.find<QWidget>(QStringLiteral("invoice_settle")) &&
                     app.find<QWidget>(QStringLiteral("invoice_settle"))->isVisible())
            << "nothing was generated to settle";
        app.shot(QStringLiteral("journey_15a_invoice_refused"));

        // The notice offers Refresh, which brings the draft back.
        QWidget* notice = app.waitFor<QWidget>(QStringLiteral("invoice_draft_notice"));
        ASSERT_TRUE(notice);
        QWidget* refresh = notice->findChild<QWidget*>(QStringLiteral("full_page_notice_refresh"));
        ASSERT_TRUE(refresh);
        app.click(refresh);
        mark = app.mark();
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_generate"), 10000));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_generate")));
        const auto generated = app.waitForRequest(QStringLiteral("POST"), generate, mark, 10000);
        ASSERT_TRUE(generated);
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_settle"), 10000));
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + generate});
        EXPECT_TRUE(generated->body.isEmpty())
            << "the generation carries no body: " << generated->body.toStdString();
        app.shot(QStringLiteral("journey_15_invoice"));

        // The gateway's payment link is a file: link: the QR dialog says it cannot be opened here, and
        // nothing reaches the desktop's opener.
        app.waitOutClosingClick();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_pay")));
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
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_settle")));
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
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_settle_save")));
        ASSERT_TRUE(app.waitUntil([&] { return app.writesSince(mark).size() == 1; }));
        ASSERT_TRUE(screenAtRest());
        const QList<RecordedRequest> writes = app.writesSince(mark);
        ASSERT_EQ(writes.size(), 1) << app.writeLinesSince(mark).join(", ").toStdString();
        EXPECT_EQ(writes.first().method, QStringLiteral("PUT"));
        EXPECT_TRUE(writes.first().path.startsWith(QStringLiteral("/api/invoice/settle/")));
        // The night (140.00) and the two extra beds (50.00), the booking's prices including the tax, less the
        // 50.00 prepaid and the 30.00 kept of the deposit, which the backend charges to the bill as a
        // prepayment of its own: the 110.00 due, in cash, as a number.
        EXPECT_EQ(writes.first().json().toObject(),
                  (QJsonObject{{"payment_modes", QJsonArray{QJsonObject{{"amount", 110}, {"method", 1}}}},
                               {"settled", true}}))
            << writes.first().body.toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            return app.find<QWidget>(QStringLiteral("invoice_settled_using")) &&
                   app.find<QWidget>(QStringLiteral("invoice_settled_using"))->isVisible();
        })) << "the invoice shows as settled";
        app.shot(QStringLiteral("journey_18_settled"));
        ASSERT_NO_FATAL_FAILURE(invoicePdf());
    }

    // The settled invoice shared as a PDF into Downloads, and read back.
    void invoicePdf() {
        app.waitOutClosingClick();
        const qsizetype bars = app.snackBars().size();
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_share")));
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QStringList files;
        ASSERT_TRUE(app.waitUntil(
            [&] {
                files = downloads.entryList({QStringLiteral("*.pdf")}, QDir::Files);
                return !files.isEmpty();
            },
            15000))
            << "the invoice is saved in Downloads";
        ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
        // Snack bars show one after the other; this one is checked at the end of the day.
        expectedLater.append({QStringLiteral("Saved to Downloads: ") + files.first(), bars});
        EXPECT_TRUE(app.writesSince(mark).isEmpty()) << app.writeLinesSince(mark).join(", ").toStdString();
        QFile file(downloads.filePath(files.first()));
        ASSERT_TRUE(app.waitUntil([&] { return isWholePdf(file.fileName()); })) << "the PDF is written whole";
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        ASSERT_TRUE(pdf.startsWith("%PDF")) << "a PDF document";
        const QString text = poppler(QStringLiteral("pdftotext"), pdf);
        EXPECT_TRUE(text.contains(newGuestName)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("110.00")))
            << "the amount paid at check-out: " << text.toStdString();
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
        // The results are painted as tiles; the view names the tile of each hit it shows.
        auto* shownResults = search->findChild<SearchResultsView*>(QStringLiteral("search_results"));
        ASSERT_TRUE(shownResults && shownResults->isVisible());
        bool found = false;
        for (const QString& key : shownResults->tileKeys()) {
            found = found || (key.startsWith(QStringLiteral("search_guest_")) &&
                              shownResults->tile(key)->title == newGuestName);
        }
        EXPECT_TRUE(found) << "the new guest is among the results shown";
        app.shot(QStringLiteral("journey_19_search"));
    }

    // The guest list: a guest's record opened from a row and left by Escape, then opened and left by the
    // menu.
    void guestList() {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("/guests")));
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
                ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("/guests")));
            } else {
                app.key(Qt::Key_Escape, Qt::NoModifier, app.find<QWidget>(QStringLiteral("guest_form")));
            }
            ASSERT_TRUE(app.waitUntil([&] { return isGone(QStringLiteral("guest_form")); }));
            list = app.waitFor<GuestList>(QStringLiteral("guest_list"));
            ASSERT_TRUE(list);
            ASSERT_TRUE(app.waitUntil([&] { return !list->isLoading() && !list->guests().isEmpty(); }));
            ASSERT_TRUE(screenAtRest());
            EXPECT_EQ(list->guests().first().party.name, QStringLiteral("Anna Maria Lopez"))
                << "the list still reads its own rows";
        }
        EXPECT_TRUE(app.writesSince(mark).isEmpty()) << app.writeLinesSince(mark).join(", ").toStdString();
    }

    // Scrolls the online orders to their end, as a user drags the scroll bar down.
    static void scrollToEnd(OnlineOrdersScreen* orders) {
        for (QScrollBar* bar : orders->table()->findChildren<QScrollBar*>()) {
            if (bar->orientation() == Qt::Vertical && bar->isVisible()) {
                bar->setValue(bar->maximum());
            }
        }
    }

    // Every request the client sent has reached the backend and been answered, but those it holds back.
    ::testing::AssertionResult onlyHeldUnanswered() {
        if (app.waitUntil([&] { return unansweredRequestCount() == app.backend().heldCount(); })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "waited for the requests sent to be answered or held; " << unansweredRequestCount()
               << " unanswered, " << app.backend().heldCount() << " held";
    }

    // Pages to the end of the online orders; true once every order shows.
    bool pageToTheEnd(OnlineOrdersScreen* orders) {
        for (int page = 0; page < 5 && orders->orders().size() < orders->total(); ++page) {
            const qsizetype shown = orders->orders().size();
            scrollToEnd(orders);
            app.waitUntil([&] { return orders->orders().size() > shown && !orders->isLoadingMore(); });
        }
        return orders->orders().size() == orders->total();
    }

    // Confirms the first order, which waits for its payment, through its row's action and the payment dialog.
    void confirmFirstOrder(OnlineOrdersScreen* orders) {
        ASSERT_TRUE(orders->canConfirm()) << "the front desk's manager confirms online orders";
        const OnlineRoomOrder order = orders->orders().first();
        ASSERT_EQ(order.status, OnlineOrderStatus::waiting);
        ASSERT_TRUE(order.reservationId);
        const QString rowKey = QStringLiteral("online_order_%1").arg(order.id);
        ASSERT_FALSE(orders->table()->trailingOfRow(rowKey).isEmpty()) << "a waiting order can be confirmed";
        auto* rows = orders->table()->findChild<QTableView*>(QStringLiteral("dv_table_wide"));
        ASSERT_TRUE(rows && rows->isVisible());
        // The action sits at the right end of the row, which the user scrolls back up to.
        const QModelIndex actionCell = rows->model()->index(0, rows->model()->columnCount() - 1);
        rows->scrollTo(actionCell);
        QCoreApplication::processEvents();
        const QRect actions = rows->visualRect(actionCell);
        const qsizetype bars = app.snackBars().size();
        const qsizetype mark = app.mark();
        app.click(rows->viewport(), QPoint(actions.right() - 30, actions.center().y()));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("booking_engine_payment_dialog")));
        app.shot(QStringLiteral("journey_22_confirm_order"));
        ASSERT_TRUE(app.click(QStringLiteral("payment_dialog_confirm")));
        const QString confirm = QStringLiteral("/api/folio/%1/reservation/%2/confirm-booking-engine-payment/")
                                    .arg(order.folioId)
                                    .arg(*order.reservationId);
        const auto sent = app.waitForRequest(QStringLiteral("POST"), confirm, mark);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->json(), QJsonValue(QJsonObject())) << "the confirmation carries an empty object";
        // Snack bars show one after the other; this one is checked at the end of the day.
        expectedLater.append({AppLocalizations::current().folioBookingConfirmed(), bars});
        confirmedOrder = order.id;
        confirmMark = mark;
    }

    // The confirmed order's row, once the list has reloaded: confirmed, with nothing left to confirm.
    void expectConfirmed(OnlineOrdersScreen* orders) {
        const QString rowKey = QStringLiteral("online_order_%1").arg(confirmedOrder);
        ASSERT_TRUE(app.waitUntil([&] {
            for (const OnlineRoomOrder& order : orders->orders()) {
                if (order.id == confirmedOrder) {
                    return order.status == OnlineOrderStatus::confirmed;
                }
            }
            return false;
        })) << "the row shows the order confirmed";
        EXPECT_TRUE(orders->table()->trailingOfRow(rowKey).isEmpty());
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writesSince(confirmMark).size(), 1)
            << app.writeLinesSince(confirmMark).join(", ").toStdString();
    }

    // Online orders: the first page, the next one at the end of the list, an order confirmed; then the end of
    // the list reached while the reload after a confirmation is still running.
    void onlineOrders() {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("/online-orders")));
        auto* orders = app.waitFor<OnlineOrdersScreen>(QStringLiteral("online_orders_screen"));
        ASSERT_TRUE(orders);
        ASSERT_TRUE(app.waitUntil([&] { return !orders->isLoading() && !orders->orders().isEmpty(); }));
        EXPECT_EQ(orders->orders().size(), 50) << "a first page of fifty";
        ASSERT_EQ(orders->total(), 150);
        app.shot(QStringLiteral("journey_21_online_orders"));
        scrollToEnd(orders);
        ASSERT_TRUE(app.waitUntil([&] { return orders->orders().size() == 100 && !orders->isLoadingMore(); }))
            << "the end of the list brings the next page";

        // The reload that follows the confirmation is held back, and so is any page asked for meanwhile, so
        // that the page answers after the reload, as on a slow line.
        const auto reloading = std::make_shared<bool>(true);
        const QString path = QStringLiteral("/api/online-orders/rooms/");
        app.backend().holdNext([reloading, path](const RecordedRequest& request) {
            return *reloading && request.path == path &&
                   request.queryValue(QStringLiteral("offset")).toInt() == 0;
        });
        app.backend().holdNext([reloading, path](const RecordedRequest& request) {
            return *reloading && request.path == path &&
                   request.queryValue(QStringLiteral("offset")).toInt() > 0;
        });
        ASSERT_NO_FATAL_FAILURE(confirmFirstOrder(orders));
        ASSERT_TRUE(app.waitUntil([&] { return app.backend().heldCount() == 1; }))
            << "the silent reload runs";
        EXPECT_EQ(orders->orders().size(), 100) << "the rows stay on screen during a silent reload";
        // The user scrolls to the end of the list meanwhile: a page asked for now waits at the backend too.
        scrollToEnd(orders);
        ASSERT_TRUE(onlyHeldUnanswered());
        *reloading = false;
        const bool pageDuringReload = app.backend().heldCount() == 2;
        // The reload answers first, then whatever page was asked for.
        app.backend().releaseFirstHeld();
        ASSERT_TRUE(onlyHeldUnanswered());
        app.backend().releaseHeld();
        ASSERT_TRUE(app.waitUntil([&] { return !orders->isLoading() && !orders->isLoadingMore(); }));
        ASSERT_TRUE(screenAtRest());
        ASSERT_NO_FATAL_FAILURE(expectConfirmed(orders));
        pageToTheEnd(orders);
        QSet<qint64> ids;
        for (const OnlineRoomOrder& order : orders->orders()) {
            ids.insert(order.id);
        }
        EXPECT_EQ(ids.size(), orders->orders().size()) << "no order twice";
        QList<qint64> missing;
        for (qint64 id = 4000; id < 4150; ++id) {
            if (!ids.contains(id)) {
                missing.append(id);
            }
        }
        EXPECT_TRUE(missing.isEmpty()) << "every order shows; missing " << missing.size() << " from "
                                       << (missing.isEmpty() ? 0 : missing.first()) << " (a page asked for "
                                       << (pageDuringReload ? "during" : "after") << " the reload)";
        EXPECT_EQ(orders->orders().size(), orders->total());
        app.shot(QStringLiteral("journey_23_order_confirmed"));
    }

    // Credit accounts: the company that owes the most opened from the list, a payment of 300.00 recorded on
    // its ledger, and its statement printed to a PDF file.
    void creditAccounts() {
        app.waitOutClosingClick();
        ASSERT_TRUE(app.clickMenuEntry(QStringLiteral("/credit")));
        QWidget* list = app.waitFor<QWidget>(QStringLiteral("credit_companies_list"), 10000);
        ASSERT_TRUE(list);
        QTableView* rows = nullptr;
        ASSERT_TRUE(app.waitUntil([&] {
            rows = list->findChild<QTableView*>(QStringLiteral("dv_table_wide"));
            return rows && rows->isVisible() && rows->model()->rowCount() > 0;
        }));
        app.shot(QStringLiteral("journey_24_companies"));
        const qsizetype mark = app.mark();
        app.click(rows->viewport(), rows->visualRect(rows->model()->index(0, 0)).center());
        auto* ledger = app.waitFor<CompanyLedgerScreen>(QStringLiteral("credit_ledger_screen"));
        ASSERT_TRUE(ledger);
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("credit_record_payment"), 10000));
        const QString company = QStringLiteral("Acme Travel GmbH");
        ASSERT_TRUE(app.waitUntil([&] { return visibleText(ledger).contains(company); }))
            << "the ledger of the company that owes the most: " << visibleText(ledger).toStdString();
        EXPECT_TRUE(summaryText(ledger->table()).contains(QStringLiteral("1,250.00")))
            << summaryText(ledger->table()).toStdString();
        EXPECT_TRUE(summaryShown(ledger->table())) << "the figures under the ledger show";
        app.shot(QStringLiteral("journey_25_ledger"));

        app.waitOutClosingClick();
        ASSERT_TRUE(app.click(QStringLiteral("credit_record_payment")));
        QWidget* dialog = app.waitFor<QWidget>(QStringLiteral("credit_payment_dialog"));
        ASSERT_TRUE(dialog);
        auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("amount_input"));
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->text(), QStringLiteral("1250.00")) << "the open bills are offered";
        app.type(amount, QStringLiteral("300"));
        auto* reference = dialog->findChild<QLineEdit*>(QStringLiteral("reference_input"));
        ASSERT_TRUE(reference);
        app.type(reference, QStringLiteral("TRF 88412"));
        app.shot(QStringLiteral("journey_26_credit_payment"));
        const QPointer<QWidget> paymentDialog(dialog);
        ASSERT_TRUE(app.click(QStringLiteral("credit_payment_submit")));
        const QString payments = QStringLiteral("/api/credit/company/1/payment/");
        const auto payment = app.waitForRequest(QStringLiteral("POST"), payments, mark);
        ASSERT_TRUE(payment);
        ASSERT_TRUE(app.waitUntil([&] { return !paymentDialog || !paymentDialog->isVisible(); }))
            << "the recorded payment closes its dialog";
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{QStringLiteral("POST ") + payments});
        const QJsonObject body = payment->json().toObject();
        EXPECT_EQ(body.value("amount"), QJsonValue(QStringLiteral("300.00"))) << "a two-decimal text";
        EXPECT_TRUE(body.value("payment_mode").isDouble());
        EXPECT_EQ(body.value("reference"), QJsonValue(QStringLiteral("TRF 88412")));
        EXPECT_EQ(body.value("narration"), QJsonValue(QString()));
        ASSERT_TRUE(app.waitUntil([&] {
            return summaryShown(ledger->table()) &&
                   summaryText(ledger->table()).contains(QStringLiteral("950.00"));
        })) << "the balance due drops by the payment: "
            << summaryText(ledger->table()).toStdString();
        bool paymentRow = false;
        for (const QString& key : ledger->table()->shownRowKeys()) {
            const std::optional<DvCell> reference = ledger->table()->cellOfRow(key, 3);
            paymentRow = paymentRow || (reference && reference->text == QStringLiteral("TRF 88412"));
        }
        EXPECT_TRUE(paymentRow) << "the payment is a new row of the ledger";
        app.shot(QStringLiteral("journey_27_ledger_paid"));

        // The statement goes through the print dialog, here printed to a PDF file.
        app.waitOutClosingClick();
        const qsizetype statementMark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("credit_open_statement")));
        QPrintDialog* print = nullptr;
        ASSERT_TRUE(app.waitUntil(
            [&] { return (print = app.find<QPrintDialog>(QStringLiteral("print_dialog"))) != nullptr; },
            10000));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.pdf"));
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        print->done(QDialog::Accepted);
        ASSERT_TRUE(app.waitUntil([&] { return isWholePdf(path); }, 10000)) << "the PDF is written whole";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = poppler(QStringLiteral("pdftotext"), file.readAll());
        EXPECT_TRUE(text.contains(company)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("TRF 88412"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("950.00"))) << text.toStdString();
        EXPECT_TRUE(app.writesSince(statementMark).isEmpty())
            << app.writeLinesSince(statementMark).join(", ").toStdString();
    }

    // Whether a snack bar shows over the middle of the widget.
    bool snackBarOver(QWidget* widget) {
        const QPoint middle = widget->mapToGlobal(widget->rect().center());
        for (SnackBar* bar : widget->window()->findChildren<SnackBar*>()) {
            if (bar->isVisible() && QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(middle)) {
                return true;
            }
        }
        return false;
    }

    // Whether the table shows its figures (painted in a strip under the rows).
    static bool summaryShown(DvDataTable* table) {
        QWidget* strip = table->findChild<QWidget*>(QStringLiteral("dv_table_summary"));
        return strip && strip->isVisible() && strip->height() > 0;
    }

    // The figures under a table, "label: value" one per line.
    static QString summaryText(DvDataTable* table) {
        QStringList lines;
        for (const DvTableSummary& entry : table->summary()) {
            lines.append(entry.label + QStringLiteral(": ") + entry.value);
        }
        return lines.join(QLatin1Char('\n'));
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
    qint64 confirmedOrder = 0;
    qsizetype confirmMark = 0;
    // Snack bars still queued behind others when their step ended: the text, and the bars shown before it.
    QList<std::pair<QString, qsizetype>> expectedLater;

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
    ASSERT_NO_FATAL_FAILURE(creditAccounts());
    for (const auto& [text, since] : expectedLater) {
        EXPECT_TRUE(app.waitForSnackBarWith(text, since, 20000)) << app.snackBars().join(" | ").toStdString();
    }
}

}  // namespace
