/*
 * Tests the search screen inside a real router, with a scripted backend and a clock moved by hand.
 * Text reaches the screen through the location or its field; after the typing pause, or at once on
 * submit, it becomes a request whose answer fills the results, filter chips and tiles. The tests
 * steer when answers arrive by holding or delaying them, which lets them check that superseded
 * runs, late show-more answers and failures leave the right state. Activated tiles lead to
 * placeholder pages, where the router's location shows what was opened.
 */
#include "features/search/ui/search_screen.h"
#include "../folios/session_backend_test.h"
#include "core/clock.h"
#include "features/search/table_order_opening.h"
#include "features/search/ui/search_results_view.h"
#include "router/ui/app_router.h"
#include "screenshots.h"
#include "search_fixtures.h"
#include "shared/ui/full_page_notice.h"
#include "test_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

using namespace searchFixtures;

// The search inside a small router whose other pages only record how they were reached.
class SearchScreenTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // The session asks for the waiting count once after signing in; the tests count only their own.
        waitUntil([this] { return backend.count("GET", "/api/online-orders/summary/") > 0; }, 2000);
        // From here on the typing pause passes only when a test advances this clock, so tests can
        // stop one millisecond short of it.
        clock = std::make_unique<ScopedManualClock>();
        backend.clearRequests();
        QList<RouteDef> routes;
        auto route = [this](const QString& path) {
            RouteDef def;
            def.path = path;
            def.shell = QStringLiteral("root");
            // One key for every query makes a move from "/search?q=ab" to "/search?q=anna" keep
            // the existing page. The new text then arrives through onReuse, as the builder does
            // not run again.
            if (path == QLatin1String("/search")) {
                // As the real route: the shown search takes a new "q".
                def.pageKey = [](const RouteContext&) { return QStringLiteral("/search"); };
                def.onReuse = [](QWidget* page, const RouteContext& context) {
                    qobject_cast<SearchScreen*>(page)->setQuery(
                        context.location.queryValue(QStringLiteral("q")));
                };
            }
            def.builder = [this](const RouteContext& context) -> QWidget* {
                if (context.fullPath == QLatin1String("/search")) {
                    return new SearchScreen(context.location.queryValue(QStringLiteral("q")));
                }
                // What was passed along with the navigation is kept in the fixture, so a test can
                // still inspect it whatever becomes of the page.
                lastExtra = context.extra;
                auto* page = new QWidget;
                page->setObjectName(QStringLiteral("other_page"));
                return page;
            };
            return def;
        };
        for (const char* path : {"/search", "/room/bookings/:folioId/:bookingId", "/invoices/:invoiceId",
                                 "/restaurant/reservation/:reservationId", "/guests"}) {
            routes.append(route(QString::fromLatin1(path)));
        }
        // The single shell returns the navigator itself, so pages appear without any frame around
        // them.
        router =
            std::make_unique<AppRouter>(QList<ShellDef>{{QStringLiteral("root"), QString(),
                                                         [](Navigator* navigator) { return navigator; }}},
                                        routes);
        AppRouter::setInstance(router.get());
        router->rootNavigator()->resize(1000, 800);
        // The window has to be shown for the checks on keyboard focus to mean anything.
        router->rootNavigator()->show();
    }
    // The global instance is cleared before the router is destroyed, so that it never points to a
    // dead router. The router goes before the clock and the backend, because its screens may still
    // use both while they are torn down. The table order fetch is set through a free function,
    // outside the fixture, and is therefore reset by hand.
    void TearDown() override {
        AppRouter::setInstance(nullptr);
        router.reset();
        setTableOrderFetch({});
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Goes to the location and returns the search screen found below the navigator, or null when
    // there is none. The default has no "q", so the screen starts with no text.
    SearchScreen* open(const QString& location = "/search") {
        router->go(location);
        return router->rootNavigator()->findChild<SearchScreen*>();
    }

    // QLineEdit::setText emits textChanged but not textEdited, so this stands for a change of the
    // text and not for single key presses.
    void type(SearchScreen* screen, const QString& text) { screen->searchField()->setText(text); }

    // Show-more requests use the same path and are counted here too, which is why a test clears
    // the recorded requests before counting them.
    QList<RecordedRequest> searches() const { return backend.requests("GET", "/api/search/"); }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<AppRouter> router;
    QVariant lastExtra;
};

