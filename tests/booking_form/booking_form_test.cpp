/*
 * Drives the booking form through a real session, with a scripted backend and a clock fixed at
 * 2025-03-05 10:00. Each test opens the form on top of a blank page, waits for the availability
 * answer, chooses room types, rooms, prices and a guest, submits, and then compares the recorded
 * requests with what the form shows. The value the form closes with lands in the shared slot
 * result, which stays empty while the form is open. Loading has to finish before the room selector
 * is used, because the selector is built from the availability answer. The last test clicks
 * through window coordinates instead, to check what really lies under the pointer.
 */
#include "../folios/answering_dialogs.h"
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "app/feature_connections.h"
#include "app_localizations.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "features/bookings/ui/folio_and_bulk_reservation_form.h"
#include "features/bookings/ui/room_selector.h"
#include "features/bookings/ui/room_type_rate_grid.h"
#include "features/bookings/ui/unlockable_price_field.h"
#include "features/folios/folio_screen_rules.h"
#include "features/guests/ui/guest_searchable_dropdown.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/snack_bar_messenger.h"
#include "tool_tip_text.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace {

using Query = QList<QPair<QString, QString>>;

// One room type of the availability answer. Left at their defaults, nights and total give a quote
// that prices no night, which is how a test gets an empty price cell.
QJsonObject availabilityJson(qint64 type, const char* name, int available, QJsonArray rooms,
                             QJsonArray nights = {}, double total = 0) {
    return QJsonObject{
        {"desc", ""},
        {"room_type_id", type},
        {"room_type_name", name},
        {"total", 4},
        {"available", available},
        {"available_room_ids_including_unassigned", rooms},
        {"available_room_ids_including_unassigned_names", QJsonArray{}},
        {"blocked", 0},
        {"pricing", QJsonObject{{"nightly_prices", nights}, {"total", QString::number(total, 'f', 2)}}}};
}

// Prices travel as strings with two decimals, so 1500 becomes "1500.00", the text the price cell
// is expected to show.
QJsonObject night(const char* date, double price) {
    return QJsonObject{{"date", date}, {"price", QString::number(price, 'f', 2)}};
}

// The ids 88 and 501 are the ones the route /room/bookings/88/501 is checked for. QJson containers
// hand out copies, so the changed booking has to be written back into the array and the array into
// the folio.
QJsonObject createdFolio() {
    QJsonObject folio = fixtures::folioDetailJson(88);
    QJsonArray reservations = folio.value("reservations").toArray();
    QJsonObject first = reservations[0].toObject();
    first.insert("id", 501);
    reservations[0] = first;
    folio.insert("reservations", reservations);
    return folio;
}

// The meal plan is the field to watch here: choosing the plan in the form is expected to set it.
QJsonObject ratePlanJson(qint64 id, const char* name, int mealPlan) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"active", true},
                       {"price_multiplier", "1.20"},
                       {"absolute_amount", QJsonValue()},
                       {"meal_plan", mealPlan},
                       {"room_types", QJsonArray{}},
                       {"sell_online", false}};
}

// A property with rooms 101 and 102 of type 12 and room 201 of type 20 and one rate plan, on
// 2025-03-05 10:00 (check-in 14:00, check-out 11:00).
class BookingFormTest : public SessionTest {
protected:
    // The essentials, rate plan included, have to be in place before getUserInfo() is awaited, and
    // the clock is fixed before a form opens, because the form takes its default dates from today.
    void SetUp() override {
        SessionTest::SetUp();
        QJsonObject essentials =
            fixtures::essentials({fixtures::room(101, 12), fixtures::room(102, 12), fixtures::room(201, 20)},
                                 {fixtures::roomType(12), fixtures::roomType(20)});
        essentials.insert("rate_plans", QJsonArray{ratePlanJson(3, "Breakfast deal", 1)});
        fixtures::signedIn(backend, 100, essentials);
        ASSERT_TRUE(await(session->getUserInfo()));
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        // The form's guest picker and feedback prompt come from the application's connections.
        installFeatureConnections();
        // The first-booking feedback prompt was answered long ago.
        QSettings().setValue("has_given_feedback_after_first_reservation", true);
        // This answer serves whatever dates are asked for, but it prices only the night of
        // 2025-03-05. Type 12 costs 1500 and type 20 costs 90, so a price in a request body tells
        // which type it came from. Tests that need another answer script over it.
        backend.on(
            "GET", "/api/rooms/availability/",
            ScriptedReply::json(
                200,
                QJsonArray{availabilityJson(12, "Type 12", 2, {101, 102}, {night("2025-03-05", 1500)}, 1500),
                           availabilityJson(20, "Type 20", 1, {201}, {night("2025-03-05", 90)}, 90)}));
        backend.on("POST", "/api/folio/", ScriptedReply::json(201, createdFolio()));
    }
    // The order matters: the forms go with the navigator while the router, clock and connections
    // still exist, and the router's global pointer is cleared before the router it points to is
    // destroyed.
    void TearDown() override {
        navigator.reset();
        AppRouter::setInstance(nullptr);
        router.reset();
        clock.reset();
        uninstallFeatureConnections();
        SessionTest::TearDown();
    }

