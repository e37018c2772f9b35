/*
 * Exercises the folio screen, its edit form, its rates grid and the booking form as real widgets
 * on a navigator, against a scripted backend. A test scripts the replies, opens a page, drives it
 * through menu actions, form values or the grid's model, waits for the answer, and then checks
 * both the recorded requests and what the page shows. Replies have to be scripted before the step
 * that asks for them. The fixtures share one navigator per test and keep the pending result of the
 * page they opened, so a test can also check what a page closes with.
 */
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "app_localizations.h"
#include "core/currency.h"
#include "features/bookings/ui/room_reservation_form.h"
#include "features/folios/ui/folio_detail_screen.h"
#include "features/folios/ui/folio_summary_parts.h"
#include "features/folios/ui/folio_update_form.h"
#include "features/folios/ui/room_rates_form.h"
#include "features/folios/ui/room_rates_model.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/booking_form_fields.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/theme_roles.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using namespace fixtures;

// Inserting under an existing key replaces its value, so the fixture's own bookings are swapped
// out. The folio comes in by value, and the caller's object stays as it was.
QJsonObject withReservations(QJsonObject folio, QJsonArray reservations) {
    folio.insert("reservations", reservations);
    return folio;
}

// A null override, the default, is a night without one: it starts locked at its calculated price.
// With 1500.00 over a calculated 1200.00 the night starts unlocked and shows 1500.00.
QJsonObject nightJson(const char* date, const char* calculated, QJsonValue override = QJsonValue()) {
    return QJsonObject{{"date", QString(QString::fromLatin1(date) + "T00:00:00")},
                       {"calculated_price", calculated},
                       {"manual_override", override}};
}

