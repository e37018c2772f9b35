/*
 * Drives the booking screen against a scripted backend and checks its requests, snack bars,
 * dialogs and layout. Most tests script the folio reply, open the screen, act through its buttons
 * or methods and wait for it to settle, since replies arrive through the event loop. The fixture
 * scripts the rooms and both invoices and replaces the folio screen with a recorder, while a
 * SheetAnswers object answers dialogs for as long as it lives. Folio 7 with booking 42 is the
 * common ground, and a later script for a route takes over from the earlier one.
 */
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "app_localizations.h"
#include "features/booking_money/folio_money_bindings.h"
#include "features/booking_money/ui/reservation_addons.h"
#include "features/bookings/ui/guest_notify_dialogs.h"
#include "features/bookings/ui/reservation_detail_block.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "session/ui/ota_widgets.h"
#include "session/ui/reservation_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/booking_action_bar.h"
#include "shared/ui/booking_engine_payment_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Returns a copy of the folio in which the booking with that id is changed. Qt's JSON classes hand
// out nested objects by value, so the changed booking is written back into the array and the array
// into the folio; without either write the change would be lost. An id that matches nothing leaves
// the bookings as they were.
QJsonObject withBooking(QJsonObject folio, qint64 id, const std::function<void(QJsonObject&)>& change) {
    QJsonArray bookings = folio.value("reservations").toArray();
    for (int i = 0; i < bookings.size(); ++i) {
        QJsonObject booking = bookings[i].toObject();
        if (booking.value("id").toInteger() == id) {
            change(booking);
            bookings[i] = booking;
        }
    }
    folio.insert("reservations", bookings);
    return folio;
}

// Overrides only the amount of the deposit fixture, as a decimal string and not a number.
QJsonObject heldDepositOf(qint64 id, const char* amount) {
    QJsonObject json = fixtures::depositJson(id, "held");
    json.insert("amount", amount);
    return json;
}

// Folio 7 with its bookings on the session's room type.
QJsonObject baseFolio() {
    QJsonObject folio = fixtures::folioDetailJson();
    QJsonArray bookings = folio.value("reservations").toArray();
    for (int i = 0; i < bookings.size(); ++i) {
        QJsonObject booking = bookings[i].toObject();
        // The titles expected in the tests, such as "12 (Type 1)", rely on this type.
        booking.insert("room_type", 1);
        bookings[i] = booking;
    }
    folio.insert("reservations", bookings);
    return folio;
}

// Collects the non-empty texts of the labels below the widget at any depth, hidden ones included.
// The widget's own text is not among them, since findChildren looks only at descendants. Callers
// join the parts, so a message spread over several labels can still be matched.
QStringList labelTexts(const QWidget* widget) {
    QStringList parts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            parts.append(label->text());
        }
    }
    return parts;
}

// Answers the bottom sheet and records what it asked; every other dialog is left to the real provider.
class SheetAnswers : public DialogProvider {
public:
    // Acts as the provider for its own lifetime. The destructor sets null and does not restore an
    // earlier instance, so two of these must not overlap; the tests that loop create one per
    // round.
    SheetAnswers() { DialogProvider::setInstance(this); }
    ~SheetAnswers() override { DialogProvider::setInstance(nullptr); }
    // Every dialog passed here is counted and answered alike, whatever its type, and is not
    // executed. Its texts are copied before deleteLater, because the dialog is gone once the event
    // loop gets to it. The texts are those of the last dialog, while the counter covers them all.
    QCoro::Task<int> run(QDialog* dialog) override {
        ++opened;
        texts = labelTexts(dialog);
        if (!shots.isEmpty()) {
            dialog->resize(700, 220);
            saveShot(*dialog, shots);
        }
        dialog->deleteLater();
        co_return accept ? QDialog::Accepted : QDialog::Rejected;
    }
    bool accept = true;
    int opened = 0;
    QStringList texts;
    // Name of the picture to save; left empty, none is taken.
    QString shots;
};

