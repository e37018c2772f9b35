#include "app_localizations.h"
#include "features/board/ui/room_reservations_grid.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "journey_harness.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_error.h"
#include "shared/ui/wide_submit_button_with_loading.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The front desk on a link that loses answers: the demo carries out a write and then drops its connection
// without answering, as a Wi-Fi or VPN link does after the service did the work. Each write reaches the
// backend once; the screen says the change may have gone through, loads again what it wrote into, and lets
// the user send again only once that shows.
class LostAnswerJourney : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
        ASSERT_TRUE(app.signIn());
        ASSERT_TRUE(boardLoaded());
    }

    ReservationGridView* grid() { return app.find<ReservationGridView>(QStringLiteral("reservation_grid")); }
    RoomReservationHomeContainer* home() {
        return app.find<RoomReservationHomeContainer>(QStringLiteral("room_reservations_home"));
    }
    bool isGone(const QString& name) {
        QWidget* widget = app.find<QWidget>(name);
        return !widget || !widget->isVisible();
    }
    bool boardLoaded() {
        return app.waitUntil(
            [&] {
                return grid() && grid()->isVisible() && grid()->hasLayout() && !home()->isLoading() &&
                       isGone(QStringLiteral("bookings_loading_overlay"));
            },
            10000);
    }
    bool bookingSettled() {
        return app.waitUntil(
            [&] {
                auto* detail = app.find<RoomReservationDetail>(QStringLiteral("room_reservation_detail"));
                return detail && detail->isVisible() && detail->isReady() && !detail->isBusy() &&
                       detail->balance() && isGone(QStringLiteral("full_screen_transparent_progress"));
            },
            10000);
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

    // The demo carries out the next write with this method and path and closes its connection unanswered.
    void dropAnswerTo(const QString& method, const QString& path) {
        app.backend().dropAnswerNext([method, path](const RecordedRequest& request) {
            return request.method == method && request.path == path;
        });
    }

    // Called once the screen has reported the failure: the toolkit sends its copies of a request before it
    // reports the request failed, so by then every copy that would go has gone. The write reached the backend
    // exactly once since the mark.
    void expectOneWrite(qsizetype mark, const QString& method, const QString& path) {
        EXPECT_EQ(app.writeLinesSince(mark), QStringList{method + QLatin1Char(' ') + path});
    }

    // A form's error strip says the write may have gone through; Submit waits for the reload beneath, whose
    // list request is named, and then works again.
    void expectFormNoteAndReload(QWidget* form, qsizetype mark, const QString& reloadPath) {
        ASSERT_TRUE(app.waitUntil([&] {
            auto* strip = form ? form->findChild<FormError*>(QStringLiteral("form_error")) : nullptr;
            return strip && strip->isVisible() && strip->text().contains(unknownWriteOutcomeText());
        })) << "the form does not say that the save may have gone through";
        auto* strip = form->findChild<FormError*>(QStringLiteral("form_error"));
        EXPECT_TRUE(strip->text().startsWith(connectionErrorText())) << strip->text().toStdString();
        EXPECT_TRUE(app.waitForRequest(QStringLiteral("GET"), reloadPath, mark, 10000))
            << "what the form writes into was not loaded again: " << reloadPath.toStdString();
        auto* submit = form->findChild<WideSubmitButtonWithLoading*>(QStringLiteral("form_submit"));
        ASSERT_TRUE(submit);
        EXPECT_TRUE(app.waitUntil([&] { return !submit->isLoading() && submit->isEnabled(); }, 10000))
            << "Submit does not work again after the reload";
        EXPECT_TRUE(form->isVisible()) << "a form whose save may not have happened stays open";
    }

    // The user goes back from the form whose save went through after all: with Escape while the keyboard is
    // in the form, else with the back button.
    void leave(QWidget* page) {
        const QPointer<QWidget> form(page);
        if (form->isAncestorOf(app.focused())) {
            app.key(Qt::Key_Escape, Qt::NoModifier, form);
        } else {
            ASSERT_TRUE(app.clickBack(form));
        }
        // The page is deleted once it has closed.
        ASSERT_TRUE(app.waitUntil([&] { return !form || !form->isVisible(); }));
        app.waitOutClosingClick();
    }

    // A new booking of a Sea View Suite from the board's button, for a new guest: its answer is lost.
    void newBooking() {
        ASSERT_TRUE(app.click(QStringLiteral("bookings_create_fab")));
        QPointer<QWidget> form =
            app.waitFor<QWidget>(QStringLiteral("folio_and_bulk_reservation_form"), 10000);
        ASSERT_TRUE(form);
        ASSERT_TRUE(app.waitUntil([&] {
            auto* loading = form->findChild<QWidget*>(QStringLiteral("booking_rooms_loading"));
            return !loading || !loading->isVisible();
        }));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("room_type_plus_2")));
        ASSERT_TRUE(app.waitUntil([&] {
            auto* count = app.find<QLabel>(QStringLiteral("room_type_count_2"));
            return count && count->text() == QStringLiteral("1");
        }));
        app.scrollIntoView(app.find<QWidget>(QStringLiteral("guest_add_button")));
        app.click(QStringLiteral("guest_add_button"));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("guest_form")));
        ASSERT_TRUE(app.type(QStringLiteral("name_input"), guestName));
        ASSERT_TRUE(app.type(QStringLiteral("contactNumber_input"), QStringLiteral("1769876543")));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        ASSERT_TRUE(app.waitUntil([&] { return isGone(QStringLiteral("guest_form")); }));
        app.waitOutClosingClick();

        dropAnswerTo(QStringLiteral("POST"), QStringLiteral("/api/folio/"));
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        ASSERT_NO_FATAL_FAILURE(
            expectFormNoteAndReload(form, mark, QStringLiteral("/api/folio/reservations/")));
        expectOneWrite(mark, QStringLiteral("POST"), QStringLiteral("/api/folio/"));
        app.shot(QStringLiteral("lost_answer_01_booking"));
        ASSERT_NO_FATAL_FAILURE(leave(form));
        // The board, loaded again, holds the booking once.
        ASSERT_TRUE(boardLoaded());
        QList<RoomReservationRead> made;
        for (const RoomReservationRead& booking : home()->allBookings()) {
            if (booking.guest.party.name == guestName) {
                made.append(booking);
            }
        }
        ASSERT_EQ(made.size(), 1) << "bookings of the new guest on the board";
        folioId = made.first().folio.id;
        bookingId = made.first().id;
    }

    // Check-in from the booking screen: its answer is lost; the screen says so, loads the booking again and
    // shows it checked in.
    void checkIn() {
        app.go(QStringLiteral("/room/bookings/%1/%2").arg(folioId).arg(bookingId));
        ASSERT_TRUE(bookingSettled());
        // The booking was made for a room type: a room is assigned first, answered as usual.
        ASSERT_TRUE(app.waitForClickable(QStringLiteral("booking_assign_room"), 10000));
        ASSERT_TRUE(app.click(QStringLiteral("booking_assign_room")));
        ASSERT_TRUE(bookingSettled());
        ASSERT_TRUE(app.waitForClickable(QStringLiteral("booking_check_in"), 10000));
        const QString path =
            QStringLiteral("/api/folio/%1/reservation/%2/check-in/").arg(folioId).arg(bookingId);
        dropAnswerTo(QStringLiteral("PUT"), path);
        const qsizetype bars = app.snackBars().size();
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("booking_check_in")));
        ASSERT_TRUE(app.waitForSnackBarWith(unknownWriteOutcomeText(), bars))
            << app.snackBars().join(" | ").toStdString();
        expectOneWrite(mark, QStringLiteral("PUT"), path);
        EXPECT_TRUE(app.waitForRequest(QStringLiteral("GET"),
                                       QStringLiteral("/api/folio/detail/%1/").arg(folioId), mark))
            << "the booking was not loaded again";
        ASSERT_TRUE(app.waitUntil([&] {
            auto* checkOut = app.find<QWidget>(QStringLiteral("booking_check_out"));
            return checkOut && checkOut->isVisible() && checkOut->isEnabled();
        })) << "the booking, loaded again, shows the check-in the backend made";
        EXPECT_FALSE(app.snackBars().mid(bars).contains(AppLocalizations::current().folioCheckedInSuccess()));
        app.shot(QStringLiteral("lost_answer_02_check_in"));
        app.letTimePass(kDefaultSnackBarTime);
    }

    // An extra bed on the booking's extras tab: its answer is lost.
    void extra() {
        ASSERT_TRUE(bookingSettled());
        auto* tabs = app.waitFor<QTabWidget>(QStringLiteral("booking_tabs"));
        ASSERT_TRUE(tabs);
        app.scrollIntoView(tabs->tabBar());
        app.click(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
        ASSERT_TRUE(app.waitUntil([&] { return tabs->currentIndex() == 1; }));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("reservation_addons_add")));
        QPointer<QWidget> form = app.waitFor<QWidget>(QStringLiteral("reservation_addon_form"));
        ASSERT_TRUE(form);
        auto* items = form->findChild<QComboBox*>(QStringLiteral("item_input"));
        ASSERT_TRUE(items);
        ASSERT_TRUE(app.pick(items, items->findText(QStringLiteral("Extra bed"), Qt::MatchStartsWith)));
        ASSERT_TRUE(app.waitUntil([&] { return addOnCount() == 0; })) << "the booking starts without extras";

        const QString path =
            QStringLiteral("/api/folio/%1/reservation/%2/addons/").arg(folioId).arg(bookingId);
        dropAnswerTo(QStringLiteral("POST"), path);
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
        ASSERT_NO_FATAL_FAILURE(expectFormNoteAndReload(form, mark, path));
        expectOneWrite(mark, QStringLiteral("POST"), path);
        app.shot(QStringLiteral("lost_answer_03_extra"));
        ASSERT_NO_FATAL_FAILURE(leave(form));
        EXPECT_TRUE(app.waitUntil([&] { return addOnCount() == 1; }))
            << "the extras, loaded again, hold the one the backend made: " << addOnCount();
    }
    int addOnCount() {
        int count = 0;
        for (QLabel* title : app.findAll<QLabel>(QStringLiteral("addon_title"))) {
            count += title->text().startsWith(QStringLiteral("Extra bed")) ? 1 : 0;
        }
        return count;
    }

    // A prepayment of 37.40 on the folio screen: its answer is lost.
    void prepayment() {
        ASSERT_TRUE(bookingSettled());
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("folio_manage")));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        app.waitOutClosingClick();
        ASSERT_TRUE(app.clickTab(QStringLiteral("folio_tabs"), 1));
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("advance_payments_add")));
        QPointer<QWidget> form = app.waitFor<QWidget>(QStringLiteral("advance_payment_form"));
        ASSERT_TRUE(form);
        ASSERT_TRUE(app.type(QStringLiteral("amount_input"), QStringLiteral("37.40")));
        ASSERT_TRUE(app.type(QStringLiteral("reference_input"), QStringLiteral("Paid at the desk")));
        ASSERT_TRUE(app.chooseChip(form, QStringLiteral("payment_method"), QStringLiteral("Cash")));

        const QString path = QStringLiteral("/api/folio/%1/advance/").arg(folioId);
        dropAnswerTo(QStringLiteral("POST"), path);
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("form_submit")));
        ASSERT_NO_FATAL_FAILURE(expectFormNoteAndReload(form, mark, path));
        expectOneWrite(mark, QStringLiteral("POST"), path);
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("amount_input"))->text(),
                  QStringLiteral("37.40"))
            << "the form keeps what was typed";
        app.shot(QStringLiteral("lost_answer_04_prepayment"));
        ASSERT_NO_FATAL_FAILURE(leave(form));
        EXPECT_TRUE(app.waitUntil([&] {
            auto* tab = app.find<QWidget>(QStringLiteral("folio_tab_1"));
            return tab && visibleText(tab).count(QStringLiteral("37.40")) == 1;
        })) << "the prepayments, loaded again, hold the one the backend made once";
    }

    // The room invoice generated from the folio's draft: its answer is lost; the screen says so and, loaded
    // again, shows the invoice the backend made.
    void generateInvoice() {
        ASSERT_TRUE(app.clickTab(QStringLiteral("folio_tabs"), 3));
        ASSERT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_generate"), 10000));
        app.waitOutClosingClick();
        const QString path = QStringLiteral("/api/invoice/folio/%1/").arg(folioId);
        dropAnswerTo(QStringLiteral("POST"), path);
        const qsizetype bars = app.snackBars().size();
        const qsizetype mark = app.mark();
        ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_generate")));
        ASSERT_TRUE(app.waitForSnackBarWith(unknownWriteOutcomeText(), bars))
            << app.snackBars().join(" | ").toStdString();
        expectOneWrite(mark, QStringLiteral("POST"), path);
        EXPECT_TRUE(app.waitForRequest(QStringLiteral("GET"),
                                       QStringLiteral("/api/folio/detail/%1/").arg(folioId), mark))
            << "the folio was not loaded again";
        EXPECT_TRUE(app.waitFor<QWidget>(QStringLiteral("invoice_settle"), 10000))
            << "the folio, loaded again, shows the invoice the backend made";
        EXPECT_FALSE(
            app.snackBars().mid(bars).contains(AppLocalizations::current().invoiceGeneratedSuccess()));
        app.shot(QStringLiteral("lost_answer_05_invoice"));
    }

    JourneyHarness app;
    const QString guestName = QStringLiteral("Wiebke Lorenz");
    qint64 folioId = 0;
    qint64 bookingId = 0;
};

TEST_F(LostAnswerJourney, EachWriteWhoseAnswerIsLostIsMadeOnceAndTheScreenShowsIt) {
    ASSERT_NO_FATAL_FAILURE(newBooking());
    ASSERT_NO_FATAL_FAILURE(checkIn());
    ASSERT_NO_FATAL_FAILURE(extra());
    ASSERT_NO_FATAL_FAILURE(prepayment());
    ASSERT_NO_FATAL_FAILURE(generateInvoice());
}

}  // namespace