// The bounding box of the pixels of a colour (give or take antialiasing) within an area of a picture.
QRect pixelsOfColour(const QImage& image, const QRect& area, QRgb colour) {
    // Starts as a null rectangle, which leaves the other operand unchanged when united with it.
    // Without a match the result has width 0; matches at x 10 and x 17 give width 8.
    QRect found;
    // QRect's bottom() and right() are the last pixels inside it, hence the inclusive bounds. The
    // area has to lie within the image, as pixel() needs valid coordinates.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Each channel may differ by up to 5 and is compared by itself, so a pixel that
            // matches in red and green but is far off in blue is left out.
            if (qAbs(qRed(pixel) - qRed(colour)) < 6 && qAbs(qGreen(pixel) - qGreen(colour)) < 6 &&
                qAbs(qBlue(pixel) - qBlue(colour)) < 6) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

// Fixture for pages that are opened over an empty base page. SetUp scripts the invoice requests
// behind the balance, so a test adds only the replies for the action it is about.
class FolioScreenTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // The accessor returns a reference to a setting shared by the rates forms. Zero lets the
        // grid become ready without a pause, and TearDown has to put 400 ms back, or the zero
        // would stay for whatever runs next.
        RoomRatesForm::readyDelay() = std::chrono::milliseconds(0);
        backend.on("GET", "/api/invoice/folio/7/",
                   ScriptedReply::json(200, invoiceJson(QJsonValue(), "300.00", "100.00", "200.00", false)));
        backend.on("GET", "/api/invoice/kitchen/r/7/",
                   ScriptedReply::json(200, invoiceJson(QJsonValue(), "20.00", "0.00", "20.00", false)));
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new QWidget; });
        navigator->resize(1400, 900);
        navigator->show();
    }
    void TearDown() override {
        // The navigator goes before the base class tears down, so that it does not outlive what
        // the base class set up.
        navigator.reset();
        RoomRatesForm::readyDelay() = std::chrono::milliseconds(400);
        SessionBackendTest::TearDown();
    }

    // Pushes a page and keeps its result.
    template <typename Page>
    Page* push(std::function<Page*()> make) {
        // Each push overwrites the member, so result belongs to the page pushed last. Events are
        // then processed once before the top page is read, and the cast gives null if that page is
        // of another type.
        result = navigator->push([make] { return make(); });
        QCoreApplication::processEvents();
        return qobject_cast<Page*>(navigator->top());
    }

    // The tab is a wish, not a promise: the screen clamps it to the tabs the folio has.
    FolioDetailScreen* openScreen(QJsonObject folio = folioDetailJson(), int tab = 0) {
        const FolioDetailRead read = FolioDetailRead::fromJson(folio);
        return push<FolioDetailScreen>(
            [read, tab] { return new FolioDetailScreen(read, std::nullopt, tab); });
    }

    // Looks through the snack bars under the window instead of asking for the current one, so a
    // message is found whichever bar carries it.
    QStringList snackTexts() const {
        QStringList texts;
        for (SnackBar* bar : navigator->window()->findChildren<SnackBar*>()) {
            for (QLabel* label : bar->findChildren<QLabel*>()) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    // Gives null when the menu holds no action of that name, which is how the presence of the
    // audit log item is tested.
    QAction* menuAction(FolioDetailScreen* screen, const char* name) const {
        return screen->actionMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    std::unique_ptr<Navigator> navigator;
    // Completes when the page closes and carries the value it closed with, such as the id of the
    // booking that was chosen.
    Completer<QVariant> result;
};

TEST_F(FolioScreenTest, CheckInAllPostsTheActionAndShowsTheReturnedFolio) {
    // Booking 44 loses its check-in so that one booking can still be checked in. Otherwise the
    // menu item would be disabled, and triggering a disabled action does nothing.
    QJsonObject arriving = insideBookingJson(44, 1, 2, 0);
    arriving.insert("checkin", QJsonValue());
    FolioDetailScreen* screen =
        openScreen(withReservations(folioDetailJson(), QJsonArray{insideBookingJson(42, 1, 1, 1), arriving}));
    ASSERT_NE(screen, nullptr);
    // The screen starts from the folio it was given.
    EXPECT_EQ(sent("GET", "/api/folio/detail/7/").size(), 0);
    // The new display id marks the returned folio: the screen opens with 1007, so seeing 2007
    // shows that it took over the answer to the write.
    QJsonObject returned = folioDetailJson();
    returned.insert("display_id", 2007);
    backend.on("POST", "/api/folio/7/bulk-operation/", ScriptedReply::json(200, returned));
    QAction* checkIn = menuAction(screen, "folio_check_in_all");
    ASSERT_NE(checkIn, nullptr);
    checkIn->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->folio().displayId == 2007 && !screen->isLoading(); }));
    const QList<RecordedRequest> posts = sent("POST", "/api/folio/7/bulk-operation/");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().json(), QJsonValue(QJsonObject{{"action", "checkInAll"}}));
    EXPECT_TRUE(waitUntil([&] { return snackTexts().contains("Bookings updated successfully."); }));
    // The returned folio is shown as it is; only its balance is fetched again.
    EXPECT_EQ(sent("GET", "/api/folio/detail/7/").size(), 0);
    // The balance arrives by requests of its own after the folio is shown, so it is waited for
    // separately. The amount due adds the two scripted invoices: 200.00 for the rooms and 20.00
    // for the kitchen.
    ASSERT_TRUE(waitUntil([&] { return screen->balance().has_value(); }));
    EXPECT_EQ(screen->balance()->due.toDecimalText(), "220.00");
    saveShot(*navigator, "folio_detail_screen");
}

TEST_F(FolioScreenTest, RefusedActionsAndFailedReloadsKeepTheShownFolio) {
    FolioDetailScreen* screen = openScreen();
    backend.on("POST", "/api/folio/7/auto-assign/",
               ScriptedReply::json(400, QJsonObject{{"detail", "No room is free."}}));
    // Folio 7 has no booking left to assign, so the item is disabled and a trigger would be
    // ignored. Enabling it by hand gets the request out and the refusal back.
    menuAction(screen, "folio_assign_all")->setEnabled(true);
    menuAction(screen, "folio_assign_all")->trigger();
    ASSERT_TRUE(waitUntil([&] { return snackTexts().contains("No room is free."); }));
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(screen->folio().displayId, 1007);
    // Every booking goes to the backend, in the folio's order.
    EXPECT_EQ(sent("POST", "/api/folio/7/auto-assign/").first().json(), QJsonValue(QJsonArray{42, 43}));

    // Scripting the same request again takes the place of the earlier reply, as the 200 further
    // down does for this 500.
    backend.on("GET", "/api/folio/detail/7/",
               ScriptedReply::json(500, QJsonObject{{"detail", "Backend down."}}));
    screen->findChild<QPushButton*>("folio_refresh")->click();
    ASSERT_TRUE(waitUntil([&] { return snackTexts().contains("Backend down."); }));
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(screen->folio().displayId, 1007);

    // A write the backend took but whose answer cannot be read counts as done and fetches the folio.
    QJsonObject reloaded = folioDetailJson();
    // Neither 1007 nor an id from the write's answer: 3007 can only reach the screen through the
    // detail request.
    reloaded.insert("display_id", 3007);
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, reloaded));
    backend.on("POST", "/api/folio/7/bulk-operation/", ScriptedReply::json(200, QJsonObject{{"id", 7}}));
    menuAction(screen, "folio_cancel_all")->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->folio().displayId == 3007; }));
    // The unreadable answer leads to a fresh read and not to a second write, which would repeat
    // the cancellation.
    EXPECT_EQ(sent("POST", "/api/folio/7/bulk-operation/").size(), 1);
}

