/*
 * Checks that the feature areas reach each other through the installed connections: a screen of
 * one area then holds widgets, or asks for dialogs, that another area supplies. The fixture
 * installs the connections on top of a session with a scripted backend; a test adds the replies it
 * needs, builds real screens and looks up their children by type or object name. Loads and
 * coroutines finish in the event loop, so tests wait for a condition before they read a result.
 * The connections are shared state: a test that removes them to check the bare screens puts them
 * back before it ends, because TearDown removes them itself.
 */
#include "app/feature_connections.h"
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "../hall_reservations/hall_fixtures.h"
#include "../night_audit/night_audit_fixtures.h"
#include "../restaurant/restaurant_fixtures.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/booking_money/ui/advance_payments_widget.h"
#include "features/booking_money/ui/reservation_addons.h"
#include "features/booking_money/ui/security_deposits_widget.h"
#include "features/bookings/guest_documents.h"
#include "features/bookings/ui/folio_and_bulk_reservation_form.h"
#include "features/bookings/ui/guest_notify_dialogs.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/bookings/ui/room_reservation_form.h"
#include "features/day_list/ui/room_reservations_box_view.h"
#include "features/folios/ui/folio_detail_screen.h"
#include "features/folios/ui/folio_summary_parts.h"
#include "features/folios/ui/folio_update_form.h"
#include "features/getting_started/ui/help_screens.h"
#include "features/guests/ui/guest_box.h"
#include "features/guests/ui/guest_searchable_dropdown.h"
#include "features/hall_reservations/ui/hall_reservation_detail.h"
#include "features/hall_reservations/ui/hall_reservation_form.h"
#include "features/inventory/ui/reservation_inventory_screen.h"
#include "features/invoices/ui/invoice_detail_screen.h"
#include "features/invoices/ui/invoice_draft_screen.h"
#include "features/night_audit/ui/night_audit_snapshot_screen.h"
#include "features/reports/ui/report_summary_views.h"
#include "features/restaurant/restaurant_reservation.h"
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"
#include "features/restaurant/ui/restaurant_open_orders.h"
#include "features/restaurant/ui/restaurant_reservation_inherited_widget.h"
#include "features/search/table_order_opening.h"
#include "features/tags/ui/object_tags.h"
#include "router/ui/navigator.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_filter_chips_field.h"

#include <QDialog>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Records the dialogs asked for and closes them at once.
class RecordingDialogs : public DialogProvider {
public:
    // Registers the recorder as the provider for as long as it lives, so a test creates it before
    // the action whose dialog it wants to catch.
    RecordingDialogs() { DialogProvider::setInstance(this); }
    // The recorder lives on a test's stack, so the registration has to go with it.
    ~RecordingDialogs() override { DialogProvider::setInstance(nullptr); }
    QCoro::Task<int> run(QDialog* dialog) override {
        names.append(dialog->objectName());
        // Deletion is left to the event loop: the dialog still exists when this coroutine hands
        // its result to the code that asked for it.
        dialog->deleteLater();
        // The asking code goes on as if the user had cancelled, so no test needs to press a button
        // in a dialog.
        co_return QDialog::Rejected;
    }
    QStringList names;
};

class FeatureConnectionsTest : public SessionBackendTest {
protected:
    void SetUp() override {
        // The base comes first because the replies below go to the backend it provides; TearDown
        // runs in the opposite order.
        SessionBackendTest::SetUp();
        installFeatureConnections();
        // Default invoice replies for the tests here: the room charges of folio 7 have no invoice
        // number and come to 120.50, while the kitchen bill is number 55 with zero amounts.
        backend.on("GET", "/api/invoice/folio/7/",
                   ScriptedReply::json(
                       200, fixtures::invoiceJson(QJsonValue::Undefined, "120.50", "0.00", "120.50", false)));
        backend.on("GET", "/api/invoice/kitchen/r/7/",
                   ScriptedReply::json(200, fixtures::invoiceJson(55, "0.00", "0.00", "0.00", true)));
    }
    void TearDown() override {
        uninstallFeatureConnections();
        SessionBackendTest::TearDown();
    }
};