// Holds the screen under test and a record of the folio screens it asked for. The folio screen
// opener is a static hook whose lambda points at this fixture, so it is installed before each test
// and cleared after it.
class BookingScreenTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // Replies that tests keep unless they script the route again: three rooms, 120.50 due on
        // the folio's invoice and nothing due on the kitchen's.
        backend.on(
            "GET", "/api/rooms/",
            ScriptedReply::json(200, QJsonArray{fixtures::room(12), fixtures::room(14), fixtures::room(15)}));
        backend.on("GET", "/api/invoice/folio/7/",
                   ScriptedReply::json(
                       200, fixtures::invoiceJson(QJsonValue::Undefined, "120.50", "0.00", "120.50", false)));
        backend.on("GET", "/api/invoice/kitchen/r/7/",
                   ScriptedReply::json(200, fixtures::invoiceJson(55, "0.00", "0.00", "0.00", true)));
        // Stands in for the folio screen: it notes the folio id and the tab, then finishes at
        // once, as if the user had closed the screen straight away. The result is an invalid
        // QVariant unless a test sets one.
        RoomReservationDetail::setFolioScreenOpener([this](QWidget*, FolioDetailRead folio,
                                                           std::optional<FolioBalance>,
                                                           int tab) -> QCoro::Task<QVariant> {
            openedFolios.append({folio.id, tab});
            co_return folioScreenResult;
        });
    }
    void TearDown() override {
        // The screen goes first, while the session and backend it works with still stand. Dialogs
        // that a test left open are top-level windows of their own and are deleted next, before
        // the base class tears down.
        screen.reset();
        RoomReservationDetail::setFolioScreenOpener({});
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget)) {
                delete widget;
            }
        }
        SessionBackendTest::TearDown();
    }

    // Replaces the earlier screen, so a test may call this repeatedly. It waits for the balance as
    // well, because the screen is ready as soon as the folio is in. A script that makes the folio
    // or the balance fail must therefore come after this call, or the wait runs out. The default
    // id 0 matches no booking, so the screen falls back to the folio's first one, 42.
    RoomReservationDetail* open(qint64 bookingId = 0, int width = 1400) {
        screen = std::make_unique<RoomReservationDetail>(7, bookingId);
        screen->resize(width, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->isReady() && !screen->isBusy() && screen->balance(); }));
        return screen.get();
    }

    // Searches the whole window, so a message is found even if its bar is not the current one.
    // Each bar gives one string, which makes the size of the list the number of bars.
    QStringList snackTexts() const {
        QStringList texts;
        for (SnackBar* bar : screen->window()->findChildren<SnackBar*>()) {
            texts.append(labelTexts(bar).join(' '));
        }
        return texts;
    }

    // Gives null when the screen has no such button, which the tests use to check that an action
    // is not offered.
    QAbstractButton* button(const QString& name) const { return screen->findChild<QAbstractButton*>(name); }

    // Finds the first visible top-level window of the type. Visibility counts because a closed
    // dialog may still exist until its deletion is carried out. With QDialog as the type, its
    // subclasses match too.
    template <typename T>
    T* openDialog() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    std::unique_ptr<RoomReservationDetail> screen;
    QList<QPair<qint64, int>> openedFolios;
    QVariant folioScreenResult;
};

}  // namespace

TEST_F(BookingScreenTest, LoadsTheFolioThenBothBalancesTogetherAndShowsTheFirstBooking) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    // Both invoice replies are held back, which freezes the moment between the folio's arrival and
    // the balance. Were the second invoice requested only after the first was answered, the number
    // of held replies would never reach 2.
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(
                   200, fixtures::invoiceJson(QJsonValue::Undefined, "120.50", "0.00", "120.50", false))
                   .heldBack());
    backend.on("GET", "/api/invoice/kitchen/r/7/",
               ScriptedReply::json(200, fixtures::invoiceJson(55, "0.00", "0.00", "0.00", true)).heldBack());
    // Drops what was requested during set-up, so the order checked below starts with the screen's
    // own calls.
    backend.clearRequests();
    screen = std::make_unique<RoomReservationDetail>(7, 0);
    screen->resize(1400, 900);
    screen->show();
    // Until the folio arrives: the plain title over a progress indicator.
    EXPECT_EQ(screen->titleText(), "7/0");
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 2; }));
    QStringList order;
    for (const RecordedRequest& request : backend.requests()) {
        if (request.path.startsWith("/api/folio/") || request.path.startsWith("/api/invoice/")) {
            order.append(request.path);
        }
    }
    // The folio has to come first, while the two invoice calls may follow in either order. The
    // size of 3 rules out a repeated load.
    EXPECT_EQ(order.first(), "/api/folio/detail/7/");
    EXPECT_EQ(order.size(), 3);
    EXPECT_TRUE(screen->isReady());
    // The screen is ready without a balance: the folio alone is enough to show the booking.
    EXPECT_TRUE(screen->isBusy() || !screen->balance());
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return screen->balance().has_value(); }));
    // Id 0 was asked for, so the screen settles on the first booking, 42, and its title turns from
    // the plain ids to room and type.
    EXPECT_EQ(screen->currentReservationId(), 42);
    EXPECT_EQ(screen->titleText(), "12 (Type 1)");
    ASSERT_TRUE(screen->findChild<QLabel*>("booking_belongs_to_folio"));
    EXPECT_EQ(screen->findChild<QLabel*>("booking_belongs_to_folio")->text(), "Folio #1007 · 2 rooms");
    // Booking 42 has arrived and not left, so the check-out comes next.
    EXPECT_EQ(screen->nextAction().action, BookingAction::checkOut);
    saveShot(*screen, "booking_screen_wide");
    screen->resize(900, 900);
    // Lets the resize take effect before the picture is taken.
    QCoreApplication::processEvents();
    saveShot(*screen, "booking_screen_narrow");
    screen->resize(700, 900);
    QCoreApplication::processEvents();
    saveShot(*screen, "booking_screen_700");
    // The booking's icon row sits under its dates: here the agency chip, adults, and the nights.
    const auto* icons = screen->findChild<RoomReservationIcons*>("reservation_icons");
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->findChild<OtaChip*>("ota_chip"));
    const QLabel* dates = screen->findChild<QLabel*>("detail_dates");
    EXPECT_GT(icons->y(), dates->y());
    EXPECT_EQ(icons->x(), dates->x());
}