TEST_F(SearchScreenTest, TypingWaitsForAPauseAndSendsOnlyTheLastTrimmedText) {
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer("abc")));
    SearchScreen* screen = open();
    EXPECT_EQ(screen->bodyName(), "search_start");
    ASSERT_TRUE(waitUntil([&] { return screen->window()->focusWidget() == screen->searchField(); }));

    // Trimmed, this is a single character and too short to search; the two characters of "ab"
    // below are enough.
    type(screen, " a ");
    EXPECT_EQ(screen->bodyName(), "search_too_short");
    type(screen, "ab");
    // Progress already shows during the pause, before any request has gone out.
    EXPECT_EQ(screen->bodyName(), "search_progress");
    (*clock)->advance(std::chrono::milliseconds(200));
    // Each change restarts the pause. "ab" had waited 200 ms when this text replaced it, so after
    // 299 ms more, 499 in total, nothing may have been sent. One further millisecond completes the
    // 300 for "abc".
    type(screen, "  abc ");
    (*clock)->advance(std::chrono::milliseconds(299));
    // Lets pending events run, so that a request sent too early would be recorded before the
    // check.
    QApplication::processEvents();
    EXPECT_TRUE(searches().isEmpty());
    (*clock)->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));
    // A single request proves that "ab" was dropped and not merely sent later.
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(searches().first().query, (QList<QPair<QString, QString>>{{"q", "abc"}}));
    EXPECT_EQ(screen->bodyName(), "search_results_page");
    EXPECT_FALSE(screen->isLoading());
}

TEST_F(SearchScreenTest, AStartingTextSearchesAtOnceAndANewQueryFollowsTheTypingStep) {
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer()));
    SearchScreen* screen = open("/search?q=ab");
    // The clock has not been advanced, so a text given in the location searches without the pause.
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 1; }));
    EXPECT_EQ(searches().first().queryValue("q"), "ab");
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));

    router->go("/search?q=anna");
    // The same pointer shows that the router reused the page and did not build a second one.
    EXPECT_EQ(router->rootNavigator()->findChild<SearchScreen*>(), screen);
    EXPECT_EQ(screen->searchField()->text(), "anna");
    // The new query only filled the field, so it has to sit out the 300 ms like typed text; the
    // second request comes after the clock moves.
    EXPECT_EQ(searches().size(), 1);
    (*clock)->advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 2; }));
    EXPECT_EQ(searches().last().queryValue("q"), "anna");
}

TEST_F(SearchScreenTest, ClearingCancelsTheRunAndOlderAnswersAreNeverShown) {
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer("ab")).heldBack());
    SearchScreen* screen = open("/search?q=ab");
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 1; }));
    // Emptying the field while the request is held must abandon the run. The answer is released
    // afterwards, and neither a result nor a cancel error may show.
    type(screen, "");
    backend.releaseHeld();
    // The checks below expect nothing to have happened, so they count only once the released
    // answer has had its chance to arrive.
    ASSERT_TRUE(screenAtRest()) << "the held answer in";
    EXPECT_FALSE(screen->error().has_value());
    EXPECT_FALSE(screen->results().has_value());
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(screen->bodyName(), "search_start");

    // A run superseded by a newer one: the newer answer stands.
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer("old")).delayed(150));
    type(screen, "old");
    (*clock)->advance(std::chrono::milliseconds(300));
    backend.on("GET", "/api/search/", ScriptedReply::json(200, answer("new")));
    screen->submit();
    type(screen, "new");
    // The clock stays still from here on, so the answer for "new" can arrive only because submit
    // skips the typing pause.
    screen->submit();
    ASSERT_TRUE(waitUntil([&] { return screen->results() && !screen->isLoading(); }));
    // Waits past the 150 ms delay of the "old" answer, as checking earlier would pass even if that
    // answer later replaced the newer one.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    EXPECT_EQ(screen->results()->query, "new");
    // The fixture fills all five sections with empty lists, so a successful answer without hits
    // shows its own body and not the results page.
    EXPECT_EQ(screen->bodyName(), "search_no_results");
}

TEST_F(SearchScreenTest, FailedAndUnreadableRunsShowTheErrorUntilTheNextRun) {
    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    SearchScreen* screen = open();
    // The first case fails by its HTTP status. The second arrives with status 200 but lacks
    // required keys, so it fails while being read; both must end in the same error body.
    for (const Case& c :
         {Case{"refused", ScriptedReply::json(500, QJsonObject{{"detail", "Search is down."}})},
          Case{"unreadable", ScriptedReply::json(200, QJsonObject{{"query", "ab"}})}}) {
        SCOPED_TRACE(c.name);
        backend.on("GET", "/api/search/", c.reply);
        // The case name makes the text differ on each pass, "abrefused" and then "abunreadable".
        type(screen, QString("ab") + c.name);
        screen->submit();
        ASSERT_TRUE(waitUntil([&] { return screen->error().has_value(); }));
        EXPECT_FALSE(screen->isLoading());
        EXPECT_EQ(screen->bodyName(), "search_error");
        EXPECT_FALSE(screen->error()->isEmpty());
    }
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer()));
    // The text is the same as in the failed run, so submit has to search again even when nothing
    // was edited.
    screen->submit();
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));
    EXPECT_FALSE(screen->error().has_value());
}