// Tests change a copy of the fixture's JSON and parse it here, so a missing or null field takes
// the route through fromJson instead of being set on the parsed object.
FolioDetailRead folioOf(const QJsonObject& json) {
    return FolioDetailRead::fromJson(json);
}

}  // namespace

// The screen gets only the numbers of folio 7 and booking 42 and fetches the folio itself, hence
// the scripted detail reply. The tabs are checked by position: room service, extras, stock.
TEST_F(FeatureConnectionsTest, TheBookingScreenShowsTheFolioCardExtrasRoomServiceAndStock) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, fixtures::folioDetailJson()));
    RoomReservationDetail screen(7, 42);
    screen.resize(1400, 900);
    screen.show();
    // The widgets below are looked up with no further wait, so the load has to be over and the
    // balance present by now.
    ASSERT_TRUE(waitUntil([&] { return screen.isReady() && !screen.isBusy() && screen.balance(); }));
    EXPECT_NE(screen.findChild<FolioQuickView*>(), nullptr);
    auto* tabs = screen.findChild<QTabWidget*>("booking_tabs");
    // A fatal assertion, as the next lines dereference the pointer; a mere expectation would
    // report the failure and then crash.
    ASSERT_NE(tabs, nullptr);
    auto* roomService = qobject_cast<KitchenOrderTicketsGrid*>(tabs->widget(0));
    ASSERT_NE(roomService, nullptr);
    // the booking's own tickets, from its folio
    EXPECT_EQ(roomService->tickets().size(), screen.folio()->reservations.first().kitchenOrderTickets.size());
    EXPECT_NE(qobject_cast<ReservationAddons*>(tabs->widget(1)), nullptr);
    EXPECT_NE(qobject_cast<ReservationInventoryScreen*>(tabs->widget(2)), nullptr);
}

TEST_F(FeatureConnectionsTest, TheFolioScreenShowsMoneyAndInvoiceTabsAndNotifiesTheFolio) {
    // The screen opens on the rates tab, and no other tab is selected before the checks: the five
    // pages must be there as soon as the constructor returns.
    FolioDetailScreen screen(folioOf(fixtures::folioDetailJson()), std::nullopt, FolioDetailScreen::ratesTab);
    QTabWidget* tabs = screen.tabs();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_NE(qobject_cast<AdvancePaymentsWidget*>(tabs->widget(FolioDetailScreen::prepaymentsTab)), nullptr);
    EXPECT_NE(qobject_cast<SecurityDepositsWidget*>(tabs->widget(FolioDetailScreen::depositsTab)), nullptr);
    // no room invoice yet: its draft; the food bill is invoice 55
    EXPECT_NE(qobject_cast<InvoiceDraftScreen*>(tabs->widget(FolioDetailScreen::roomInvoiceTab)), nullptr);
    EXPECT_NE(qobject_cast<InvoiceDetailScreen*>(tabs->widget(FolioDetailScreen::foodInvoiceTab)), nullptr);

    QJsonObject invoiced = fixtures::folioDetailJson();
    // With an invoice number in the folio, the same tab must show that invoice and no longer a
    // draft.
    invoiced.insert("invoice_room_folio", 91);
    FolioDetailScreen withInvoice(folioOf(invoiced), std::nullopt, FolioDetailScreen::roomInvoiceTab);
    auto* invoice =
        qobject_cast<InvoiceDetailScreen*>(withInvoice.tabs()->widget(FolioDetailScreen::roomInvoiceTab));
    ASSERT_NE(invoice, nullptr);
    // The widget's type does not tell which invoice it shows; the request for number 91 does. It
    // is sent from the event loop, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return !backend.requests("GET", "/api/invoice/91/").isEmpty(); }));

    RecordingDialogs dialogs;
    // Calls the hook that the connections filled in, without going through a button. The dialog is
    // asked for later, so its name is waited for.
    FolioDetailScreen::parts().notifyGuest(&screen, screen.folio());
    ASSERT_TRUE(waitUntil([&] { return !dialogs.names.isEmpty(); }));
    EXPECT_EQ(dialogs.names, QStringList{"folio_notify_dialog"});
}