TEST_F(BookingScreenTest, UnknownIdsEmptyFoliosAndFailedLoads) {
    // an id of another folio shows this folio's first booking
    backend.onOnce("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    open(999);
    EXPECT_EQ(screen->currentReservationId(), 42);

    // a folio without bookings shows the information notice
    QJsonObject empty = baseFolio();
    empty.insert("reservations", QJsonArray{});
    backend.onOnce("GET", "/api/folio/detail/7/", ScriptedReply::json(200, empty));
    screen = std::make_unique<RoomReservationDetail>(7, 42);
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<FullPageNotice*>() != nullptr; }));
    EXPECT_TRUE(
        labelTexts(screen->findChild<FullPageNotice*>())
            .join(' ')
            .contains("This booking has no rooms left on it. Its reservation may have been deleted."));

    // a failed load offers Refresh, which repeats the load
    backend.onOnce("GET", "/api/folio/detail/7/", ScriptedReply::json(500, QJsonObject{{"detail", "Boom"}}));
    // Built by hand, as open() waits for a ready screen with a balance and this load fails.
    screen = std::make_unique<RoomReservationDetail>(7, 42);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->findChild<FullPageNotice*>() != nullptr; }));
    // With no folio there is no room to name, so the title stays at folio id and booking id.
    EXPECT_EQ(screen->titleText(), "7/42");
    // Scripted before the click, so that the repeated load succeeds.
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    QPushButton* refresh = nullptr;
    for (QPushButton* candidate : screen->findChild<FullPageNotice*>()->findChildren<QPushButton*>()) {
        if (candidate->text().contains("Refresh")) {
            refresh = candidate;
        }
    }
    ASSERT_TRUE(refresh);
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return screen->isReady(); }));
}

TEST_F(BookingScreenTest, CheckOutWarnsAboutHeldDepositsThenOffersTheRoomInvoice) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    QJsonObject checkedOut = withBooking(
        baseFolio(), 42, [](QJsonObject& booking) { booking.insert("checkout", "2025-03-03T10:40:00"); });
    // Only held deposits count for the warning: 50.00 + 25.00 gives the 75.00 expected below, and
    // the returned one is left out.
    checkedOut.insert("security_deposits", QJsonArray{heldDepositOf(1, "50.00"), heldDepositOf(2, "25.00"),
                                                      fixtures::depositJson(3, "returned")});
    backend.on("PUT", "/api/folio/7/reservation/42/check-out/", ScriptedReply::json(200, checkedOut));
    SheetAnswers sheet;
    sheet.shots = "booking_bill_now_sheet";
    open();
    backend.clearRequests();
    button(BookingActionBar::keyFor(BookingAction::checkOut))->click();
    // The folio screen opens at the end of the chain, after the check-out, the rooms reload and
    // the accepted sheet, so waiting for it covers them all.
    ASSERT_TRUE(waitUntil([&] { return openedFolios.size() == 1; }));
    QStringList order;
    for (const RecordedRequest& request : backend.requests()) {
        // Keeps writes and the rooms reload. Other reads, such as the invoices, are left out, so
        // their place in the order does not matter.
        if (request.method != "GET" || request.path == "/api/rooms/") {
            order.append(request.method + ' ' + request.path);
        }
    }
    EXPECT_EQ(order, QStringList({"PUT /api/folio/7/reservation/42/check-out/", "GET /api/rooms/"}));
    // The path alone names the booking, and the request carries no body.
    EXPECT_TRUE(backend.requests("PUT", "/api/folio/7/reservation/42/check-out/").first().body.isEmpty());
    // The deposit warning has to be the bar on show; the success message is the other of the two.
    SnackBar* first = SnackBarMessenger::of(screen.get())->current();
    ASSERT_TRUE(first);
    EXPECT_EQ(labelTexts(first).join(' '),
              "You are still holding 2 security deposits totalling 75.00. Return them or retain them.");
    EXPECT_EQ(snackTexts().size(), 2);
    EXPECT_TRUE(snackTexts().join('|').contains("Guest checked-out successfully."));
    EXPECT_EQ(sheet.opened, 1);
    // The amount is what both invoices leave open together: 120.50 for the folio plus 0.00 for the
    // kitchen.
    EXPECT_TRUE(sheet.texts.join(' ').contains("120.50 is still outstanding on folio #1007"));
    EXPECT_EQ(openedFolios[0], qMakePair(qint64(7), 3));
    // the hand-over reloads the folio afterwards
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    // Requests were cleared after the first load, so a folio request counted here came after the
    // click.
    EXPECT_GE(backend.count("GET", "/api/folio/detail/7/"), 1);
}