    // The check-in and check-out times are set here for every test, overwriting what the inputs
    // carried. The blank base page leaves the form as the page on top. A second call replaces the
    // navigator and so ends the earlier form.
    FolioAndBulkReservationForm* open(FolioAndBulkReservationFormInputs inputs) {
        inputs.checkIn = QTime(14, 0);
        inputs.checkOut = QTime(11, 0);
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new QWidget; });
        navigator->resize(1000, 900);
        navigator->show();
        auto opened = FolioAndBulkReservationForm::open(navigator->basePage(), inputs);
        // Each opening gets a fresh slot, so a value from an earlier form cannot be taken for this
        // one's.
        result = std::make_shared<std::optional<QVariant>>();
        // The task and the slot are passed as parameters because a coroutine keeps its parameters
        // in its own frame; captures would vanish with this temporary lambda while the task is
        // still waiting. The shared pointer also keeps the slot alive if a later open() replaces
        // result.
        [](QCoro::Task<QVariant> task, std::shared_ptr<std::optional<QVariant>> into) -> QCoro::Task<> {
            *into = co_await task;
        }(std::move(opened), result);
        // Null if the page on top is not the booking form.
        return qobject_cast<FolioAndBulkReservationForm*>(navigator->top());
    }

    // Also true after a failed request, since it only asks whether loading has ended; tests that
    // care check availabilityFailed() as well.
    bool loaded(FolioAndBulkReservationForm* form) {
        return waitUntil([form] { return !form->isLoading(); });
    }

    // Sets the guest through the picker itself without a search. The id given here is the one
    // expected as lead_guest in the request.
    void chooseGuest(FolioAndBulkReservationForm* form, qint64 id) {
        form->findChild<GuestSearchableDropdown*>()->patchGuestValue(
            Guest::fromJson(fixtures::guestJson(id)));
    }

    // Types the hours as the user does, each keystroke counting.
    void typeHours(FolioAndBulkReservationForm* form, const QString& text) {
        QLineEdit* edit = form->findChild<FormTextField*>("hourly_booking_duration_in_hours")->lineEdit();
        // With the old text selected, the first key replaces it; otherwise "22" typed after "22.5"
        // would be appended to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<Navigator> navigator;
    // Set only by the test that follows the navigation after a save.
    std::unique_ptr<AppRouter> router;
    // Empty while the form is open. Afterwards it holds true for a new folio, or the updated folio
    // when bookings were added to an existing one.
    std::shared_ptr<std::optional<QVariant>> result;
};

// Where a widget's centre lies in its window.
QPoint centreInWindow(const QWidget* widget) {
    return widget->mapTo(widget->window(), widget->rect().center());
}

// Whether a click at that point of the window reaches the widget (it is not covered by another one).
bool reachableAt(const QWidget* widget, QPoint point) {
    // childAt() returns the innermost visible child at the point, which may be a part of the
    // widget, so descendants count as a hit. Where no child lies there it returns null and the
    // answer is false.
    const QWidget* hit = widget->window()->childAt(point);
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// Presses and releases the left button at a point of the window, as the window system delivers a click.
void clickInWindow(QWidget* window, QPoint point) {
    // The event goes to the native window, not to a chosen widget, so Qt finds the receiver by
    // position and a covering widget would take the click.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
}

TEST_F(BookingFormTest, OpensOnTodayAtTheCheckInTimesWithoutAPlanKey) {
    FolioAndBulkReservationForm* form = open({});
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(loaded(form));
    // Opening asks exactly once, from today's check-in at 14:00 to tomorrow's check-out at 11:00.
    // With no plan chosen the rate_plan key is left out rather than sent empty.
    const QList<RecordedRequest> requests = backend.requests("GET", "/api/rooms/availability/");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].query, (Query{{"start", "2025-03-05T14:00:00"},
                                        {"end", "2025-03-06T11:00:00"},
                                        {"include_pricing", "true"}}));
    EXPECT_EQ(form->mode(), FolioAndBulkReservationForm::Mode::newFolio);
    EXPECT_EQ(form->stayLengthText(), "1 night");
    ASSERT_NE(form->roomSelector(), nullptr);
    EXPECT_TRUE(form->roomSelector()->selection().roomTypes.isEmpty());
    EXPECT_TRUE(form->roomSelector()->validationMessage().isEmpty()) << "a fresh selector warns of nothing";

    // Nothing chosen: the submit stops before validating and sends nothing.
    form->submitForm();
    EXPECT_EQ(form->form()->error(), "Please select at least one room");
    EXPECT_EQ(backend.count("POST", "/api/folio/"), 0);
}