// "Bookings" on the folio screen opens the new-booking form on the folio's own plan, also one the session no
// longer lists, and on today's stay for a folio whose bookings are all gone.
TEST_F(FeatureConnectionsTest, BookingsOnAFolioKeepItsPlanAndStartTodayWithoutBookings) {
    using Query = QList<QPair<QString, QString>>;
    // Fixes "today" at 5 March 2025, so that the stay proposed for the folio without bookings can
    // be compared to the second.
    ScopedManualClock clock(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    // An empty list is enough, since the test looks at the query of the request and not at what
    // the form makes of the answer.
    backend.on("GET", "/api/rooms/availability/", ScriptedReply::json(200, QJsonArray{}));
    Navigator navigator("test");
    navigator.setBase([] { return new QWidget; });
    navigator.resize(1400, 900);
    navigator.show();
    // Opens the folio, presses "Bookings" and answers the availability request the form sends.
    const auto openBookings = [&](const QJsonObject& folio) -> QList<QPair<QString, QString>> {
        const FolioDetailRead read = folioOf(folio);
        // The page factory captures the parsed folio by copy, so it does not depend on this
        // function's local variable.
        auto shown = navigator.push([read] { return new FolioDetailScreen(read, std::nullopt, 0); });
        // Lets the navigator put the page up, since the button is looked up on its top page.
        QCoreApplication::processEvents();
        // Counted before the click because the lambda runs twice: the second time the log already
        // holds the first form's request, and only a larger count proves a new one.
        const qsizetype before = backend.requests("GET", "/api/rooms/availability/").size();
        navigator.top()->findChild<QPushButton*>("folio_add_bookings")->click();
        if (!waitUntil([&] { return backend.requests("GET", "/api/rooms/availability/").size() > before; })) {
            // Fatal assertions cannot be used in a function that returns a value. An empty query
            // makes the caller's comparison fail instead.
            return {};
        }
        return backend.requests("GET", "/api/rooms/availability/").last().query;
    };

    QJsonObject onAnOldPlan = fixtures::folioDetailJson();
    // Plan 9 stands for a plan that the folio keeps although the session does not list it.
    onAnOldPlan.insert("rate_plan", 9);
    const Query planQuery = openBookings(onAnOldPlan);
    // The size is asserted before index 3 is read. The plan comes last, after start, end and
    // include_pricing.
    ASSERT_EQ(planQuery.size(), 4);
    EXPECT_EQ(planQuery[3], (QPair<QString, QString>{"rate_plan", "9"}));
    auto* form = qobject_cast<FolioAndBulkReservationForm*>(navigator.top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->selectedRatePlan().id, 9);
    // A chip must be checked exactly when its text is "#9", so another plan selected beside it
    // fails as well; the streamed text names the chip at fault.
    for (const QToolButton* chip : form->findChild<FormFilterChipsField*>("rate_plan")->chips()) {
        EXPECT_EQ(chip->isChecked(), chip->text() == "#9") << chip->text().toStdString();
    }
    // Two pages are open, the form and the folio screen below it; both go, so the next call starts
    // from the base page.
    navigator.pop();
    navigator.pop();

    QJsonObject empty = fixtures::folioDetailJson();
    empty.insert("reservations", QJsonArray{});
    // Without a plan the query has three pairs instead of four: no rate_plan is sent at all. The
    // stay runs from 14:00 on the clock's day to 11:00 the next morning.
    empty.insert("rate_plan", QJsonValue());
    EXPECT_EQ(openBookings(empty), (Query{{"start", "2025-03-05T14:00:00"},
                                          {"end", "2025-03-06T11:00:00"},
                                          {"include_pricing", "true"}}));
}

TEST_F(FeatureConnectionsTest, NoticesAreWrittenWithTheGuestMessagesOfTheSession) {
    const FolioDetailRead folio = folioOf(fixtures::folioDetailJson());
    // The context is put together by hand from the session's configuration, room types and rooms.
    // The writer is not given any of it, so equal texts show that it takes the same data from the
    // session.
    GuestDocumentContext context;
    context.config = *session->userConfig();
    context.roomTypes = session->roomTypes();
    context.rooms = session->rooms();
    const GuestNoticeWriter& writer = GuestNoticeWriter::instance();
    EXPECT_EQ(writer.folioChat(GuestNoticeKind::confirmation, folio, "Lakeview"),
              waMessageBookingConfirmation(folio, context, "Lakeview"));
    // The custom notice depends on the folio and the property name alone, so the expected text
    // needs no context.
    EXPECT_EQ(writer.folioChat(GuestNoticeKind::custom, folio, "Lakeview"),
              waMessageCustom(folio, "Lakeview"));
    // plain lines: the chat link encodes them once
    EXPECT_FALSE(writer.folioChat(GuestNoticeKind::confirmation, folio, "Lakeview").contains("%0A"));
}

TEST_F(FeatureConnectionsTest, TableOrdersOpenWithTheOrderAndShowTheirInvoice) {
    backend.on("GET", "/api/restaurant/reservations/5/",
               ScriptedReply::json(200, restaurant_fixtures::orderJson(5, 2, 1)));
    // The fetch function takes an order number and yields a QVariant, which lets the caller stay
    // unaware of the order's type.
    const QVariant fetched = await(tableOrderFetch()(5));
    // Checked before the conversion: value() on a variant of an unrelated type yields a
    // default-constructed order and reports no error.
    ASSERT_EQ(fetched.metaType(), QMetaType::fromType<RestaurantReservation>());
    const RestaurantReservation order = fetched.value<RestaurantReservation>();
    EXPECT_EQ(order.id, 5);

    RestaurantReservationInheritedWidget current(5, order);
    EXPECT_NE(current.findChild<InvoiceDraftScreen*>(), nullptr);

    // Same order after billing: invoice number and status change together, and the draft must give
    // way to the invoice screen.
    RestaurantReservation invoiced = order;
    invoiced.invoiceFood = 64;
    invoiced.statusFood = RestaurantReservation::invoicedStatus;
    RestaurantReservationInheritedWidget closed(5, invoiced);
    EXPECT_NE(closed.findChild<InvoiceDetailScreen*>(), nullptr);
}

// The hall booking and the night audit show other areas' widgets only through the connections: the guest
// card and picker, the extras, prepayments and invoice tabs, the daily reports' figures and the restaurant's
// getting-started help.
TEST_F(FeatureConnectionsTest, HallBookingsAndClosedDaysShowTheOtherAreasWidgets) {
    // The reply has no invoice number, so the booking's invoice tab is expected to hold a draft.
    backend.on("GET", "/api/invoice/hall/42/",
               ScriptedReply::json(
                   200, fixtures::invoiceJson(QJsonValue::Undefined, "500.00", "0.00", "500.00", false)));
    const QDate june12(2025, 6, 12);
    HallReservationDetail detail(
        42, HallReservation::fromJson(hallFixtures::booking(42, june12, june12.addDays(1), {1})));
    detail.resize(1200, 800);
    detail.show();
    EXPECT_NE(detail.findChild<GuestBox*>(), nullptr);
    // Tabs 2, 3 and 4 are selected in turn before their pages are read: extras, prepayments and
    // invoice.
    for (int tab = 2; tab <= 4; ++tab) {
        detail.tabBar()->setCurrentIndex(tab);
    }
    EXPECT_NE(qobject_cast<ReservationAddons*>(detail.tabView(2)), nullptr);
    EXPECT_NE(qobject_cast<AdvancePaymentsWidget*>(detail.tabView(3)), nullptr);
    EXPECT_NE(qobject_cast<InvoiceDraftScreen*>(detail.tabView(4)), nullptr);

    HallReservationForm form({});
    EXPECT_NE(form.findChild<GuestSearchableDropdown*>(), nullptr);

    NightAuditSnapshotScreen snapshot(NightAuditRecord::fromJson(night_audit_fixtures::record()));
    EXPECT_NE(snapshot.findChild<OccupancySummaryView*>(), nullptr);
    EXPECT_NE(snapshot.findChild<RevenueSummaryView*>(), nullptr);

    // A restaurant without a menu shows the getting-started help for it.
    RestaurantOpenOrders orders;
    // Which help applies is known after the restaurant's data has been loaded, so the test waits
    // for it before it looks for the widget.
    ASSERT_TRUE(waitUntil([&] { return orders.shownHelp() == "category"; }));
    EXPECT_NE(orders.findChild<NoMenuCategoryHelpScreen*>(), nullptr);

    // Without the connections the areas stand alone: no widget of another area is built.
    uninstallFeatureConnections();
    HallReservationDetail alone(
        42, HallReservation::fromJson(hallFixtures::booking(42, june12, june12.addDays(1), {1})));
    // Selected as above, so that a missing widget means a missing connection and not a tab that
    // was never opened.
    alone.tabBar()->setCurrentIndex(2);
    EXPECT_EQ(alone.findChild<GuestBox*>(), nullptr);
    EXPECT_EQ(qobject_cast<ReservationAddons*>(alone.tabView(2)), nullptr);
    NightAuditSnapshotScreen bare(NightAuditRecord::fromJson(night_audit_fixtures::record()));
    EXPECT_EQ(bare.findChild<OccupancySummaryView*>(), nullptr);
    RestaurantOpenOrders plain;
    // The restaurant area still decides by itself that the category help is due; without the
    // connections there is just no widget for it.
    ASSERT_TRUE(waitUntil([&] { return plain.shownHelp() == "category"; }));
    EXPECT_EQ(plain.findChild<HelpScreen*>(), nullptr);
    installFeatureConnections();
}

// The folio and booking screens show the guest register's card and the tag rows, the guest card its own
// tags, the folio forms the guest picker, and the board the getting-started help, only through the
// connections.
TEST_F(FeatureConnectionsTest, FolioScreensShowTheGuestCardPickerTagsAndHelp) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(200, fixtures::folioDetailJson()));
    const FolioDetailRead folio = folioOf(fixtures::folioDetailJson());
    // The tag row is searched inside the guest card, not on the whole screen, so a row placed
    // elsewhere does not count.
    const auto guestCardWithTags = [](const QWidget& screen) {
        const auto* card = screen.findChild<GuestBox*>();
        return card && card->findChild<ObjectTags*>("object_tags_guest");
    };
    // The screens are locals of this lambda and are gone when it returns, before the session is
    // loaded again below.
    const auto showsEverything = [&] {
        FolioDetailScreen folioScreen(folio, std::nullopt, FolioDetailScreen::ratesTab);
        EXPECT_TRUE(guestCardWithTags(folioScreen));
        EXPECT_NE(folioScreen.findChild<ObjectTags*>("object_tags_folio"), nullptr);

        RoomReservationDetail booking(7, 42);
        booking.resize(1400, 900);
        booking.show();
        EXPECT_TRUE(waitUntil([&] { return booking.isReady() && !booking.isBusy(); }));
        EXPECT_TRUE(guestCardWithTags(booking));
        EXPECT_NE(booking.findChild<ObjectTags*>("object_tags_reservation"), nullptr);

        FolioUpdateForm update(folio);
        EXPECT_NE(update.findChild<GuestSearchableDropdown*>(), nullptr);
        FolioAndBulkReservationForm bulk(FolioAndBulkReservationFormInputs{});
        EXPECT_NE(bulk.findChild<GuestSearchableDropdown*>(), nullptr);
        RoomReservationForm edit(folio, RoomReservationRead::fromJson(fixtures::reservationJson(42)));
        EXPECT_NE(edit.findChild<GuestSearchableDropdown*>(), nullptr);
    };
    showsEverything();

    // A property without room types sees the getting-started help instead of the board.
    backend.onOnce("GET", "/api/user/essentials/", ScriptedReply::json(200, fixtures::essentials()));
    ASSERT_TRUE(await(session->getUserInfo()));
    ASSERT_TRUE(session->roomTypes().isEmpty());
    {
        RoomReservationHomeContainer board;
        board.resize(1400, 900);
        board.show();
        EXPECT_TRUE(waitUntil([&] { return board.findChild<NoRoomTypeHelpScreen*>() != nullptr; }));
    }

    // Without the connections the folio area stands alone: no widget of another area is built.
    uninstallFeatureConnections();
    FolioDetailScreen bareFolio(folio, std::nullopt, FolioDetailScreen::ratesTab);
    EXPECT_EQ(bareFolio.findChild<GuestBox*>(), nullptr);
    // Searched without an object name, so neither the folio's tag row nor a guest's may be
    // present.
    EXPECT_EQ(bareFolio.findChild<ObjectTags*>(), nullptr);
    FolioUpdateForm bareUpdate(folio);
    EXPECT_EQ(bareUpdate.findChild<GuestSearchableDropdown*>(), nullptr);
    RoomReservationHomeContainer bareBoard;
    bareBoard.show();
    // An absent widget proves nothing while loads are still running. The session still has no room
    // types, so help would be due here if the connections were in place.
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(bareBoard.findChild<HelpScreen*>(), nullptr);
    installFeatureConnections();
}