// After a check-out the invoice is offered only for a due above half a cent, weighed as the backend wrote it:
// rounded to cents first, a due of 0.005 would be a cent owed and two dues of 0.003 nothing at all.
TEST_F(BookingScreenTest, CheckOutOffersTheInvoiceOnlyForADueAboveHalfACent) {
    struct Case {
        const char* roomDue;
        const char* foodDue;
        bool offered;
    };
    // The two dues are added before they are compared, and the limit itself is not yet a debt. So
    // 0.0025 + 0.0025 = 0.005 brings no offer, while 0.003 + 0.003 = 0.006 does, although neither
    // part would alone. A negative due brings none either.
    const Case cases[] = {{"0.004", "0.00", false}, {"0.005", "0.00", false}, {"0.006", "0.00", true},
                          {"0.01", "0.00", true},   {"-5.00", "0.00", false}, {"0.0025", "0.0025", false},
                          {"0.003", "0.003", true}};
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    const QJsonObject checkedOut = withBooking(
        baseFolio(), 42, [](QJsonObject& booking) { booking.insert("checkout", "2025-03-03T10:40:00"); });
    backend.on("PUT", "/api/folio/7/reservation/42/check-out/", ScriptedReply::json(200, checkedOut));
    for (const Case& due : cases) {
        SCOPED_TRACE(std::string(due.roomDue) + " + " + due.foodDue);
        backend.on("GET", "/api/invoice/folio/7/",
                   ScriptedReply::json(200, fixtures::invoiceJson(QJsonValue::Undefined, "100.00", "100.00",
                                                                  due.roomDue, false)));
        backend.on("GET", "/api/invoice/kitchen/r/7/",
                   ScriptedReply::json(200, fixtures::invoiceJson(55, "0.00", "0.00", due.foodDue, true)));
        SheetAnswers sheet;
        // The offer is declined, since only whether it was made matters here.
        sheet.accept = false;
        // Each case gets a fresh screen. The folio script still shows a booking that has not left,
        // so the check-out button is there again.
        open();
        button(BookingActionBar::keyFor(BookingAction::checkOut))->click();
        // The message alone is not enough: the offer depends on the balance fetched after the
        // check-out, so the screen has to be idle too before the sheets are counted.
        ASSERT_TRUE(waitUntil([&] {
            return snackTexts().join('|').contains("Guest checked-out successfully.") && !screen->isBusy();
        }));
        ASSERT_TRUE(screen->balance()) << "the offer is weighed on the balance fetched after the check-out";
        EXPECT_EQ(sheet.opened, due.offered ? 1 : 0);
    }
}

TEST_F(BookingScreenTest, UndoNoOfferFailedRoomsAndFailedBalance) {
    QJsonObject out = withBooking(
        baseFolio(), 42, [](QJsonObject& booking) { booking.insert("checkout", "2025-03-03T10:40:00"); });
    // The screen opens on a booking that has already left, which is what brings up the restore
    // button.
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, out));
    backend.on("DELETE", "/api/folio/7/reservation/42/check-out/", ScriptedReply::json(200, baseFolio()));
    SheetAnswers sheet;
    open();
    ASSERT_TRUE(button("booking_revert_check_out"));
    button("booking_revert_check_out")->click();
    ASSERT_TRUE(waitUntil([&] { return snackTexts().join('|').contains("Check-out reverted."); }));
    // An undo reloads the rooms like a check-out does, but makes no offer, although 120.50 is
    // still due.
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 1);
    EXPECT_EQ(sheet.opened, 0);

    // a check-out whose rooms refetch fails is still done; a failed balance makes no offer
    backend.on("GET", "/api/rooms/", ScriptedReply::json(500, QJsonObject{{"detail", "Rooms down"}}));
    backend.on("GET", "/api/invoice/folio/7/", ScriptedReply::json(500, QJsonObject{{"detail", "No draft"}}));
    backend.on("PUT", "/api/folio/7/reservation/42/check-out/", ScriptedReply::json(200, out));
    // The message may show while the screen is still loading, so the next step waits until it is
    // idle.
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy() && screen->isReady(); }));
    // The task is not awaited; the waits below follow its progress through the snack bars and the
    // busy state.
    screen->checkInOut(42, CheckInOutKind::out, false);
    ASSERT_TRUE(
        waitUntil([&] { return snackTexts().join('|').contains("Guest checked-out successfully."); }));
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    // The failed reload is reported besides the success message, not in its place.
    EXPECT_TRUE(snackTexts().join('|').contains("Rooms down"));
    EXPECT_EQ(sheet.opened, 0);
    // the balance card shows the failure with Refresh instead of spinning
    EXPECT_TRUE(screen->findChild<QWidget*>("quick_view_balance_refresh"));
}