TEST_F(FolioScreenTest, TabsFollowTheInvoiceModeAndABookingCardClosesWithItsId) {
    // Index 4 is the fifth tab. A combined invoice leaves four, so the screen opens on the last
    // one, index 3.
    FolioDetailScreen* merged = openScreen(folioDetailJson(7, true), 4);
    EXPECT_EQ(merged->tabs()->count(), 4);
    EXPECT_EQ(merged->tabs()->currentIndex(), 3);
    // Popping returns to the base page, so the second screen does not lie on top of the first.
    navigator->pop();
    QCoreApplication::processEvents();

    FolioDetailScreen* screen = openScreen(folioDetailJson(), 4);
    EXPECT_EQ(screen->tabs()->count(), 5);
    EXPECT_EQ(screen->tabs()->currentIndex(), 4);
    // Folio 7: booking 42 has a room and a check-in, 43 is cancelled with a room and none.
    EXPECT_FALSE(menuAction(screen, "folio_assign_all")->isEnabled());
    EXPECT_TRUE(menuAction(screen, "folio_cancel_all")->isEnabled());
    // Booking 42 is what enables this item: it is checked in and not yet checked out. The
    // cancelled booking 43 has no check-in and would not.
    EXPECT_TRUE(menuAction(screen, "folio_check_out_all")->isEnabled());
    EXPECT_NE(menuAction(screen, "folio_audit_log"), nullptr);
    // Selecting a booking closes the screen and hands its id back through the page's result, so
    // whoever opened the screen learns which one was picked.
    screen->selectBooking(43);
    ASSERT_TRUE(result.isCompleted());
    // The completer is passed as a parameter, which the coroutine copies into its frame, so
    // waiting on it does not depend on the lambda object staying alive.
    EXPECT_EQ(
        await([](Completer<QVariant> done) -> QCoro::Task<QVariant> { co_return co_await done; }(result))
            .toLongLong(),
        43);
}

TEST_F(FolioScreenTest, FolioEditFormSendsTheHeaderWithTheLeadGuest) {
    const FolioDetailRead folio = FolioDetailRead::fromJson(folioDetailJson());
    auto* form = push<FolioUpdateForm>([folio] { return new FolioUpdateForm(folio); });
    ASSERT_NE(form, nullptr);
    saveShot(*navigator, "folio_update_form");
    // Text that is not a number has to stop at validation: the form shows an error and no request
    // leaves.
    form->form()->setValue("discount", "abc");
    form->_submit();
    // Lets pending events run before the requests are counted, so one that was started by mistake
    // has a chance to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("PUT", "/api/folio/7/").size(), 0);
    EXPECT_FALSE(form->form()->error().isEmpty());

    form->form()->setValue("discount", "12.5");
    form->form()->setValue("ota", QString());
    form->form()->setValue("color_code", 3);
    // A refusal leaves the form open with the backend's message and the values as entered, so the
    // same form can be submitted again. Only the accepted write completes the page's result.
    backend.on("PUT", "/api/folio/7/", ScriptedReply::json(400, QJsonObject{{"detail", "Folio is locked."}}));
    form->_submit();
    ASSERT_TRUE(waitUntil([&] { return form->form()->error() == "Folio is locked."; }));

    backend.on("PUT", "/api/folio/7/", ScriptedReply::json(200, folioDetailJson()));
    form->_submit();
    ASSERT_TRUE(waitUntil([&] { return result.isCompleted(); }));
    const QList<RecordedRequest> puts = sent("PUT", "/api/folio/7/");
    // Three submits but two requests: the one with the invalid discount was held back.
    ASSERT_EQ(puts.size(), 2);
    const QJsonObject body = puts.last().json().toObject();
    // Comparing the whole object makes a missing or an extra key fail as well. The discount typed
    // as text goes out as the number 12.5, the emptied ota as an empty string, and the invoices
    // that are not set as null.
    EXPECT_EQ(body, (QJsonObject{{"id", 7},
                                 {"display_id", 1007},
                                 {"invoice_by_hour", false},
                                 {"merged_invoice", false},
                                 {"color_code", 3},
                                 {"ota", ""},
                                 {"notes", "VIP"},
                                 {"price_including_tax", true},
                                 {"invoice_room_folio", QJsonValue()},
                                 {"invoice_food_folio", QJsonValue()},
                                 {"discount", 12.5},
                                 {"discount_food", 0},
                                 {"rate_plan", 3},
                                 {"lead_guest", 8}}));
}