TEST_F(BookingFormTest, EmptyCellCreatesTheFolioOnceAndOpensItsFirstBooking) {
    RouteDef booking;
    booking.path = QStringLiteral("/room/bookings/:folio/:booking");
    booking.shell = QStringLiteral("main");
    booking.builder = [](const RouteContext&) { return new QWidget; };
    // The router knows this single route, and its currentLocation() is how the test sees where the
    // form goes after saving.
    router = std::make_unique<AppRouter>(QList<ShellDef>{{QStringLiteral("main"), QString(), {}}},
                                         QList<RouteDef>{booking});
    AppRouter::setInstance(router.get());

    FolioAndBulkReservationFormInputs inputs;
    // The stay holds bare days at midnight; the form puts the check-in and check-out times on
    // them, so the request reads 14:00 to 11:00.
    inputs.initialStay =
        BookingRange{QDateTime(QDate(2025, 3, 5), QTime(0, 0)), QDateTime(QDate(2025, 3, 6), QTime(0, 0))};
    inputs.preselectedRoom = session->rooms()[0];  // 101 of type 12
    FolioAndBulkReservationForm* form = open(inputs);
    ASSERT_TRUE(loaded(form));
    RoomSelector* selector = form->roomSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->selection().rooms, QList<qint64>{101});
    // A cell's key holds the room type, the rate plan and the night: type 12, 0 for no plan,
    // 2025-03-05. With plan 3 the same cell would be "12__3__2025-03-05__".
    UnLockablePriceField* cell = selector->rateGrid()->cell("12__0__2025-03-05__");
    ASSERT_NE(cell, nullptr);
    // A night with a quoted price starts locked and shows the quote.
    EXPECT_TRUE(cell->isLocked());
    EXPECT_EQ(cell->priceField()->text(), "1500.00");

    chooseGuest(form, 77);
    form->form()->setValue("meal_plan", QVariant::fromValue<qint64>(1));
    ASSERT_TRUE(screenAtRest());
    saveShot(*navigator, "booking_form_new");
    form->submitForm();
    form->submitForm();  // the second press while the first runs sends nothing
    // The slot fills only when the form closes, so by then the save is complete and the count
    // below is final.
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    ASSERT_EQ(backend.count("POST", "/api/folio/"), 1);
    // The whole body is compared, so a missing key or an extra one fails the test. The absent plan
    // and hold must be sent as explicit nulls, and the locked price goes out as the number 1500
    // with manual_override false.
    const QJsonObject expected = QJsonDocument::fromJson(R"({"start":"2025-03-05T14:00:00",
        "end":"2025-03-06T11:00:00","lead_guest":77,"meal_plan":1,"rate_plan":null,"invoice_by_hour":false,
        "price_including_tax":true,"color_code":1,"ota":"","notes":"","rooms":[101],
        "room_types":[{"room_type_id":12,"count":1,"nightly_rates":[{"date":"2025-03-05","price":1500,
        "manual_override":false}]}],"ota_block":null})")
                                     .object();
    EXPECT_EQ(backend.requests("POST", "/api/folio/")[0].json().toObject(), expected);
    EXPECT_EQ(**result, QVariant(true));
    // The folio number 88 and the booking number 501 both come from the scripted answer, not from
    // anything the form knew before.
    ASSERT_TRUE(waitUntil([&] { return router->currentLocation().toString() == "/room/bookings/88/501"; }))
        << router->currentLocation().toString().toStdString();
}

// The folio was created although its answer cannot be read: the form closes as saved with a warning, so the
// booking can never be sent twice, and no booking is opened.
TEST_F(BookingFormTest, AnUnreadableCreatedFolioClosesTheFormOnceWithAWarning) {
    // An answer with status 201 but nothing except an id: the folio exists on the server, yet it
    // cannot be read as a folio.
    backend.on("POST", "/api/folio/", ScriptedReply::json(201, QJsonObject{{"id", 88}}));
    FolioAndBulkReservationFormInputs inputs;
    inputs.initialStay =
        BookingRange{QDateTime(QDate(2025, 3, 5), QTime(0, 0)), QDateTime(QDate(2025, 3, 6), QTime(0, 0))};
    inputs.preselectedRoom = session->rooms()[0];
    FolioAndBulkReservationForm* form = open(inputs);
    ASSERT_TRUE(loaded(form));
    chooseGuest(form, 77);
    form->form()->setValue("meal_plan", QVariant::fromValue<qint64>(1));
    // Fetched before the submit because the form closes on success and must not be asked for its
    // window afterwards.
    QWidget* window = form->window();
    form->submitForm();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(backend.count("POST", "/api/folio/"), 1);
    // The warning belongs to the window, so it can still be read after the form has gone.
    SnackBar* bar = SnackBarMessenger::of(window)->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type(), MessageType::warning);
    EXPECT_TRUE(bar->text().startsWith("Saved, but the server's answer could not be read."));
}

// Room and type names come from the property's setup: every tooltip of the selector shows them as typed.
TEST_F(BookingFormTest, RoomNamesInTooltipsShowAsTyped) {
    // The name holds tags and an ampersand; a tooltip that treated it as rich text would swallow
    // the tags and fail the comparison below.
    const QString name = "<b>Suite</b><img src=x> & Co";
    QJsonObject suite = fixtures::roomType(12);
    suite.insert("name", name);
    QJsonObject room = fixtures::room(101, 12);
    // The name appears both in the room's own copy of its type and in the list of types, so both
    // have to carry it.
    room.insert("room_type", suite);
    fixtures::signedIn(backend, 100, fixtures::essentials({room}, {suite}));
    ASSERT_TRUE(await(session->getUserInfo()));
    // The UTF-8 bytes are a temporary that lives until this statement ends, which is long enough
    // because availabilityJson copies the name into the JSON value.
    backend.on("GET", "/api/rooms/availability/",
               ScriptedReply::json(200, QJsonArray{availabilityJson(12, name.toUtf8().constData(), 1, {101},
                                                                    {night("2025-03-05", 1500)}, 1500)}));
    FolioAndBulkReservationFormInputs inputs;
    inputs.preselectedRoom = session->rooms()[0];
    FolioAndBulkReservationForm* form = open(inputs);
    ASSERT_TRUE(loaded(form));
    ASSERT_NE(form->roomSelector(), nullptr);
    int naming = 0;
    for (QWidget* widget : form->roomSelector()->findChildren<QWidget*>()) {
        // The comparison uses the text as the user would see it, not the raw tooltip string, which
        // may hold escapes.
        const QString shown = shownToolTip(widget->toolTip());
        if (shown.contains("Suite")) {
            EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
            // Counted so that the test cannot pass merely because no tooltip mentions the type.
            ++naming;
        }
    }
    EXPECT_GE(naming, 2) << "the type's row and the room's chip";
}