// The board's list view is the day list through the connections; alone the board shows an empty page there.
TEST_F(FeatureConnectionsTest, TheBoardsListViewIsTheDayList) {
    {
        RoomReservationHomeContainer board;
        EXPECT_NE(qobject_cast<RoomReservationsBoxView*>(board.dayList()), nullptr);
    }
    uninstallFeatureConnections();
    {
        RoomReservationHomeContainer bare;
        // Without the day list there must still be a page to show, not a null pointer.
        ASSERT_NE(bare.dayList(), nullptr);
        EXPECT_EQ(bare.findChild<RoomReservationsBoxView*>(), nullptr);
    }
    installFeatureConnections();
}

// Saving a booking or creating a folio asks for feedback the first time, through the connections.
TEST_F(FeatureConnectionsTest, SavingABookingOrCreatingAFolioAsksForFeedback) {
    const FolioDetailRead folio = folioOf(fixtures::folioDetailJson());
    // The guest list and the empty availability list let the edit form finish loading; the PUT
    // reply answers the save.
    backend.on(
        "GET", "/api/guests/",
        ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{fixtures::guestJson(8)}}, {"count", 1}}));
    backend.on("GET", "/api/rooms/availability/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("PUT", "/api/folio/7/reservation/42/", ScriptedReply::json(200, fixtures::folioDetailJson()));
    RecordingDialogs dialogs;
    // Opens the edit form on a navigator of its own, saves and waits for the form's result. A
    // fatal assertion in here leaves the lambda, not the test.
    const auto saveBooking = [&] {
        Navigator navigator("test");
        navigator.setBase([] { return new QWidget; });
        navigator.resize(1400, 900);
        navigator.show();
        QJsonObject unassigned = fixtures::reservationJson(42);
        // The booking is left without a room, in keeping with the availability list, which offers
        // none.
        unassigned.insert("room", QJsonValue());
        const RoomReservationRead booking = RoomReservationRead::fromJson(unassigned);
        auto opened = RoomReservationForm::open(navigator.basePage(), folio, booking);
        QCoreApplication::processEvents();
        auto* form = qobject_cast<RoomReservationForm*>(navigator.top());
        ASSERT_NE(form, nullptr);
        // Submitted only once the rooms are loaded and the guest is set, as the form would
        // otherwise be incomplete.
        ASSERT_TRUE(waitUntil([&] {
            return form->roomsState() == RoomReservationForm::RoomsState::loaded && form->guest().has_value();
        }));
        form->_submitForm();
        // A value means that the form closed after saving and was not cancelled. The task is moved
        // because QCoro tasks cannot be copied.
        EXPECT_TRUE(await(std::move(opened)).has_value());
    };
    // A new folio from the new-booking form: room 12 for one night, guest 77.
    ScopedManualClock clock(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    backend.on("POST", "/api/folio/", ScriptedReply::json(201, fixtures::folioDetailJson(88)));
    const auto createFolio = [&] {
        // One free room of type 1, number 12, for the night of 5 March at 90.00; with a single
        // night the total is the same.
        const QJsonObject offer{
            {"desc", ""},
            {"room_type_id", 1},
            {"room_type_name", "Type 1"},
            {"total", 3},
            {"available", 1},
            {"available_room_ids_including_unassigned", QJsonArray{12}},
            {"available_room_ids_including_unassigned_names", QJsonArray{}},
            {"blocked", 0},
            {"pricing", QJsonObject{{"nightly_prices",
                                     QJsonArray{QJsonObject{{"date", "2025-03-05"}, {"price", "90.00"}}}},
                                    {"total", "90.00"}}}};
        // Scripted anew in each call, as the reply serves one request and this lambda runs twice.
        backend.onOnce("GET", "/api/rooms/availability/", ScriptedReply::json(200, QJsonArray{offer}));
        Navigator navigator("test");
        navigator.setBase([] { return new QWidget; });
        navigator.resize(1400, 900);
        navigator.show();
        FolioAndBulkReservationFormInputs inputs;
        inputs.checkIn = QTime(14, 0);
        inputs.checkOut = QTime(11, 0);
        // The range carries the dates at midnight; the hours of arrival and departure come from
        // checkIn and checkOut.
        inputs.initialStay = BookingRange{QDateTime(QDate(2025, 3, 5), QTime(0, 0)),
                                          QDateTime(QDate(2025, 3, 6), QTime(0, 0))};
        inputs.preselectedRoom = session->rooms()[0];
        auto opened = FolioAndBulkReservationForm::open(navigator.basePage(), inputs);
        QCoreApplication::processEvents();
        auto* form = qobject_cast<FolioAndBulkReservationForm*>(navigator.top());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !form->isLoading(); }));
        form->form()->setValue("guest", QVariant::fromValue(Guest::fromJson(fixtures::guestJson(77))));
        form->form()->setValue("meal_plan", QVariant::fromValue<qint64>(1));
        // The POST is counted relative to this point: the second run starts with the first run's
        // request already in the log.
        const qsizetype before = backend.count("POST", "/api/folio/");
        form->submitForm();
        EXPECT_EQ(await(std::move(opened)), QVariant(true));
        EXPECT_EQ(backend.count("POST", "/api/folio/"), before + 1);
    };

    saveBooking();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.names.isEmpty(); }));
    EXPECT_EQ(dialogs.names, QStringList{"app_feedback_form"});
    // Feedback is asked for the first time only, and that is remembered in the settings. Clearing
    // them lets the second trigger ask again, and clearing the names keeps the next wait from
    // ending on the old entry.
    QSettings().clear();
    dialogs.names.clear();
    createFolio();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.names.isEmpty(); }));
    EXPECT_EQ(dialogs.names, QStringList{"app_feedback_form"});

    // Cleared once more for the bare run; otherwise the silence could come from the remembered
    // request and not from the missing connections.
    QSettings().clear();
    dialogs.names.clear();
    uninstallFeatureConnections();
    saveBooking();
    createFolio();
    // A dialog could still follow a late answer, so its absence is checked after the requests have
    // been answered.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_TRUE(dialogs.names.isEmpty());
    installFeatureConnections();
}