// Adds the booking form to the folio fixture. It opens booking 42 of folio 7 with its room taken
// away and a stay from 2 to 5 May, and keeps the task that yields the saved folio.
class BookingFormTest : public FolioScreenTest {
protected:
    // Stays pending while a test fills the form in. It is moved out when awaited, so it can be
    // awaited once per opened form.
    std::optional<QCoro::Task<std::optional<FolioDetailRead>>> opened;

    // One room type with two of its three rooms free, 14 and 15. The stale answer test alters a
    // copy to tell two answers apart.
    static QJsonObject availability() {
        return QJsonObject{{"desc", ""},
                           {"room_type_id", 1},
                           {"room_type_name", "Double"},
                           {"total", 3},
                           {"available", 2},
                           {"available_room_ids_including_unassigned", QJsonArray{14, 15}},
                           {"available_room_ids_including_unassigned_names", QJsonArray{"14", "15"}},
                           {"blocked", 0},
                           {"pricing", QJsonObject{{"nightly_prices", QJsonArray{}}, {"total", "0.00"}}}};
    }

    RoomReservationForm* openForm(const ScriptedReply& guests) {
        // The form looks up its guest and the free rooms by itself once opened, so both replies
        // have to be in place first. The guest reply is a parameter because one test needs it to
        // fail.
        backend.on("GET", "/api/guests/", guests);
        backend.on("GET", "/api/rooms/availability/", ScriptedReply::json(200, QJsonArray{availability()}));
        QJsonObject booking = reservationJson(42);
        // An explicit null makes this a booking that has not been given a room yet.
        booking.insert("room", QJsonValue());
        booking.insert("start", "2025-05-02T14:00:00");
        booking.insert("end", "2025-05-05T11:00:00");
        const RoomReservationRead read = RoomReservationRead::fromJson(booking);
        const FolioDetailRead folio = FolioDetailRead::fromJson(folioDetailJson());
        opened = RoomReservationForm::open(navigator->basePage(), folio, read);
        QCoreApplication::processEvents();
        return qobject_cast<RoomReservationForm*>(navigator->top());
    }
};