TEST_F(BookingFormTest, HoldIgnoresItsOwnBlockPresetsTheAgencyAndSendsTheHold) {
    FolioAndBulkReservationFormInputs inputs;
    // The hold covers room 101 for one night and names its agency. Its id 9 and the agency "BDC"
    // must come back in the request as ota_block and ota.
    OTABlock hold;
    hold.id = 9;
    hold.source.ota = "BDC";
    hold.source.room = 101;
    hold.start = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    hold.end = QDateTime(QDate(2025, 3, 6), QTime(0, 0));
    inputs.hold = hold;
    // A preselected room is passed along with the hold on purpose: the selection must still start
    // empty.
    inputs.preselectedRoom = session->rooms()[0];
    FolioAndBulkReservationForm* form = open(inputs);
    ASSERT_TRUE(loaded(form));
    EXPECT_EQ(form->mode(), FolioAndBulkReservationForm::Mode::fromHold);
    const RecordedRequest request = backend.requests("GET", "/api/rooms/availability/").first();
    // Besides the usual three parameters the request asks to ignore the hold's block, which would
    // otherwise count against the room it reserves.
    EXPECT_EQ(request.query, (Query{{"start", "2025-03-05T14:00:00"},
                                    {"end", "2025-03-06T11:00:00"},
                                    {"include_pricing", "true"},
                                    {"ignore_ota_block", "true"}}));
    ASSERT_NE(form->roomSelector(), nullptr);
    EXPECT_TRUE(form->roomSelector()->selection().roomTypes.isEmpty())
        << "no room is preselected from a hold";
    // Type 20 is chosen, not the type of the held room, so the body below can only reflect this
    // choice. Assigning later sends null for rooms, unlike the empty list sent when rooms were
    // simply not picked.
    form->roomSelector()->addOrIncrementRoomTypeCount(20);
    form->roomSelector()->setAssignment(RoomAssignment::later);
    chooseGuest(form, 77);
    ASSERT_TRUE(screenAtRest());
    saveShot(*navigator, "booking_form_hold");
    form->submitForm();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/folio/") == 1; }));
    const QJsonObject body = backend.requests("POST", "/api/folio/")[0].json().toObject();
    EXPECT_EQ(body.value("ota"), "BDC");
    EXPECT_EQ(body.value("ota_block"), 9);
    EXPECT_EQ(body.value("meal_plan"), 2) << "the configuration's default meal plan";
    EXPECT_TRUE(body.value("rooms").isNull()) << "rooms assigned later";
    EXPECT_EQ(
        body.value("room_types"),
        (QJsonArray{QJsonObject{
            {"room_type_id", 20},
            {"count", 1},
            {"nightly_rates",
             QJsonArray{QJsonObject{{"date", "2025-03-05"}, {"price", 90}, {"manual_override", false}}}}}}));
}

TEST_F(BookingFormTest, AddingToAFolioSendsExactlyFiveKeysAndClosesWithTheFolio) {
    backend.on("PATCH", "/api/folio/7/reservation/", ScriptedReply::json(200, fixtures::folioDetailJson(7)));
    FolioAndBulkReservationFormInputs inputs;
    PatchingAFolio folio;
    folio.id = 7;
    folio.leadGuest = Guest::fromJson(fixtures::guestJson(8));
    folio.start = QDateTime(QDate(2025, 3, 5), QTime(14, 0));
    folio.end = QDateTime(QDate(2025, 3, 6), QTime(11, 0));
    // The session lists one plan, number 3; the folio passes it on to the form, which must not let
    // the user change it.
    folio.ratePlan = session->ratePlans()[0];
    inputs.existingFolio = folio;
    FolioAndBulkReservationForm* form = open(inputs);
    ASSERT_TRUE(loaded(form));
    // The fourth parameter, after start, end and include_pricing, carries the folio's plan.
    EXPECT_EQ(backend.requests("GET", "/api/rooms/availability/")[0].query.value(3),
              (QPair<QString, QString>{"rate_plan", "3"}));
    EXPECT_FALSE(form->findChild<QWidget*>("rate_plan")->isEnabled()) << "the folio's plan is fixed";
    // isVisibleTo() asks whether the field would show if the form did, so the answer does not
    // depend on the form's own visibility.
    EXPECT_FALSE(form->findChild<QWidget*>("invoice_by_hour")->isVisibleTo(form));
    EXPECT_EQ(form->findChild<QLabel*>("booking_stay_length"), nullptr);
    form->roomSelector()->addOrIncrementRoomTypeCount(12);
    UnLockablePriceField* cell = form->roomSelector()->rateGrid()->cell("12__3__2025-03-05__");
    ASSERT_NE(cell, nullptr);
    // Unlocking, typing a price and locking again brings back the computed price.
    cell->toggleLock();
    // The typed 80 must leave no trace: after locking, the cell shows 1500.00 again and the
    // request carries manual_override false.
    cell->priceField()->lineEdit()->setText("80");
    cell->toggleLock();
    EXPECT_EQ(cell->priceField()->text(), "1500.00");
    form->submitForm();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    const QJsonObject body = backend.requests("PATCH", "/api/folio/7/reservation/")[0].json().toObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical. The guest and the plan
    // are not among them, because the folio already has both.
    EXPECT_EQ(body.keys(), (QStringList{"end", "meal_plan", "room_types", "rooms", "start"}));
    // One room of type 12 was counted but no chip was picked, which gives an empty list and not
    // null.
    EXPECT_EQ(body.value("rooms"), QJsonArray{});
    const QJsonArray expectedTypes{QJsonObject{
        {"room_type_id", 12},
        {"count", 1},
        {"nightly_rates",
         QJsonArray{QJsonObject{{"date", "2025-03-05"}, {"price", 1500}, {"manual_override", false}}}}}};
    EXPECT_EQ(body.value("room_types"), expectedTypes);
    // Here the form closes with the folio read from the answer, where creating a new folio closes
    // with true.
    EXPECT_EQ((*result)->value<FolioDetailRead>().id, 7);
}