TEST_F(SearchScreenTest, ShowMoreReplacesOnlyItsSectionAndFailuresGiveTheButtonsBack) {
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer("anna")));
    SearchScreen* screen = open("/search?q=anna");
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));
    ASSERT_TRUE(screen->resultsView()->header("bookings")->truncated);

    QJsonArray more;
    // The 25 hits equal the limit sent by show more. The section then has exactly 25 entries, not
    // 26, because the answer replaces the hit already shown and is not appended to it.
    for (int i = 0; i < 25; ++i) {
        more.append(bookingHit(800 + i));
    }
    // The other sections of this answer are empty. The guest that is still there afterwards proves
    // that only the bookings were taken from it.
    QJsonObject fuller = answer("anna", QJsonObject{{"bookings", section(more)}});
    backend.clearRequests();
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fuller).heldBack());
    ASSERT_TRUE(screen->resultsView()->pressShowMore("bookings"));
    EXPECT_TRUE(screen->isLoadingMore());
    // A second press during loading is refused, so the section sends one request and not two.
    EXPECT_FALSE(screen->resultsView()->pressShowMore("bookings"));
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 1; }));
    EXPECT_EQ(searches().first().query,
              (QList<QPair<QString, QString>>{{"q", "anna"}, {"type", "bookings"}, {"limit", "25"}}));
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoadingMore(); }));
    EXPECT_EQ(screen->results()->sections.bookings.results.size(), 25);
    EXPECT_FALSE(screen->results()->sections.bookings.truncated);
    EXPECT_EQ(screen->results()->sections.guests.results.size(), 1);
    EXPECT_EQ(screen->resultsView()->header("bookings")->count, 25);

    // A show-more answer that arrives after a newer run started leaves the new results alone.
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer("anna")));
    screen->submit();
    // The list still has 25 bookings from the step before, so a size of 1 marks the arrival of the
    // new run.
    ASSERT_TRUE(waitUntil([&] { return screen->results()->sections.bookings.results.size() == 1; }));
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fuller).heldBack());
    screen->resultsView()->pressShowMore("bookings");
    // The show-more request must be held before the reply is swapped below; otherwise it could
    // pick up the new reply and never arrive late.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer("anna")));
    screen->submit();
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoadingMore() && !screen->isLoading(); }));
    // A late answer that was wrongly applied would make this 25.
    EXPECT_EQ(screen->results()->sections.bookings.results.size(), 1);

    // A failed show more has to end the loading state in both the screen and the view, or the
    // button would stay unusable. The hits already shown remain.
    backend.on("GET", "/api/search/", ScriptedReply::json(500, QJsonObject{}));
    screen->resultsView()->pressShowMore("bookings");
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoadingMore(); }));
    EXPECT_EQ(screen->results()->sections.bookings.results.size(), 1);
    EXPECT_FALSE(screen->resultsView()->isLoadingMore());
}

TEST_F(SearchScreenTest, SectionsFollowThePrimaryWhileChipsKeepTheFixedOrder) {
    QJsonObject first = fullAnswer("anna");
    // The primary moves guests to the front of the sections, while the chips checked below still
    // list them last.
    first["primary"] = "guests";
    backend.on("GET", "/api/search/", ScriptedReply::json(200, first));
    SearchScreen* screen = open("/search?q=anna");
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));
    EXPECT_EQ(screen->resultsView()->sectionKeys(),
              (QStringList{"guests", "bookings", "tables", "invoices", "receipts"}));
    QStringList chips;
    for (QToolButton* chip : screen->filterChips()) {
        chips.append(chip->objectName() + "=" + chip->text());
    }
    EXPECT_EQ(chips, (QStringList{"search_filter_all=All", "search_filter_bookings=Bookings 1",
                                  "search_filter_tables=Restaurant 1", "search_filter_invoices=Invoices 1",
                                  "search_filter_receipts=Receipts 1", "search_filter_guests=Guests 1"}));

    // Index 0 is the "All" chip, so index 2 is the second section, tables, whose label reads
    // "Restaurant".
    screen->filterChips().at(2)->click();
    EXPECT_EQ(screen->filter(), "tables");
    EXPECT_EQ(screen->resultsView()->sectionKeys(), QStringList{"tables"});

    // The next answer without table orders drops the filter.
    backend.on("GET", "/api/search/",
               ScriptedReply::json(200, answer("anna", {{"guests", section({guestHit(2)})}})));
    screen->submit();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_FALSE(screen->filter().has_value());
    EXPECT_EQ(screen->resultsView()->sectionKeys(), QStringList{"guests"});
}