TEST_F(BookingScreenTest, RefusedCancelKeepsTheDialogAndADoubleClickSendsOneRequest) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    // The refusal is held back, so the second click falls while the first request is still under
    // way.
    backend.on("DELETE", "/api/folio/7/reservation/42/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Already invoiced"}}).heldBack());
    open();
    button("booking_cancel")->click();
    QDialog* dialog = nullptr;
    // No SheetAnswers lives in this test, so the real dialog opens and is looked up among the
    // top-level windows.
    ASSERT_TRUE(waitUntil([&] { return (dialog = openDialog<QDialog>()) != nullptr; }));
    EXPECT_LE(dialog->maximumWidth(), 480);
    saveShot(*dialog, "booking_cancel_dialog");
    auto* confirm = dialog->findChild<QPushButton*>("cancel_booking_confirm");
    confirm->click();
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    ASSERT_TRUE(requestsAnswered(backend));
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil(
        [&] { return snackTexts().join('|').contains("Error during cancellation. Already invoiced"); }));
    // Two clicks, one request. The count is taken after the refusal has been shown, not right
    // after the clicks.
    EXPECT_EQ(backend.count("DELETE", "/api/folio/7/reservation/42/"), 1);
    // After a refusal the same dialog can send again, which the next step makes use of.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(confirm->isEnabled());

    // accepted: the dialog closes and the returned folio shows at once
    QJsonObject cancelled = withBooking(baseFolio(), 42, [](QJsonObject& b) { b.insert("status_room", 3); });
    // Only this reply carries the cancelled folio, while the GET script still gives the old one.
    // The Cancel button can therefore disappear only if the screen takes over the folio from the
    // reply.
    backend.on("DELETE", "/api/folio/7/reservation/42/", ScriptedReply::json(200, cancelled));
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return !openDialog<QDialog>(); }));
    EXPECT_TRUE(snackTexts().join('|').contains("Booking cancelled successfully."));
    ASSERT_TRUE(waitUntil([&] { return !button("booking_cancel"); }));
}

TEST_F(BookingScreenTest, AutoAssignAndOnlineAcceptance) {
    // Without a room and an arrival, the next step is to assign a room.
    QJsonObject folio = withBooking(baseFolio(), 42, [](QJsonObject& booking) {
        booking.insert("room", QJsonValue());
        booking.insert("checkin", QJsonValue());
    });
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, folio));
    backend.on("POST", "/api/folio/7/auto-assign/",
               ScriptedReply::json(400, QJsonObject{{"detail", "No free room"}}));
    open();
    EXPECT_EQ(screen->titleText(), "Unassigned (Type 1)");
    button(BookingActionBar::keyFor(BookingAction::assignRoom))->click();
    ASSERT_TRUE(waitUntil([&] { return snackTexts().join('|').contains("No free room"); }));
    // The body is a bare array of booking ids, even for a single booking.
    EXPECT_EQ(backend.requests("POST", "/api/folio/7/auto-assign/").first().json(),
              QJsonValue(QJsonArray{42}));
    // The backend's reason stands alone here, unlike a refused cancellation, which puts its own
    // words with "Error" in front.
    EXPECT_FALSE(snackTexts().join('|').contains("Error"));

    // Status 10 without an arrival, together with a payment session of 50.00, makes confirming the
    // payment the next step.
    QJsonObject onHold = withBooking(baseFolio(), 42, [](QJsonObject& booking) {
        booking.insert("status_room", 10);
        booking.insert("checkin", QJsonValue());
        booking.insert("booking_sessions", QJsonArray{fixtures::sessionJson("50.00")});
    });
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, onHold));
    backend.on("POST", "/api/folio/7/reservation/42/confirm-booking-engine-payment/",
               ScriptedReply::json(200, baseFolio()));
    // Awaited, so the new folio is on the screen before its button is looked up.
    await(screen->fetchFolioDetail());
    button(BookingActionBar::keyFor(BookingAction::confirmPayment))->click();
    BookingEnginePaymentDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = openDialog<BookingEnginePaymentDialog>()) != nullptr; }));
    // The amount in the title comes from the booking's payment session.
    EXPECT_EQ(dialog->windowTitle(), "Received 50.00?");
    dialog->findChild<QPushButton*>("payment_dialog_confirm")->click();
    ASSERT_TRUE(
        waitUntil([&] { return snackTexts().join('|').contains("Booking confirmed successfully."); }));
    // An empty JSON object is sent, which is not the same as an empty body.
    EXPECT_EQ(backend.requests("POST", "/api/folio/7/reservation/42/confirm-booking-engine-payment/")
                  .first()
                  .json(),
              QJsonValue(QJsonObject()));
    ASSERT_TRUE(waitUntil([&] { return !openDialog<BookingEnginePaymentDialog>(); }));
}