// A folio on a plan the session no longer lists adds bookings on that plan, asked for and priced on it
// through a change of dates, and shows the plan by its number rather than as another plan.
TEST_F(BookingFormTest, AFolioOnAPlanNoLongerListedKeepsItsPlan) {
    FolioAndBulkReservationFormInputs inputs;
    PatchingAFolio folio;
    folio.id = 7;
    folio.leadGuest = Guest::fromJson(fixtures::guestJson(8));
    folio.start = QDateTime(QDate(2025, 3, 5), QTime(14, 0));
    folio.end = QDateTime(QDate(2025, 3, 6), QTime(11, 0));
    // The session lists only plan 3, so number 9 is found in no list and the folio's plan has to
    // be made up from its number.
    folio.ratePlan = folioRatePlan(session->ratePlans(), 9);
    inputs.existingFolio = folio;
    FolioAndBulkReservationForm* form = open(inputs);
    ASSERT_TRUE(loaded(form));
    const auto* plans = form->findChild<FormFilterChipsField*>("rate_plan");
    ASSERT_NE(plans, nullptr);
    QStringList checked;
    // The checked chips are collected rather than looked up, so a second checked plan would fail
    // the test too.
    for (const QToolButton* chip : plans->chips()) {
        if (chip->isChecked()) {
            checked.append(chip->text());
        }
    }
    EXPECT_EQ(checked, QStringList{"#9"});
    EXPECT_FALSE(plans->isEnabled());

    form->form()->setValue("date_range", QVariantList{QDate(2025, 3, 10), QDate(2025, 3, 12)});
    ASSERT_TRUE(loaded(form));
    const QList<RecordedRequest> requests = backend.requests("GET", "/api/rooms/availability/");
    // One request from opening and one from the new dates; the loop below demands plan 9 in both.
    ASSERT_EQ(requests.size(), 2);
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(request.query.value(3), (QPair<QString, QString>{"rate_plan", "9"}));
    }
    form->roomSelector()->addOrIncrementRoomTypeCount(12);
    // The cell is keyed by plan 9 and the first night of the new range, so the plan has survived
    // the reload into the price grid.
    EXPECT_NE(form->roomSelector()->rateGrid()->cell("12__9__2025-03-10__"), nullptr);
}

TEST_F(BookingFormTest, UnlockedPriceIsAManualOverrideAndARefusalKeepsEverything) {
    backend.on("POST", "/api/folio/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Room 101 is taken."}}));
    FolioAndBulkReservationForm* form = open({});
    ASSERT_TRUE(loaded(form));
    form->roomSelector()->addOrIncrementRoomTypeCount(12);
    UnLockablePriceField* cell = form->roomSelector()->rateGrid()->cell("12__0__2025-03-05__");
    cell->toggleLock();
    EXPECT_FALSE(cell->isLocked());
    // The typed price equals the quote on purpose: manual_override must follow the open lock and
    // not a difference in price.
    cell->priceField()->lineEdit()->setText("1500");
    chooseGuest(form, 77);
    // The colour swatches stay drawn while the save runs and after it failed.
    auto* colours = form->findChild<FormFilterChipsField*>("color_code");
    ASSERT_TRUE(colours);
    // Draws each chip's icon at twice the pixel density and compares its centre with the folio
    // colour. Colour codes start at 1 and chips at 0, so chip 0 is checked against code 1. An icon
    // that was not drawn, or was greyed out, makes the result false.
    const auto swatchesDrawn = [colours] {
        for (int code = 1; code <= colours->chips().size(); ++code) {
            const QImage swatch = colours->chips()[code - 1]->icon().pixmap(QSize(18, 18), 2.0).toImage();
            if (swatch.isNull() || swatch.pixelColor(swatch.rect().center()) != bookingFolioColor(code)) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(swatchesDrawn());
    // submitForm() returns while the request is still under way, so the saving state can be
    // checked on the very next line.
    form->submitForm();
    EXPECT_TRUE(form->form()->isSubmitting());
    EXPECT_TRUE(swatchesDrawn()) << "while saving";
    // Waiting for the error alone would not be enough: the swatches are checked again once saving
    // has ended as well.
    ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting() && !form->form()->error().isEmpty(); }));
    EXPECT_TRUE(swatchesDrawn()) << "after the save failed";
    EXPECT_EQ(form->form()->error(), "Room 101 is taken.");
    const QJsonObject body = backend.requests("POST", "/api/folio/")[0].json().toObject();
    const QJsonObject rate =
        body.value("room_types").toArray()[0].toObject().value("nightly_rates").toArray()[0].toObject();
    EXPECT_EQ(rate.value("manual_override"), true) << "an unlocked price, even an equal one";
    EXPECT_EQ(cell->priceField()->text(), "1500");
    EXPECT_EQ(form->roomSelector()->selection().countOf(12), 1);
    // An empty slot means the form is still open after the refusal.
    EXPECT_FALSE(result->has_value());

    // An invalid field: the fixed text, nothing sent.
    cell->priceField()->lineEdit()->setText("12x");
    form->submitForm();
    EXPECT_EQ(
        form->form()->error(),
        "There was a problem with the information you submitted. Please double-check what you entered and "
        "try again.");
    EXPECT_EQ(backend.count("POST", "/api/folio/"), 1);
}