TEST_F(SearchScreenTest, TilesShowTheirTextsBadgesAndMoney) {
    QJsonObject sections{
        {"invoices", section({invoiceHit(60, true, true), invoiceHit(61, false), invoiceHit(62)})},
        {"receipts", section({receiptHit(20), receiptHit(21, "deposit", QJsonValue())})},
        {"bookings", section({bookingHit(700, QJsonValue())})}};
    // Invoices are named as restricted even though the answer has invoice hits, so the note
    // depends on the list and not on an empty section.
    backend.on("GET", "/api/search/", ScriptedReply::json(200, answer("anna", sections, "", {"invoices"})));
    SearchScreen* screen = open("/search?q=anna");
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));
    SearchResultsView* view = screen->resultsView();
    EXPECT_EQ(view->tile("search_invoice_60")->badgeText, "VOIDED");
    EXPECT_EQ(view->tile("search_invoice_61")->badgeText, "Phone");
    EXPECT_EQ(view->tile("search_invoice_62")->badgeText, AppLocalizations::current().searchSettled());
    EXPECT_EQ(view->tile("search_invoice_62")->trailingText, "€180.50");
    EXPECT_EQ(view->tile("search_invoice_62")->detail, "Mar 2, 2025 · Anna Lopez");
    EXPECT_EQ(view->tile("search_receipt_advance_20")->subtitle, "Advance");
    EXPECT_EQ(view->tile("search_receipt_advance_20")->detail, "Mar 1, 2025 · Anna Lopez · #1700");
    // This receipt has no folio, so there is no booking to go to and the tile gets no open action.
    EXPECT_FALSE(view->tile("search_receipt_deposit_21")->open);
    EXPECT_EQ(view->tile("search_booking_700")->title, "#1700");
    EXPECT_EQ(view->tile("search_booking_700")->detail, "101 · Mar 1 – Mar 3");
    // isVisibleTo asks whether the note would show along with the screen, regardless of whether
    // the screen itself is visible.
    EXPECT_TRUE(screen->findChild<QWidget*>("search_restricted_note")->isVisibleTo(screen));
}

TEST_F(SearchScreenTest, HitsOpenTheirScreens) {
    QJsonObject sections{{"bookings", section({bookingHit(700, QJsonValue())})},
                         {"invoices", section({invoiceHit(60)})},
                         {"receipts", section({receiptHit(20)})},
                         {"guests", section({guestHit(1, "Anna & Co")})}};
    backend.on("GET", "/api/search/", ScriptedReply::json(200, answer("anna", sections)));
    SearchScreen* screen = open("/search?q=anna");
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));
    struct Case {
        const char* tile;
        QString location;
    };
    // A booking without a reservation id gets 0 as the last part of its path. The receipt opens
    // the booking of its folio, 700, and not a page of its own.
    for (const Case& c :
         {Case{"search_booking_700", "/room/bookings/700/0"}, Case{"search_invoice_60", "/invoices/60"},
          Case{"search_receipt_advance_20", "/room/bookings/700/0"}}) {
        SCOPED_TRACE(c.tile);
        ASSERT_TRUE(screen->resultsView()->activateTile(c.tile));
        ASSERT_TRUE(waitUntil([&] { return router->currentLocation().toString() == c.location; }));
        // Each round goes back to the search, and the wait makes sure the page is current before
        // the next tile is activated.
        router->pop();
        ASSERT_TRUE(waitUntil([&] { return router->currentLocation().toString().startsWith("/search"); }));
    }
    // The text has survived three trips to other pages and back.
    EXPECT_EQ(screen->searchField()->text(), "anna");
    ASSERT_TRUE(screen->resultsView()->activateTile("search_guest_1"));
    EXPECT_EQ(router->currentLocation().path, "/guests");
    // The "&" in the name would end the parameter early if it were not encoded, leaving just "Anna
    // ".
    EXPECT_EQ(router->currentLocation().queryValue("query"), "Anna & Co");
}