TEST_F(BookingScreenTest, ButtonsAndRowsByStatus) {
    struct Case {
        int status;
        bool editable;
        bool stampRows;
    };
    // Only statuses 10 and 1 can be modified or cancelled. The arrival and departure rows are
    // missing for 10 alone, while the notify button is there for all five.
    const QList<Case> cases{
        {10, true, false}, {1, true, true}, {2, false, true}, {3, false, true}, {20, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        backend.on("GET", "/api/folio/detail/7/",
                   ScriptedReply::json(200, withBooking(baseFolio(), 42, [&](QJsonObject& b) {
                                           b.insert("status_room", c.status);
                                       })));
        // A new screen for each status, so no widget of the one before can be found by name.
        open(42);
        EXPECT_EQ(button("booking_modify") != nullptr, c.editable);
        EXPECT_EQ(button("booking_cancel") != nullptr, c.editable);
        EXPECT_TRUE(button("booking_notify"));
        EXPECT_EQ(screen->findChild<QWidget*>("detail_arrival") != nullptr, c.stampRows);
        EXPECT_EQ(screen->findChild<QWidget*>("detail_departure") != nullptr, c.stampRows);
        if (c.stampRows) {
            // checked in, not out: a restore button for the arrival only
            EXPECT_TRUE(button("booking_revert_check_in"));
            EXPECT_FALSE(button("booking_revert_check_out"));
        }
    }
}

TEST_F(BookingScreenTest, PaymentDialogAndNotifyRows) {
    struct PaymentCase {
        const char* deposit;
        QString title;
    };
    // 0.004 comes to no cent and gets the plain title, 12.5 is filled up to two decimals, and
    // 0.005 is rounded up to 0.01. Half a cent thus counts here, while the offer after a check-out
    // needs more than that.
    for (const PaymentCase& c : QList<PaymentCase>{
             {"0.004", "Confirm Booking"}, {"12.5", "Received 12.50?"}, {"0.005", "Received 0.01?"}}) {
        BookingEnginePaymentDialog dialog("Anna", *Money::parse(QString::fromLatin1(c.deposit)),
                                          QDateTime(QDate(2025, 2, 20), QTime(9, 15)), 42, {});
        EXPECT_EQ(dialog.windowTitle(), c.title);
    }

    RoomReservationRead booking = RoomReservationRead::fromJson(fixtures::reservationJson());
    // Both dialogs are checked without and with an arrival. Without one, template 1 carries a note
    // and its chat button is off; with one, the note is gone and the button is on.
    for (bool checkedIn : {false, true}) {
        SCOPED_TRACE(checkedIn);
        if (!checkedIn) {
            booking.checkin.reset();
        } else {
            booking.checkin = QDateTime(QDate(2025, 3, 1), QTime(14, 5));
        }
        GuestNotifyDialog dialog(booking);
        // Stops the test if the number is wrong, because the lines below reach into the list by
        // index.
        ASSERT_EQ(dialog.templates().size(), 4);
        EXPECT_EQ(dialog.templates()[1].note.has_value(), !checkedIn);
        EXPECT_EQ(dialog.chatButton(1)->isEnabled(), checkedIn);
        // For a single booking, template 1 can be printed even before the arrival. The folio
        // dialog below allows it only afterwards.
        EXPECT_TRUE(dialog.printButton(1)->isEnabled());
        // Template 3 cannot be printed from either dialog, whether the guest has arrived or not.
        EXPECT_FALSE(dialog.printButton(3)->isEnabled());
        EXPECT_EQ(dialog.contactLine(), "WhatsApp: 919876543210 | E-mail: anna@example.com");
        if (!checkedIn) {
            saveShot(dialog, "booking_notify_dialog");
        }

        FolioDetailRead folio = FolioDetailRead::fromJson(baseFolio());
        // All bookings of the folio get the same arrival, so the outcome does not hang on a mix of
        // arrived and expected guests.
        for (RoomReservationInsideFolioDetail& inside : folio.reservations) {
            inside.checkin = booking.checkin;
        }
        // With no e-mail for the lead guest, the contact line has to end in N/A and not in an
        // empty space.
        folio.leadGuest.party.email = QString();
        FolioNotifyDialog folioDialog(folio);
        EXPECT_EQ(folioDialog.templates()[1].note.has_value(), !checkedIn);
        EXPECT_EQ(folioDialog.chatButton(1)->isEnabled(), checkedIn);
        EXPECT_EQ(folioDialog.printButton(1)->isEnabled(), checkedIn);
        EXPECT_FALSE(folioDialog.printButton(3)->isEnabled());
        EXPECT_TRUE(folioDialog.contactLine().endsWith("E-mail: N/A"));
    }
}

// A reload of the booking screen (the folio screen closing, Refresh) builds the body once, when the folio is
// in, and the extras tab it holds loads its list once; the balance that follows changes only the block and
// the folio card. A check-in answered with the folio does the same.
TEST_F(BookingScreenTest, AReloadBuildsTheBodyOnceAndLoadsTheExtrasOnce) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    backend.on("GET", "/api/folio/7/reservation/42/addons/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("PUT", "/api/folio/7/reservation/42/check-in/", ScriptedReply::json(200, baseFolio()));
    int extrasTabs = 0;
    // Wraps the building of the tab in a counter. The tab is a real one that loads its own list,
    // so builds and loads can be counted apart from each other.
    RoomReservationDetail::setExtrasTabFactory([&extrasTabs](RoomReservationDetail::TabInput input) {
        ++extrasTabs;
        return new ReservationAddons({input.reservation.id,
                                      input.readOnly,
                                      bookingAddOnOperations(input.folio.id, input.reservation.id),
                                      {}});
    });
    const auto extrasLoads = [&] { return backend.count("GET", "/api/folio/7/reservation/42/addons/"); };
    open(42);
    // open() does not wait for the extras. Without this wait, the first load could arrive late and
    // be counted with the first step.
    ASSERT_TRUE(waitUntil([&] { return extrasLoads() >= 1; }));
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"a reload", [&] { await(screen->fetchFolioDetail()); }},
        {"a reload to another booking of the folio",
         [&] { await(screen->fetchFolioDetail(std::nullopt, qint64(42))); }},
        {"a check-in answered with the folio",
         [&] { await(screen->checkInOut(42, CheckInOutKind::in, false)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Every step adds to the totals of the ones before, so the counts are noted first and only
        // the differences checked.
        const int builds = screen->bodyBuilds();
        const int tabs = extrasTabs;
        const qsizetype loads = extrasLoads();
        step.run();
        ASSERT_TRUE(waitUntil([&] { return screen->isReady() && !screen->isBusy() && screen->balance(); }));
        // A second build or load may come after the balance. The counts are valid only once the
        // screen has come to rest.
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(screen->bodyBuilds() - builds, 1);
        EXPECT_EQ(extrasTabs - tabs, 1);
        EXPECT_EQ(extrasLoads() - loads, 1);
        // The folio card shows the balance that came after the body.
        bool due = false;
        // More than one label may carry this name, and a single visible one is enough.
        for (QLabel* label : screen->findChildren<QLabel*>("quick_view_due")) {
            due = due || label->isVisible();
        }
        EXPECT_TRUE(due);
    }
    // The factory is static and its lambda refers to the local counter, so it is cleared before
    // the counter goes away.
    RoomReservationDetail::setExtrasTabFactory({});
}

// On a scrolled page a title that cannot shrink stretches the screen past the window: the layout still
// follows the window's room (one column in 1100 pixels), and the body, once built, is not built again.
TEST_F(BookingScreenTest, AScreenStretchedPastTheWindowKeepsTheWindowsLayout) {
    // The booking's room has a long name without a break: the title above the booking cannot shrink.
    QJsonObject longRoom = fixtures::room(12);
    // 160 wide letters without a break give the title a minimum width well beyond the window's
    // 1100 pixels.
    longRoom.insert("name", QString(160, QLatin1Char('W')));
    // The screen gets the room's name through the session, so the session is loaded again with the
    // long name before the screen is built. The size check below makes sure that the name has
    // arrived.
    fixtures::signedIn(
        backend, 100,
        fixtures::essentials({longRoom, fixtures::room(14), fixtures::room(15)}, {fixtures::roomType(1)}));
    ASSERT_TRUE(await(session->getUserInfo()));
    ASSERT_EQ(session->rooms().first().name.size(), 160);
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    QScrollArea page;
    // Without a frame and a vertical scroll bar, the room inside the page is the full 1100 pixels.
    page.setFrameShape(QFrame::NoFrame);
    // The scroll area now fits the screen to its own width, but not below the screen's minimum.
    // This is how the screen becomes wider than the window.
    page.setWidgetResizable(true);
    page.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* detail = new RoomReservationDetail(7, 42);
    // The scroll area takes ownership of the screen, so the fixture's own pointer stays empty in
    // this test.
    page.setWidget(detail);
    page.resize(1100, 900);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return detail->isReady() && !detail->isBusy() && detail->balance(); }));
    ASSERT_TRUE(screenAtRest());
    EXPECT_GT(detail->width(), 1200) << "stretched by the part that cannot shrink";
    // Counts the visible direct children that are marked as wide. A child without the property
    // counts as not wide, and hidden ones are passed over.
    const auto wideBodies = [&] {
        int wide = 0;
        for (QWidget* child : detail->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            wide += child->isVisible() && child->property("wide").toBool() ? 1 : 0;
        }
        return wide;
    };
    EXPECT_EQ(wideBodies(), 0) << "one column, as the window's 1100 pixels give";
    // A layout that kept switching between the two widths would build the body again. The same
    // count after a second rest shows that it does not.
    const int builds = detail->bodyBuilds();
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(detail->bodyBuilds(), builds) << "the body holds still";
}