// An unlocked night typed with more decimals than the property's currency carries is refused at its cell
// with the numeric message (it would be stored rounded); a three-decimal property sends it as typed.
TEST_F(BookingFormTest, AnUnlockedPriceCarriesNoMoreDecimalsThanTheCurrency) {
    // The refusal keeps the form open in the case that is sent, so its price cell can still be
    // examined afterwards.
    backend.on("POST", "/api/folio/", ScriptedReply::json(400, QJsonObject{{"detail", "Stop here."}}));
    struct Case {
        const char* country;
        const char* currency;
        bool sent;
    };
    // The same text "45.125" is used for both: its three decimals are one too many for the euro
    // and exactly what the Kuwaiti dinar carries.
    for (const Case& c : {Case{"DE", "EUR", false}, Case{"KW", "KWD", true}}) {
        SCOPED_TRACE(c.currency);
        setOrgCurrency(QString::fromLatin1(c.country), QString::fromLatin1(c.currency));
        // The recorder outlives each pass of the loop, so it is cleared to let the counts below
        // refer to one currency.
        backend.clearRequests();
        FolioAndBulkReservationForm* form = open({});
        ASSERT_TRUE(loaded(form));
        form->roomSelector()->addOrIncrementRoomTypeCount(12);
        UnLockablePriceField* cell = form->roomSelector()->rateGrid()->cell("12__0__2025-03-05__");
        cell->toggleLock();
        cell->priceField()->lineEdit()->setText("45.125");
        chooseGuest(form, 77);
        form->submitForm();
        if (c.sent) {
            ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/folio/") == 1; }));
            // The raw body is searched, so the digits are checked as they are sent.
            EXPECT_TRUE(backend.requests("POST", "/api/folio/")[0].body.contains("45.125"));
            EXPECT_TRUE(cell->priceField()->errorText().isEmpty());
        } else {
            // The refusal appears at the cell and again as the tooltip of its input, the typed
            // text stays as it was, and nothing is sent.
            EXPECT_EQ(cell->priceField()->errorText(), AppLocalizations::current().formValidatorNumeric());
            EXPECT_EQ(cell->priceField()->lineEdit()->toolTip(), cell->priceField()->errorText());
            EXPECT_EQ(cell->priceField()->text(), "45.125");
            EXPECT_EQ(backend.count("POST", "/api/folio/"), 0);
            // The cell may sit inside nested scroll areas, so each of them is asked to bring it
            // into view.
            for (QScrollArea* scroll : form->findChildren<QScrollArea*>()) {
                scroll->ensureWidgetVisible(cell);
            }
            // A widget can count as visible while it is scrolled out of sight; a region that is
            // not empty shows that part of it is really exposed for the screenshot.
            ASSERT_TRUE(waitUntil([&] { return cell->isVisible() && !cell->visibleRegion().isEmpty(); }))
                << "the refused price's cell was not drawn";
            saveShot(*form->window(), "booking_form_price_refused");
        }
        // The next pass replaces the navigator and this form with it, so a running save has to end
        // first.
        ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting(); }));
    }
    // Drops the dinar again so that it does not carry over into later tests.
    setOrgCurrency({}, {});
}

TEST_F(BookingFormTest, HourlyStayIsOneNightWithAFreePriceAndTheHoursRule) {
    FolioAndBulkReservationForm* form = open({});
    ASSERT_TRUE(loaded(form));
    form->form()->setValue("invoice_by_hour", true);
    typeHours(form, "1.5");
    ASSERT_TRUE(loaded(form));
    // An hourly stay starts at the present time and not at check-in: 10:00 plus 1.5 hours ends at
    // 11:30 the same day.
    EXPECT_EQ(form->bookingEnd(), QDateTime(QDate(2025, 3, 5), QTime(11, 30)));
    EXPECT_EQ(form->stayLengthText(), formatDuration(std::chrono::minutes(90)));
    // The second parameter is the end of the stay. Typing may cause a request for each key, so the
    // last one is the one for the full text.
    EXPECT_EQ(backend.requests("GET", "/api/rooms/availability/").last().query.value(1).second,
              "2025-03-05T11:30:00");
    form->roomSelector()->addOrIncrementRoomTypeCount(20);
    UnLockablePriceField* cell = form->roomSelector()->rateGrid()->cell("20__0__2025-03-05__");
    ASSERT_NE(cell, nullptr);
    // The nightly quote of 90 is not used for an hourly stay: the price starts at zero, open for
    // typing, and its lock button is disabled because there is no quoted price to return to.
    EXPECT_EQ(cell->priceField()->text(), "0.00");
    EXPECT_FALSE(cell->isLocked());
    EXPECT_FALSE(cell->lockButton()->isEnabled());
    chooseGuest(form, 77);
    // 22.5 hours is refused at submit (the request still ran for the longer stay).
    typeHours(form, "22.5");
    ASSERT_TRUE(loaded(form));
    // The selector is fetched from the form again after each reload instead of keeping the pointer
    // from before.
    form->roomSelector()->addOrIncrementRoomTypeCount(20);
    form->submitForm();
    EXPECT_EQ(form->findChild<FormField*>("hourly_booking_duration_in_hours")->errorText(),
              "Duration must be in the range of 0.5 to 22");
    // 22 is the upper limit itself and must be accepted.
    typeHours(form, "22");
    ASSERT_TRUE(loaded(form));
    form->roomSelector()->addOrIncrementRoomTypeCount(20);
    form->submitForm();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/folio/") == 1; }));
    const QJsonObject body = backend.requests("POST", "/api/folio/")[0].json().toObject();
    EXPECT_EQ(body.value("invoice_by_hour"), true);
    // 10:00 plus 22 hours is 08:00 the next day. Though the stay passes midnight, the rates below
    // hold a single night, dated on the starting day, with the untouched zero price marked as a
    // manual override because the cell is unlocked.
    EXPECT_EQ(body.value("end"), "2025-03-06T08:00:00");
    EXPECT_EQ(body.value("room_types").toArray()[0].toObject().value("nightly_rates"),
              (QJsonArray{QJsonObject{{"date", "2025-03-05"}, {"price", 0}, {"manual_override", true}}}));
}