TEST_F(BookingFormTest, LooksUpTheStayAndSavesABookingWithoutARoom) {
    std::optional<FolioDetailRead> saved;
    RoomReservationForm* form =
        openForm(ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{guestJson(8)}}, {"count", 1}}));
    ASSERT_NE(form, nullptr);
    // Nights go by calendar dates, not by full days: from 14:00 on 2 May to 11:00 on 5 May is less
    // than 72 hours but still three nights.
    EXPECT_EQ(form->stayText(), "3 nights");
    // The rooms and the guest come from separate requests that may finish in either order, so both
    // are waited for.
    ASSERT_TRUE(waitUntil([&] {
        return form->roomsState() == RoomReservationForm::RoomsState::loaded && form->guest().has_value();
    }));
    const RecordedRequest lookup = sent("GET", "/api/rooms/availability/").first();
    // Comparing lists fixes the order of the parameters too. The last one carries the id of the
    // booking being edited.
    EXPECT_EQ(lookup.query, (QList<QPair<QString, QString>>{{"start", "2025-05-02T14:00:00"},
                                                            {"end", "2025-05-05T11:00:00"},
                                                            {"include_pricing", "true"},
                                                            {"ignore_reservation", "42"}}));
    EXPECT_EQ(sent("GET", "/api/guests/").first().query, (QList<QPair<QString, QString>>{{"include", "8"}}));
    EXPECT_EQ(form->availableRoomIds(), (QList<qint64>{14, 15}));
    // The caption counts the two rooms on offer, not the three that the room type has in total.
    EXPECT_EQ(form->roomField()->caption(), "Select room (2 available)");
    saveShot(*navigator, "room_reservation_form");

    // Whole numbers only.
    form->form()->setValue("adults", "1.5");
    form->_submitForm();
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("PUT", "/api/folio/7/reservation/42/").size(), 0);
    form->form()->setValue("adults", "2");

    backend.on("PUT", "/api/folio/7/reservation/42/", ScriptedReply::json(200, folioDetailJson()));
    form->_submitForm();
    // The open task finishes once the accepted write closes the form, and its value is the folio
    // the backend returned.
    saved = await(std::move(*opened));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->id, 7);
    const QJsonObject body = sent("PUT", "/api/folio/7/reservation/42/").first().json().toObject();
    // A booking without a room sends the key with a null value instead of leaving it out, so both
    // the value and the key's presence are checked.
    EXPECT_TRUE(body.value("room").isNull());
    EXPECT_TRUE(body.contains("room"));
    EXPECT_EQ(body.value("room_type"), 2);
    EXPECT_EQ(body.value("guest"), 8);
    // The body writes the times with milliseconds, unlike the query of the room lookup, which has
    // none.
    EXPECT_EQ(body.value("start"), "2025-05-02T14:00:00.000");
    EXPECT_EQ(body.value("end"), "2025-05-05T11:00:00.000");
    EXPECT_EQ(body.value("adults"), 2);
    EXPECT_EQ(body.value("notes"), "");
}

// The stay's days are offered two years either side of the application's today, not the computer's.
TEST_F(BookingFormTest, OffersDaysAroundTheApplicationsToday) {
    // Holds the application's clock at 20 April 2025 until the end of the test. It has to be in
    // place before the form is built, as the offered days are worked out from it.
    ScopedManualClock clock(QDateTime(QDate(2025, 4, 20), QTime(9, 0)));
    RoomReservationForm* form =
        openForm(ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{guestJson(8)}}, {"count", 1}}));
    ASSERT_NE(form, nullptr);
    const auto* range = form->findChild<FormDateRangeField*>("date_range");
    ASSERT_NE(range, nullptr);
    // Both ends lie 730 days from 20 April 2025. Going back crosses 29 February 2024 and so lands
    // on 21 April, one day short of two calendar years; going forward meets no leap day and lands
    // on 20 April.
    EXPECT_EQ(range->firstDate(), QDate(2023, 4, 21));
    EXPECT_EQ(range->lastDate(), QDate(2027, 4, 20));
    // Waits for the room lookup that opening the form started, so it is not left under way when
    // the clock and the form go.
    EXPECT_TRUE(waitUntil([&] { return form->roomsState() == RoomReservationForm::RoomsState::loaded; }));
}

TEST_F(BookingFormTest, AnUnloadableGuestLeavesThePickerUsableAndStaleRoomAnswersAreDropped) {
    RoomReservationForm* form = openForm(ScriptedReply::json(500, QJsonObject{{"detail", "down"}}));
    // isVisibleTo() asks whether the label would show whenever the form does, so the check does
    // not depend on the state of the window around it.
    ASSERT_TRUE(
        waitUntil([&] { return form->findChild<QLabel*>("booking_guest_not_loaded")->isVisibleTo(form); }));
    EXPECT_FALSE(form->guest().has_value());

    ASSERT_TRUE(waitUntil([&] { return form->roomsState() == RoomReservationForm::RoomsState::loaded; }));
    // The first of two quick changes answers last: its rooms must not replace the second's.
    QJsonObject late = availability();
    late.insert("available_room_ids_including_unassigned", QJsonArray{12});
    // Serves one lookup only and holds its answer for 300 ms. The next lookup gets the standing
    // reply with rooms 14 and 15 at once, which puts the two answers in reverse order.
    backend.onOnce("GET", "/api/rooms/availability/",
                   ScriptedReply::json(200, QJsonArray{late}).delayed(300));
    form->setStay(QDateTime(QDate(2025, 5, 2), QTime(14, 0)), QDateTime(QDate(2025, 5, 4), QTime(11, 0)));
    // A change of stay takes the old rooms out of use immediately: the picker stays disabled until
    // rooms for the new dates are in.
    EXPECT_EQ(form->roomsState(), RoomReservationForm::RoomsState::loading);
    EXPECT_FALSE(form->roomField()->comboBox()->isEnabled());
    form->setStay(QDateTime(QDate(2025, 5, 2), QTime(14, 0)), QDateTime(QDate(2025, 5, 6), QTime(11, 0)));
    EXPECT_EQ(form->stayText(), "4 nights");
    // One lookup from opening the form and one for each change of stay. The first change is not
    // skipped, so its answer does come back later.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/api/rooms/availability/").size() == 3; }));
    // The delayed answer has to arrive before the rooms are compared. Checked sooner, the list
    // would be right even if room 12 were about to replace it.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    EXPECT_EQ(form->availableRoomIds(), (QList<qint64>{14, 15}));
}