// A check-in or check-out the backend refuses: the screen says why in an error snack bar and stays as it was,
// with the same next step, no success message, no reload of the folio or the rooms, and no bill offered.
TEST_F(BookingScreenTest, ARefusedCheckInOrCheckOutLeavesTheScreenAsItWas) {
    struct Case {
        const char* what;
        QJsonObject folio;
        BookingAction step;
        const char* path;
        const char* success;
    };
    // The check-in case removes the arrival, which makes the check-in the next step. The base
    // folio has an arrival already, so there the check-out is next.
    const Case cases[] = {
        {"check-in",
         withBooking(baseFolio(), 42, [](QJsonObject& booking) { booking.insert("checkin", QJsonValue()); }),
         BookingAction::checkIn, "/api/folio/7/reservation/42/check-in/", "Guest checked-in successfully."},
        {"check-out", baseFolio(), BookingAction::checkOut, "/api/folio/7/reservation/42/check-out/",
         "Guest checked-out successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, c.folio));
        backend.on("PUT", c.path,
                   ScriptedReply::json(400, QJsonObject{{"detail", "Room 12 is out of order"}}));
        SheetAnswers sheet;
        open(42);
        ASSERT_EQ(screen->nextAction().action, c.step);
        const QString title = screen->titleText();
        // From here on the counts cover the click alone, so any folio or rooms request would be a
        // reload.
        backend.clearRequests();
        button(BookingActionBar::keyFor(c.step))->click();
        ASSERT_TRUE(waitUntil(
            [&] { return snackTexts().join('|').contains("Room 12 is out of order") && !screen->isBusy(); }));
        // The zeros below prove something only when no request is under way any more.
        ASSERT_TRUE(requestsAnswered(backend));
        EXPECT_EQ(backend.count("PUT", c.path), 1);
        EXPECT_FALSE(snackTexts().join('|').contains(c.success)) << snackTexts().join('|').toStdString();
        EXPECT_EQ(backend.count("GET", "/api/folio/detail/7/"), 0) << "the folio shown stays as it was";
        EXPECT_EQ(backend.count("GET", "/api/rooms/"), 0);
        EXPECT_EQ(sheet.opened, 0);
        EXPECT_EQ(screen->nextAction().action, c.step);
        EXPECT_EQ(screen->titleText(), title);
        // Looked up afresh, since the bar may have been rebuilt and a pointer from before the
        // click could be stale.
        QAbstractButton* again = button(BookingActionBar::keyFor(c.step));
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->isEnabled()) << "the step can be tried again";
        // Both cases are refused with the same text. A bar left over from the check-in would
        // satisfy the check-out's wait too early, so the bars are dismissed and the screen is
        // dropped.
        for (SnackBar* bar : screen->window()->findChildren<SnackBar*>()) {
            bar->dismiss();
        }
        screen.reset();
    }
}