TEST_F(BookingFormTest, PlanChangeSetsItsMealPlanAndOnlyTheNewestAnswerCounts) {
    FolioAndBulkReservationForm* form = open({});
    ASSERT_TRUE(loaded(form));
    // The plan's request is slow; a date change overtakes it.
    backend.onOnce(
        "GET", "/api/rooms/availability/",
        ScriptedReply::json(200, QJsonArray{availabilityJson(20, "Type 20", 1, {201})}).delayed(400));
    // This request takes the one-time answer, which is delayed by 400 ms and lists a single room
    // type. The date change that follows gets the fixture's answer with two types, so the number
    // of types tells which answer the form kept.
    form->form()->setValue("rate_plan", QVariant::fromValue<qint64>(3));
    EXPECT_EQ(form->form()->value("meal_plan").toLongLong(), 1) << "the plan's own meal plan";
    form->form()->setValue("date_range", QVariantList{QDate(2025, 3, 10), QDate(2025, 3, 12)});
    ASSERT_TRUE(loaded(form));
    // The late answer has to arrive before the check; otherwise the test would pass without
    // showing that the form ignores it.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    // One request for opening, one for the plan and one for the dates.
    ASSERT_EQ(backend.count("GET", "/api/rooms/availability/"), 3);
    EXPECT_EQ(form->availability().size(), 2) << "the superseded answer is dropped";
    EXPECT_EQ(form->bookingStart(), QDateTime(QDate(2025, 3, 10), QTime(14, 0)));
    EXPECT_EQ(form->stayLengthText(), "2 nights");

    // A range ending on its start's day is refused and asks for nothing.
    form->form()->setValue("date_range", QVariantList{QDate(2025, 3, 10), QDate(2025, 3, 10)});
    // The count is unchanged, so the refused range did not reach the server.
    EXPECT_EQ(backend.count("GET", "/api/rooms/availability/"), 3);
    EXPECT_EQ(form->findChild<FormField*>("booking_date_range")->errorText(),
              "End date must be after start date");
}

TEST_F(BookingFormTest, FailedOrFullAvailabilityShowsItsOwnNotice) {
    // Only the first request fails; the form then has to finish loading in a failed state instead
    // of waiting on.
    backend.onOnce("GET", "/api/rooms/availability/",
                   ScriptedReply::json(500, QJsonObject{{"detail", "Server error"}}));
    FolioAndBulkReservationForm* form = open({});
    ASSERT_TRUE(loaded(form));
    EXPECT_TRUE(form->availabilityFailed());
    auto* notice = form->findChild<QWidget*>("booking_rooms_failed");
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(screenAtRest());
    saveShot(*navigator, "booking_form_failed");
    // The notice's refresh retries.
    QPushButton* refresh = nullptr;
    // The button is found by its text within the notice, so a refresh button elsewhere on the form
    // cannot be taken for it.
    for (QPushButton* button : notice->findChildren<QPushButton*>()) {
        if (button->text() == "Refresh") {
            refresh = button;
        }
    }
    ASSERT_NE(refresh, nullptr);
    // The retry succeeds but offers no room, which must give the notice for a full house and not
    // the one for a failure, with no selector at all.
    backend.onOnce("GET", "/api/rooms/availability/",
                   ScriptedReply::json(200, QJsonArray{availabilityJson(12, "Type 12", 0, {})}));
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return form->findChild<QWidget*>("booking_fully_booked") != nullptr; }));
    EXPECT_EQ(form->roomSelector(), nullptr);
}