TEST_F(FolioScreenTest, RatesTabSendsEveryNightWithItsOverride) {
    QJsonObject booking = insideBookingJson(57, 1, 2, 0);
    booking.insert("price_grid", QJsonArray{nightJson("2025-03-01", "1200.00", "1500.00")});
    const QJsonObject folio = withReservations(folioDetailJson(), QJsonArray{booking});
    FolioDetailScreen* screen = openScreen(folio);
    RoomRatesForm* rates = screen->ratesForm();
    ASSERT_TRUE(waitUntil([&] { return rates->isReady(); }));
    // A cell's key is the booking's id and the night's ISO date, each followed by two underscores.
    // Reading, locking and pricing a night go through this same key.
    const std::optional<RoomRatesModel::Cell> cell = rates->model()->cell("57__2025-03-01__");
    ASSERT_TRUE(cell.has_value());
    EXPECT_FALSE(cell->locked);
    EXPECT_EQ(cell->priceText, "1500.00");
    saveShot(*navigator, "folio_rates_tab");

    backend.on("PUT", "/api/folio/7/prices/", ScriptedReply::json(200, folio));
    // The submit returns a task, so once it has been awaited the request and its answer are done
    // and the requests can be counted without polling.
    await(rates->_submitForm());
    const QList<RecordedRequest> puts = sent("PUT", "/api/folio/7/prices/");
    ASSERT_EQ(puts.size(), 1);
    // An unlocked night goes out with manual_override true and its price as a number, although the
    // cell holds the text 1500.00.
    EXPECT_EQ(puts.first().json(),
              QJsonValue(QJsonArray{QJsonObject{
                  {"reservation_id", 57},
                  {"prices", QJsonArray{QJsonObject{
                                 {"date", "2025-03-01"}, {"price", 1500}, {"manual_override", true}}}}}}));
    EXPECT_TRUE(waitUntil([&] { return snackTexts().contains("Rates updated successfully"); }));

    // Locking the night goes back to the override and sends it as not overridden; a bad price sends nothing.
    rates->model()->setLocked("57__2025-03-01__", true);
    rates->model()->setLocked("57__2025-03-01__", false);
    rates->model()->setPriceText("57__2025-03-01__", "abc");
    await(rates->_submitForm());
    // Still the one request from the first submit: a single unreadable price holds back the whole
    // form and sets its error text.
    EXPECT_EQ(sent("PUT", "/api/folio/7/prices/").size(), 1);
    EXPECT_FALSE(rates->errorText().isEmpty());
    rates->model()->setLocked("57__2025-03-01__", true);
    backend.on("PUT", "/api/folio/7/prices/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Night closed."}}));
    await(rates->_submitForm());
    EXPECT_EQ(rates->errorText(), "Night closed.");
    EXPECT_EQ(sent("PUT", "/api/folio/7/prices/").last().json()[0]["prices"][0]["manual_override"], false);
    // The night was locked after abc had been typed. What goes out is 1500, the override it was
    // loaded with, and neither the typed text nor the calculated 1200.
    EXPECT_EQ(sent("PUT", "/api/folio/7/prices/").last().json()[0]["prices"][0]["price"], 1500);
}