TEST_F(SearchScreenTest, ATableOrderIsFetchedOnceThenOpenedOnItsTab) {
    QJsonObject sections{{"tables", section({tableHit(300, 1), tableHit(301, 2)})}};
    backend.on("GET", "/api/search/", ScriptedReply::json(200, answer("anna", sections)));
    // Holding the order back leaves time to see the tile busy and to activate another one
    // meanwhile.
    backend.on("GET", "/api/restaurant/reservations/301/",
               ScriptedReply::json(200, QJsonObject{{"id", 301}}).heldBack());
    SearchScreen* screen = open("/search?q=anna");
    ASSERT_TRUE(waitUntil([&] { return screen->results().has_value(); }));

    screen->resultsView()->activateTile("search_table_301");
    EXPECT_EQ(screen->openingOrder(), 301);
    EXPECT_TRUE(screen->resultsView()->tile("search_table_301")->busy);
    // While 301 is opening, another order must be ignored. The zero count below is checked after
    // the first request was recorded, so a second one would have had time to show.
    screen->resultsView()->activateTile("search_table_300");
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/restaurant/reservations/301/") == 1; }));
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("GET", "/api/restaurant/reservations/300/"), 0);
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return router->currentLocation().path == "/restaurant/reservation/301"; }));
    // Order 301 has status 2, which the fixture labels "Invoiced", and so opens on the history
    // tab.
    EXPECT_EQ(router->currentLocation().queryValue("tab"), "tab-history");
    // The fetched order travels with the navigation as its extra value.
    EXPECT_EQ(lastExtra.toJsonObject().value("id").toInt(), 301);
    router->pop();

    backend.on("GET", "/api/restaurant/reservations/300/",
               ScriptedReply::json(404, QJsonObject{{"detail", "Gone."}}));
    screen->resultsView()->activateTile("search_table_300");
    ASSERT_TRUE(waitUntil([&] { return screen->error().has_value(); }));
    // The failed fetch must clear the order being opened, since an order left there would block
    // further ones. The error then takes the place of the results.
    EXPECT_FALSE(screen->openingOrder().has_value());
    EXPECT_EQ(screen->bodyName(), "search_error");
}

TEST_F(SearchScreenTest, Screenshots) {
    SearchScreen* screen = nullptr;
    QJsonObject many = fullAnswer("anna");
    QJsonArray bookings;
    for (int i = 0; i < 6; ++i) {
        // The reservation id runs from 0 to 5, so the first booking has id 0 and not null; even
        // positions get the longer name.
        bookings.append(bookingHit(700 + i, i, i % 2 ? "Anna Keller" : "Anna Maria Lopez"));
    }
    many["sections"] =
        QJsonObject{{"bookings", section(bookings, true)},
                    {"tables", section({tableHit(300), tableHit(301, 2)})},
                    {"invoices", section({invoiceHit(60), invoiceHit(61, false, true)})},
                    {"receipts", section({receiptHit(20), receiptHit(21, "deposit", QJsonValue())})},
                    {"guests", section({guestHit(1), guestHit(2, "Annabel Weber")})}};
    many["restricted"] = QJsonArray{"receipts"};
    screen = open();
    // One screen goes through results, no results and error at each width, so the second pass
    // starts from the error left by the first.
    for (int width : {700, 1400}) {
        router->rootNavigator()->resize(width, 800);
        backend.on("GET", "/api/search/", ScriptedReply::json(200, many));
        screen->searchField()->setText("anna");
        screen->submit();
        ASSERT_TRUE(
            waitUntil([&] { return screen->bodyName() == "search_results_page" && !screen->isLoading(); }));
        saveShot(*router->rootNavigator(), QStringLiteral("search_results_%1").arg(width));
        // The restricted list is set on an empty answer as well, so the picture covers both
        // together.
        backend.on("GET", "/api/search/", ScriptedReply::json(200, answer("zzz", {}, "", {"invoices"})));
        screen->searchField()->setText("zzz");
        screen->submit();
        ASSERT_TRUE(waitUntil([&] { return screen->bodyName() == "search_no_results"; }));
        saveShot(*router->rootNavigator(), QStringLiteral("search_empty_%1").arg(width));
        backend.on("GET", "/api/search/",
                   ScriptedReply::json(500, QJsonObject{{"detail", "Search is down."}}));
        // The text is still "zzz"; only the scripted reply has changed, and the repeated submit
        // brings up the error.
        screen->submit();
        ASSERT_TRUE(waitUntil([&] { return screen->bodyName() == "search_error"; }));
        saveShot(*router->rootNavigator(), QStringLiteral("search_error_%1").arg(width));
    }
}

}  // namespace