// Opened from the board or the day list, the booking screen is a pushed page: its own title bar offers the
// way back, which returns to the page below; shown as a base page it offers none.
TEST_F(BookingScreenTest, APushedBookingScreenGoesBackFromItsTitleBar) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, baseFolio()));
    Navigator navigator(QStringLiteral("booking_nav"));
    // A plain widget as the base gives the pushed screen something to return to.
    navigator.setBase([] { return new QWidget; });
    navigator.resize(1280, 720);
    navigator.show();
    RoomReservationDetail* detail = nullptr;
    // The builder stores the screen it makes, so detail is valid only once the builder has run;
    // the wait that follows uses it right away.
    navigator.push([&] { return detail = new RoomReservationDetail(7, 42); });
    ASSERT_TRUE(waitUntil([&] { return detail->isReady() && !detail->isBusy(); }));
    auto* back = detail->findChild<QToolButton*>(QStringLiteral("booking_back"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(waitUntil([&] { return back->isVisible(); })) << "a pushed page shows its back button";
    EXPECT_EQ(back->toolTip(), AppLocalizations::of(detail).commonBack());
    back->click();
    // Only one page was pushed, so going back leaves the base alone. This is checked directly
    // after the click, without a wait, and detail is not used again.
    EXPECT_FALSE(navigator.canPop());

    open();
    auto* baseBack = screen->findChild<QToolButton*>(QStringLiteral("booking_back"));
    ASSERT_NE(baseBack, nullptr);
    // On a screen that no navigator has pushed, the button exists but stays hidden, so the test
    // looks at its visibility and not at its presence.
    EXPECT_FALSE(baseBack->isVisible()) << "nothing to go back to";
}