TEST_F(BookingFormTest, SelectorBoundsPicksByTheTotalAndShowsRoomStates) {
    // These quotes hold no nightly prices, which gives the empty, unlocked cell checked further
    // down.
    backend.on("GET", "/api/rooms/availability/",
               ScriptedReply::json(200, QJsonArray{availabilityJson(12, "Type 12", 2, {101, 102}),
                                                   availabilityJson(20, "Type 20", 1, {201})}));
    FolioAndBulkReservationForm* form = open({});
    ASSERT_TRUE(loaded(form));
    RoomSelector* selector = form->roomSelector();
    selector->addOrIncrementRoomTypeCount(12);
    EXPECT_TRUE(selector->validationMessage().isEmpty());
    // The warning is missing on a fresh selector and appears once a choice has been taken back to
    // nothing.
    selector->removeOrDecrementRoomTypeCount(12, session->rooms());
    EXPECT_EQ(selector->validationMessage(), "Select at least one room to create a new Booking");
    // Two rooms of type 12 and one of type 20 allow three picks in total.
    selector->addOrIncrementRoomTypeCount(12);
    selector->addOrIncrementRoomTypeCount(12);
    selector->addOrIncrementRoomTypeCount(20);
    selector->roomChip(102)->click();
    selector->roomChip(101)->click();
    // With two of the three picks used, a further chip must still be enabled.
    EXPECT_TRUE(selector->roomChip(201)->isEnabled());
    selector->roomChip(201)->click();
    // The picks keep the order of the clicks, 102 before 101, and lowering the count relies on
    // that order below.
    EXPECT_EQ(selector->selection().rooms, (QList<qint64>{102, 101, 201}));
    // A second click on a picked chip takes the pick back.
    selector->roomChip(201)->click();
    ASSERT_EQ(selector->selection().rooms.size(), 2);
    EXPECT_EQ(selector->roomTooltip(101), "READY - Type 12");
    // A night the quote does not price starts empty and unlocked.
    UnLockablePriceField* cell = selector->rateGrid()->cell("12__0__2025-03-05__");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->priceField()->text(), "");
    EXPECT_FALSE(cell->isLocked());
    ASSERT_TRUE(screenAtRest());
    saveShot(*navigator, "booking_form_selector");

    // Lowering type 12 unpicks its earliest room (102).
    selector->removeOrDecrementRoomTypeCount(12, session->rooms());
    EXPECT_EQ(selector->selection().rooms, QList<qint64>{101});
    // A full total disables the unpicked chips, never the picked ones.
    selector->roomChip(201)->click();
    EXPECT_FALSE(selector->roomChip(102)->isEnabled());
    EXPECT_TRUE(selector->roomChip(101)->isEnabled());
}

// A user who scrolled down just far enough to see the rooms presses "Add Bookings" too early: the error strip
// that appears must neither move nor cover what lies under the pointer, so the next click picks the room
// aimed at.
TEST_F(BookingFormTest, TheErrorStripLeavesTheRoomsWhereTheUserAims) {
    FolioAndBulkReservationForm* form = open({});
    // A low window makes the fields taller than the visible area, so there is something to scroll.
    navigator->resize(1000, 420);
    ASSERT_TRUE(loaded(form));
    ASSERT_TRUE(screenAtRest());
    auto* scroll = form->findChild<QScrollArea*>("full_page_form_scroll");
    // Scrolls so that the widget's lower edge sits on the lower edge of the visible fields.
    const auto scrollToLowerEdgeOf = [&](QWidget* widget) {
        // The edge is measured within the scrolled content, so it does not change with the scroll
        // position. For example, an edge at 900 in a viewport 300 high needs the scroll value 600.
        const int bottom = widget->mapTo(scroll->widget(), QPoint(0, widget->height())).y();
        scroll->verticalScrollBar()->setValue(bottom - scroll->viewport()->height());
        QCoreApplication::processEvents();
        // The scroll bar clamps a value outside its range; comparing afterwards reports a widget
        // that could not be brought to the edge.
        return scroll->verticalScrollBar()->value() == bottom - scroll->viewport()->height();
    };
    QWidget* submit = form->findChild<QWidget*>("form_submit");
    ASSERT_NE(submit, nullptr);

    QWidget* plus = form->findChild<QWidget*>("room_type_plus_12");
    ASSERT_TRUE(scrollToLowerEdgeOf(plus));
    // The point is remembered before the error appears and used again afterwards, like a pointer
    // that has not moved.
    const QPoint plusAt = centreInWindow(plus);
    ASSERT_TRUE(reachableAt(plus, plusAt));
    clickInWindow(navigator.get(), centreInWindow(submit));
    EXPECT_EQ(form->form()->error(), "Please select at least one room");
    ASSERT_TRUE(screenAtRest());
    // The first check catches a button that has moved, the second one that stayed in place but is
    // now covered.
    EXPECT_EQ(centreInWindow(plus), plusAt);
    EXPECT_TRUE(reachableAt(plus, plusAt)) << "the strip covers the room type's button";

    // The click goes to the remembered point, not to a newly measured one, and must still count
    // one room of type 12.
    clickInWindow(navigator.get(), plusAt);
    ASSERT_EQ(form->roomSelector()->selection().countOf(12), 1);
    ASSERT_TRUE(screenAtRest());
    QToolButton* chip = form->roomSelector()->roomChip(102);
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(scrollToLowerEdgeOf(chip));
    // Measured anew, because the rooms lie further down and the form has been scrolled since.
    const QPoint chipAt = centreInWindow(chip);
    // A price that is no number: the strip now holds the longer invalid-form text, and still the room stays.
    chooseGuest(form, 77);
    UnLockablePriceField* cell = form->roomSelector()->rateGrid()->cell("12__0__2025-03-05__");
    cell->toggleLock();
    cell->priceField()->lineEdit()->setText("12x");
    clickInWindow(navigator.get(), centreInWindow(submit));
    EXPECT_TRUE(form->form()->error().startsWith("There was a problem with the information you submitted."));
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(centreInWindow(chip), chipAt);
    EXPECT_TRUE(reachableAt(chip, chipAt)) << "the strip covers the room";
    saveShot(*navigator, "booking_form_error_strip");

    // The price is made valid first, so that the last submit can pass once the room is picked.
    cell->priceField()->lineEdit()->setText("1400");
    clickInWindow(navigator.get(), chipAt);
    clickInWindow(navigator.get(), centreInWindow(submit));
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/folio/") == 1; }));
    // Room 102 in the request proves that the click at the remembered point reached the chip it
    // was aimed at.
    EXPECT_EQ(backend.requests("POST", "/api/folio/")[0].json().toObject().value("rooms"), QJsonArray{102});
}

}  // namespace