// A night's price with more decimals than the property's currency carries is refused at its cell, never sent
// to be stored rounded (the grid would go on showing what was typed): on a two-decimal property 45.125 stays
// in the cell with the numeric message, 45.12 goes out as typed; a three-decimal property takes 45.125.
TEST_F(FolioScreenTest, RatesTabRefusesMoreDecimalsThanThePropertysCurrencyCarries) {
    QJsonObject booking = insideBookingJson(57, 1, 2, 0);
    booking.insert("price_grid",
                   QJsonArray{nightJson("2025-03-01", "110.00", "95.00"), nightJson("2025-03-02", "110.00")});
    const QJsonObject folio = withReservations(folioDetailJson(), QJsonArray{booking});
    backend.on("PUT", "/api/folio/7/prices/", ScriptedReply::json(200, folio));
    struct Case {
        const char* country;
        const char* currency;
        const char* typed;
        bool sent;
        const char* body;  // the number sent, when it is
    };
    // Decimals count by value, not by length: 45.1200 is taken for euros and goes out as 45.12,
    // while 45.125 has a third decimal that matters. For dinars the limit moves one place, so
    // 45.125 passes and 45.1255 does not.
    for (const Case& c :
         {Case{"DE", "EUR", "45.125", false, ""}, Case{"DE", "EUR", "45.12", true, "45.12}"},
          Case{"DE", "EUR", "45.1200", true, "45.12}"}, Case{"KW", "KWD", "45.125", true, "45.125}"},
          Case{"KW", "KWD", "45.1255", false, ""}}) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.typed);
        setOrgCurrency(QString::fromLatin1(c.country), QString::fromLatin1(c.currency));
        // Drops what earlier cases sent, so the count below covers this case alone.
        backend.clearRequests();
        RoomRatesForm* rates = openScreen(folio)->ratesForm();
        ASSERT_TRUE(waitUntil([&] { return rates->isReady(); }));
        rates->model()->setPriceText("57__2025-03-01__", QString::fromLatin1(c.typed));
        await(rates->_submitForm());
        const QList<RecordedRequest> puts = sent("PUT", "/api/folio/7/prices/");
        const RoomRatesModel::Cell cell = *rates->model()->cell("57__2025-03-01__");
        if (c.sent) {
            ASSERT_EQ(puts.size(), 1);
            // Looks at the raw bytes, because a parsed number would no longer show how it was
            // written. The closing brace in the expected text marks the end of the number, so
            // 45.12 does not match the start of 45.125.
            EXPECT_TRUE(puts.first().body.contains(QByteArray(R"("price":)").append(c.body)))
                << puts.first().body.toStdString();
            // The locked night goes back as it came, whatever the currency.
            EXPECT_EQ(puts.first().json()[0]["prices"][1]["price"], 110);
            EXPECT_FALSE(cell.invalid);
        } else {
            EXPECT_TRUE(puts.isEmpty());
            EXPECT_TRUE(cell.invalid);
            EXPECT_EQ(cell.priceText, QString::fromLatin1(c.typed));
            // Row 0, column 0 is booking 57 on 1 March, the night that was typed into. The message
            // has to sit on that cell as well as in the form's error text.
            EXPECT_EQ(rates->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
                      AppLocalizations::current().formValidatorNumeric());
            EXPECT_FALSE(rates->errorText().isEmpty());
            saveShot(*navigator, QStringLiteral("folio_rates_refused_%1").arg(c.currency));
        }
        navigator->pop();
    }
    setOrgCurrency({}, {});
}

// A Friday, a Saturday on an override and a Sunday: the weekend headings in their purples, the unlocked night
// on light green, and a lock drawn on every night, which a click toggles unless the folio bills by the hour
// (then it is grey and does nothing).
TEST_F(FolioScreenTest, RatesTabColoursTheWeekendAndDrawsALockOnEveryNight) {
    // The lock's colour tells a night's state: blue when locked, green when unlocked on an
    // override, and grey when the folio bills by the hour.
    constexpr QRgb blue = 0xFF1E88E5;
    constexpr QRgb green = 0xFF43A047;
    constexpr QRgb grey = 0xFF757575;
    for (const bool byHour : {false, true}) {
        SCOPED_TRACE(byHour ? "billed by the hour" : "billed by the night");
        QJsonObject booking = insideBookingJson(57, 1, 2, 0);
        booking.insert("price_grid", QJsonArray{nightJson("2025-02-28", "1200.00"),
                                                nightJson("2025-03-01", "1200.00", "1500.00"),
                                                nightJson("2025-03-02", "1200.00")});
        QJsonObject folio = withReservations(folioDetailJson(), QJsonArray{booking});
        folio.insert("invoice_by_hour", byHour);
        RoomRatesForm* rates = openScreen(folio)->ratesForm();
        ASSERT_TRUE(waitUntil([&] { return rates->isReady(); }));
        // Waits for the outstanding answers, so that none of them changes the screen between
        // taking the picture and clicking on positions found in it.
        ASSERT_TRUE(requestsAnswered(backend));
        const RoomRatesModel* model = rates->model();
        const auto headingColour = [&](int column) {
            return model->headerData(column, Qt::Horizontal, Qt::ForegroundRole)
                .value<QBrush>()
                .color()
                .rgba();
        };
        // There is one column per date: Friday 28 February keeps the primary colour, while
        // Saturday and Sunday each have a purple of their own.
        EXPECT_EQ(headingColour(0), themeColor(ColorRole::primary).rgba());
        EXPECT_EQ(headingColour(1), 0xFFAB47BC);
        EXPECT_EQ(headingColour(2), 0xFF7B1FA2);
        EXPECT_EQ(model->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color().rgba(), 0xFFF1F8E9);

        QTableView* grid = rates->grid();
        // The viewport is grabbed, not the whole view, because visualRect() answers in viewport
        // coordinates. The same positions then fit the picture and the mouse clicks.
        const QImage shot = grid->viewport()->grab().toImage();
        const QList<QRgb> colours = byHour ? QList<QRgb>{grey, grey, grey} : QList<QRgb>{blue, green, blue};
        QList<QRect> locks;
        for (int column = 0; column < 3; ++column) {
            const QRect cell = grid->visualRect(model->index(0, column));
            // Searches the right half of the cell: one 120 pixels wide is scanned from its 60th
            // pixel on, so a similar colour on the price side does not count as the lock.
            const QRect lock =
                pixelsOfColour(shot, cell.adjusted(cell.width() / 2, 0, 0, 0), colours[column]);
            // A lock that is not drawn leaves a rectangle of width 0, and a few stray pixels of
            // its colour stay below 8 as well.
            EXPECT_GE(lock.width(), 8) << "no lock drawn on night " << column;
            locks.append(lock);
        }
        saveShot(*navigator, byHour ? "folio_rates_locks_by_hour" : "folio_rates_locks");

        // A click on the lock toggles the night; the price field itself is left alone.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, locks[2].center());
        // Sunday has no override and starts locked. Billed by the night, the click unlocks it;
        // billed by the hour, it stays locked, so the expected value equals byHour.
        EXPECT_EQ(model->cell("57__2025-03-02__")->locked, byHour) << "Sunday's lock";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, locks[1].center());
        // Saturday starts unlocked on its override, so the expectation is the reverse: the click
        // locks it by the night and changes nothing by the hour.
        EXPECT_EQ(model->cell("57__2025-03-01__")->locked, !byHour) << "Saturday's lock";
        // Holds in both runs, since a locked night goes back to its override of 1500.00 and not to
        // the calculated 1200.00.
        EXPECT_EQ(model->cell("57__2025-03-01__")->priceText, "1500.00");
    }
}

TEST_F(FolioScreenTest, RatesTabShowsANoticeForAFolioWithoutNights) {
    QJsonObject booking = insideBookingJson(57, 1, 2, 0);
    // The booking is there but its list of nights is empty, so the grid has no dates to span and
    // the notice takes its place.
    booking.insert("price_grid", QJsonArray{});
    FolioDetailScreen* screen = openScreen(withReservations(folioDetailJson(), QJsonArray{booking}));
    // The form has to become ready without a single night too; otherwise this wait runs out.
    ASSERT_TRUE(waitUntil([&] { return screen->ratesForm()->isReady(); }));
    EXPECT_TRUE(screen->ratesForm()->dates().isEmpty());
    EXPECT_TRUE(screen->ratesForm()->findChild<QLabel*>("rates_no_nights")->isVisibleTo(screen->ratesForm()));
}

}  // namespace
