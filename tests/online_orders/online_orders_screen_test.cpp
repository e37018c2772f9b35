/*
 * Runs the online orders screen against a scripted backend and compares the requests it sends with
 * the orders, counts and notices it then holds. The fixture signs a session in, installs a router
 * with the list route and a plain booking route, and each test scripts replies before opening the
 * screen through that router. Replies can be held back or delayed, which lets a test decide
 * whether a page, a reload or a filter change answers first. Because the screen works
 * asynchronously, tests wait for a state or await a task before they check anything.
 */
#include "features/online_orders/ui/online_orders_screen.h"
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "online_order_fixtures.h"
#include "router/ui/app_router.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/dialog_provider.h"
#include "test_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace orderFixtures;

// Answers every dialog with the button of the given object name, once the dialog is shown.
class ClickingOrderDialogs : public DialogProvider {
public:
    explicit ClickingOrderDialogs(QString button) : button_(std::move(button)) {}
    QCoro::Task<int> run(QDialog* dialog) override {
        ++shown;
        // The click runs in a later turn of the event loop, so the dialog is watched through a
        // QPointer, which turns null if the dialog has been destroyed by then.
        QPointer<QDialog> watched(dialog);
        // The click has to be queued before the base run is awaited, since nothing after the
        // co_await runs until the dialog is finished. The lambda keeps this object's address, so
        // the provider has to outlive the dialogs it answers.
        QTimer::singleShot(0, dialog, [watched, this] {
            if (auto* button = watched ? watched->findChild<QPushButton*>(button_) : nullptr) {
                button->click();
            }
        });
        co_return co_await DialogProvider::run(dialog);
    }
    int shown = 0;

private:
    QString button_;
};

// These two paths serve both to script replies and to pick requests out of the backend's record,
// so both sides always match.
const QString rooms = QStringLiteral("/api/online-orders/rooms/");
const QString summary = QStringLiteral("/api/online-orders/summary/");

// Each test gets its own backend record and router. The router is also the application-wide
// instance while the test runs, so set-up and tear-down must stay paired.
class OnlineOrdersScreenTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // The summary reply has to be scripted before the wait at the end of set-up, which needs
        // that request to arrive. The tests later let the screen ask for the same path.
        backend.on("GET", summary, ScriptedReply::json(200, QJsonObject{{"rooms_waiting", 4}}));
        RouteDef list;
        list.path = QStringLiteral("/online-orders");
        list.shell = QStringLiteral("root");
        list.builder = [](const RouteContext&) { return new OnlineOrdersScreen; };
        RouteDef booking;
        booking.path = QStringLiteral("/room/bookings/:folioId/:bookingId");
        booking.shell = QStringLiteral("root");
        // An empty widget is enough here, because the tests look only at the location that was
        // pushed and at what happens after the pop.
        booking.builder = [](const RouteContext&) { return new QWidget; };
        // The shell builder hands back the navigator itself, so the screen fills the whole width
        // given to the navigator and nothing surrounds it in the screenshots.
        router =
            std::make_unique<AppRouter>(QList<ShellDef>{{QStringLiteral("root"), QString(),
                                                         [](Navigator* navigator) { return navigator; }}},
                                        QList<RouteDef>{list, booking});
        AppRouter::setInstance(router.get());
        // The session asks for the waiting count once after signing in; the tests count only the screen's.
        waitUntil([this] { return backend.count("GET", summary) > 0; }, 2000);
        backend.clearRequests();
    }
    void TearDown() override {
        // The instance may still point at a dialog provider that was a local of the test body and
        // is already gone, so it is cleared first. The router is likewise unregistered before it
        // is destroyed, and the base class goes last because its session and backend were set up
        // first.
        DialogProvider::setInstance(nullptr);
        AppRouter::setInstance(nullptr);
        router.reset();
        SessionBackendTest::TearDown();
    }

    // Returns as soon as the route is built, usually with the first load still running, so callers
    // wait before reading orders. The size is set before the screen exists, which means its first
    // layout already uses the wanted width.
    OnlineOrdersScreen* open(int width = 1400) {
        router->rootNavigator()->resize(width, 800);
        router->rootNavigator()->show();
        router->go(QStringLiteral("/online-orders"));
        return router->rootNavigator()->findChild<OnlineOrdersScreen*>();
    }

    // Holds all list requests since set-up, whatever their filter or offset, reloads included.
    // That is why tests compare its size with a number taken earlier.
    QList<RecordedRequest> pages() const { return backend.requests("GET", rooms); }

    std::unique_ptr<AppRouter> router;
};

TEST_F(OnlineOrdersScreenTest, LoadsTheFirstPageThenTheWaitingCountAndPagesToTheTotal) {
    // The three replies are used up in order and cover 50 + 50 + 20 = 120 orders. Holding the
    // first one back keeps the screen in its loading state long enough to check it.
    backend.onOnce("GET", rooms, ScriptedReply::json(200, pageJson(1, 50, 120)).heldBack());
    backend.onOnce("GET", rooms, ScriptedReply::json(200, pageJson(51, 50, 120)));
    backend.onOnce("GET", rooms, ScriptedReply::json(200, pageJson(101, 20, 120)));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return pages().size() == 1; }));
    EXPECT_TRUE(screen->isLoading());
    EXPECT_EQ(screen->tabBar()->tabText(0), "Rooms");
    // The waiting count must not be asked for until the first page has been answered.
    EXPECT_EQ(backend.count("GET", summary), 0);
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", summary) == 1; }));
    const QList<RecordedRequest> sent = backend.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).path, rooms);
    // The comparison is between lists of pairs, so the order of the query parameters counts as
    // well as their values.
    EXPECT_EQ(sent.at(0).query,
              (QList<QPair<QString, QString>>{{"status", "all"}, {"limit", "50"}, {"offset", "0"}}));
    EXPECT_EQ(sent.at(1).path, summary);
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(screen->tabBar()->tabText(0), "Rooms · 120");
    ASSERT_FALSE(screen->table()->shownRowKeys().isEmpty());
    EXPECT_EQ(screen->table()->shownRowKeys().first(), "online_order_1");

    // The offset equals the number of orders already held: 50 after the first page, 100 after the
    // second.
    for (int expected : {50, 100}) {
        await(screen->_loadMore());
        EXPECT_EQ(pages().last().queryValue("offset"), QString::number(expected));
    }
    EXPECT_EQ(screen->orders().size(), 120);
    // With 120 of 120 orders held there is nothing left to ask for, so this call ends without a
    // fourth request. Loading further pages does not refresh the waiting count either, which stays
    // at one request.
    await(screen->_loadMore());
    EXPECT_EQ(pages().size(), 3);
    EXPECT_EQ(backend.count("GET", summary), 1);
}

TEST_F(OnlineOrdersScreenTest, OnlyTheNewestLoadIsApplied) {
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(1, 50, 80, "confirmed")));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));

    // A next page that comes back after the filter changed is dropped.
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(51, 30, 80, "confirmed")).heldBack());
    auto more = screen->_loadMore();
    // The request must have reached the backend before the reply is scripted anew below; otherwise
    // the next page would be answered with the waiting orders and the race would never happen.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(500, 2, 2, "waiting")));
    screen->_setFilter(OnlineOrderFilter::waiting);
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    backend.releaseHeld();
    await(std::move(more));
    // The filter change left 2 orders. Had the released page been applied, its 30 orders would be
    // here too and the total would read 80.
    EXPECT_EQ(screen->orders().size(), 2);
    EXPECT_EQ(screen->total(), 2);

    // An older filter's first page that answers last is dropped too.
    const qsizetype asked = backend.count("GET", rooms);
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(1, 3, 3, "confirmed")).delayed(200));
    screen->_setFilter(OnlineOrderFilter::confirmed);
    // As above, the slow reply has to be taken by the confirmed request before the script changes
    // to the cancelled page.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", rooms) == asked + 1; }))
        << "the confirmed filter's first page asked for";
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(700, 1, 1, "cancelled")));
    screen->_setFilter(OnlineOrderFilter::cancelled);
    // Waiting for isLoading to turn false would not do: the cancelled page answers at once, while
    // the confirmed one is still on its way and could yet overwrite it.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    EXPECT_FALSE(screen->isLoading());
    ASSERT_EQ(screen->orders().size(), 1);
    EXPECT_EQ(screen->orders().first().status, OnlineOrderStatus::cancelled);
}

TEST_F(OnlineOrdersScreenTest, ScrollingToTheEndDuringASilentReloadShowsEveryOrderOnce) {
    // 150 orders served by offset; first pages are held back while a reload is meant to be running.
    bool holdFirstPages = false;
    // Returning nullopt declines a request, so this handler answers only the orders list. It
    // captures the flag by reference and reads it when a request arrives, so the test can switch
    // holding on and off as it goes.
    backend.setHandler([&](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.path != rooms) {
            return std::nullopt;
        }
        const int offset = request.queryValue("offset").toInt();
        // Ids follow the offset: offset 100 gives min(50, 150 - 100) = 50 orders with ids 101 to
        // 150. Any page asked for twice or skipped therefore shows up in the ids.
        const ScriptedReply reply =
            ScriptedReply::json(200, pageJson(offset + 1, std::min(50, 150 - offset), 150));
        return offset == 0 && holdFirstPages ? reply.heldBack() : reply;
    });
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->orders().size() == 50; }));
    auto* view = screen->table()->findChild<QTableView*>("dv_table_wide");
    ASSERT_TRUE(view && view->isVisible());
    // Pending events are handled first so that rows just added are laid out and the scroll bar's
    // maximum is up to date.
    auto scrollToEnd = [&] {
        QApplication::processEvents();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    };
    scrollToEnd();
    ASSERT_TRUE(waitUntil([&] { return screen->orders().size() == 100 && !screen->isLoadingMore(); }));

    holdFirstPages = true;
    auto reload = screen->_load(false);
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    // A scroll bar signals only when its value changes, so the view goes back to the top first;
    // otherwise scrolling to an end it already shows would trigger nothing.
    view->verticalScrollBar()->setValue(0);
    scrollToEnd();
    ASSERT_TRUE(requestsAnswered(backend));
    holdFirstPages = false;
    backend.releaseHeld();
    // The end moves down with each page that arrives, so the condition scrolls again on every
    // poll. It accepts more than 150 orders so that duplicates reach the id comparison below
    // instead of ending in a timeout.
    ASSERT_TRUE(waitUntil([&] {
        scrollToEnd();
        return screen->orders().size() >= 150 && !screen->isLoadingMore();
    }));
    ASSERT_TRUE(screenAtRest());
    scrollToEnd();
    QList<qint64> ids;
    for (const OnlineRoomOrder& order : screen->orders()) {
        ids.append(order.id);
    }
    QList<qint64> expected;
    for (qint64 id = 1; id <= 150; ++id) {
        expected.append(id);
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(screen->table()->shownRowKeys().size(), 150);
    QStringList offsets;
    for (const RecordedRequest& request : pages()) {
        offsets.append(request.queryValue("offset"));
    }
    // The first 0 and 50 are the opening load and the first scroll, the second 0 is the reload.
    // Scrolling while it was held sent no request for offset 100; paging started again at 50 from
    // the fresh list.
    EXPECT_EQ(offsets, (QStringList{"0", "50", "0", "50", "100"}));
}

TEST_F(OnlineOrdersScreenTest, AReloadDropsThePageInFlightAndAsksForItAgainFromTheFreshList) {
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(1, 50, 150)));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->orders().size() == 50; }));
    backend.onOnce("GET", rooms, ScriptedReply::json(200, pageJson(51, 50, 150)));
    await(screen->_loadMore());
    // The third page is in flight when the reload starts; the reload answers first.
    backend.onOnce("GET", rooms, ScriptedReply::json(200, pageJson(101, 50, 150)).heldBack());
    backend.onOnce("GET", rooms, ScriptedReply::json(200, pageJson(1, 50, 150)));
    backend.onOnce("GET", rooms, ScriptedReply::json(200, pageJson(51, 50, 150)));
    auto third = screen->_loadMore();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    await(screen->_load(false));
    // The dropped page was at offset 100, but the fresh list holds only 50 orders, so the page is
    // asked for again at 50.
    EXPECT_EQ(pages().last().queryValue("offset"), "50");
    backend.releaseHeld();
    await(std::move(third));
    // The stale page with ids 101 to 150 has now arrived. The list must stay at 50 + 50 orders,
    // not grow to 150.
    ASSERT_EQ(screen->orders().size(), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(screen->orders().at(i).id, i + 1);
    }
    EXPECT_FALSE(screen->isLoadingMore());
}

TEST_F(OnlineOrdersScreenTest, FailuresShowTheNoticeOrASnackAndRefreshRecovers) {
    // The answer is a 200, but its single item has no fields and cannot be read as an order, which
    // fails the whole load.
    backend.on("GET", rooms,
               ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{QJsonObject{}}}, {"count", 1}}));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->hasFailed(); }));
    EXPECT_FALSE(screen->isLoading());
    EXPECT_EQ(backend.count("GET", summary), 0);
    auto* notice = screen->findChild<QWidget*>("load_failed_notice");
    ASSERT_TRUE(notice && notice->isVisibleTo(screen));

    // A total of 60 leaves ten orders beyond the first page, so the _loadMore below really sends a
    // request.
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(1, 50, 60)));
    await(screen->_load());
    EXPECT_FALSE(screen->hasFailed());
    backend.on("GET", rooms, ScriptedReply::json(500, QJsonObject{{"detail", "Down."}}));
    await(screen->_loadMore());
    EXPECT_FALSE(screen->isLoadingMore());
    // A failed next page costs nothing already loaded: the 50 orders stay, and the screen does not
    // switch to its failed state.
    EXPECT_EQ(screen->orders().size(), 50);
    EXPECT_FALSE(screen->hasFailed());
}

TEST_F(OnlineOrdersScreenTest, FilterButtonCardAndEmptyNotices) {
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(1, 0, 0)));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->tabBar()->tabText(0), "Rooms · 0");
    auto* button = screen->findChild<QToolButton*>("online_orders_filter_button");
    const int before = pages().size();
    button->click();
    EXPECT_TRUE(screen->filtersShown());
    button->click();
    EXPECT_FALSE(screen->filtersShown());
    // The filter is already "all", so neither clearing it nor setting it again may send a request.
    screen->findChild<QPushButton*>("online_orders_filter_clear")->click();
    screen->_setFilter(OnlineOrderFilter::all);
    EXPECT_EQ(pages().size(), before);

    button->click();
    screen->findChild<QToolButton*>("online_orders_filter_waiting")->click();
    ASSERT_TRUE(waitUntil([&] { return pages().size() == before + 1 && !screen->isLoading(); }));
    EXPECT_EQ(pages().last().queryValue("status"), "waiting");
    bool saysNothingOnHold = false;
    // More than one widget can carry this object name, so the test looks for one that is visible
    // within the screen and has the right title.
    for (QWidget* empty : screen->findChildren<QWidget*>("online_orders_empty")) {
        auto* title = empty->findChild<QLabel*>("title_subtitle_title");
        saysNothingOnHold =
            saysNothingOnHold || (empty->isVisibleTo(screen) && title->text() == "Nothing on hold");
    }
    EXPECT_TRUE(saysNothingOnHold);

    // With a filter set, the button goes back to "all", reloads and hides the panel. Without one,
    // as in the clicks above, it only opened and closed the panel.
    button->click();
    ASSERT_TRUE(waitUntil([&] { return pages().size() == before + 2 && !screen->isLoading(); }));
    EXPECT_EQ(pages().last().queryValue("status"), "all");
    EXPECT_FALSE(screen->filtersShown());
}

TEST_F(OnlineOrdersScreenTest, AdministratorsConfirmOnceAndTheListReloads) {
    QJsonObject page = pageJson(1, 3, 3);
    QJsonArray items = page["items"].toArray();
    items[1] = orderJson(2, "waiting", QJsonValue());
    items[2] = orderJson(3, "confirmed");
    // toArray returned a copy, so the changed items have to be put back into the page. Order 1
    // stays as the fixture made it and is the only one of the three to get a confirm control.
    page["items"] = items;
    backend.on("GET", rooms, ScriptedReply::json(200, page));
    const QString confirm = "/api/folio/901/reservation/500/confirm-booking-engine-payment/";
    backend.on("POST", confirm, ScriptedReply::json(200, fixtures::folioDetailJson(901)));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    ASSERT_TRUE(screen->canConfirm());
    EXPECT_EQ(screen->table()->trailingOfRow("online_order_1").size(), 1);
    EXPECT_TRUE(screen->table()->trailingOfRow("online_order_2").isEmpty());
    EXPECT_TRUE(screen->table()->trailingOfRow("online_order_3").isEmpty());

    ClickingOrderDialogs dialogs("payment_dialog_confirm");
    DialogProvider::setInstance(&dialogs);
    const int loads = pages().size();
    // A copy, not a reference: confirming reloads the list, which would leave a reference into the
    // old one dangling.
    const OnlineRoomOrder order = screen->orders().first();
    auto first = screen->_confirm(order);
    // The second call starts before the first is awaited, as with a double click. Together they
    // may send one POST and cause one reload.
    auto second = screen->_confirm(order);
    await(std::move(first));
    await(std::move(second));
    ASSERT_EQ(backend.count("POST", confirm), 1);
    EXPECT_EQ(backend.requests("POST", confirm).first().json(), QJsonObject());
    EXPECT_EQ(pages().size(), loads + 1);
    EXPECT_FALSE(screen->busyOrder().has_value());
    EXPECT_FALSE(screen->isLoading());

    backend.on("POST", confirm, ScriptedReply::json(400, QJsonObject{{"detail", "Payment not found."}}));
    // A refused confirmation still has to release the busy order, or the row would stay blocked.
    // It does not reload, so the request count remains at loads + 1.
    await(screen->_confirm(order));
    EXPECT_FALSE(screen->busyOrder().has_value());
    EXPECT_EQ(pages().size(), loads + 1);
}

TEST_F(OnlineOrdersScreenTest, OtherRolesSeeNoConfirmControl) {
    fixtures::signedIn(backend, 60);
    // Set-up has already signed a user in, so the user is read again before the screen opens;
    // otherwise canConfirm would still answer for the earlier one.
    ASSERT_TRUE(await(session->getUserInfo()));
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(1, 2, 2)));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_FALSE(screen->canConfirm());
    EXPECT_TRUE(screen->table()->trailingOfRow("online_order_1").isEmpty());
}

TEST_F(OnlineOrdersScreenTest, OpeningAnOrderPushesItsBookingAndReloadsOnReturn) {
    backend.on("GET", rooms, ScriptedReply::json(200, pageJson(1, 2, 2)));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    const int loads = pages().size();
    // The task lasts as long as the booking is open. The location is checked without waiting, so
    // the push has to happen before the task first suspends; the pop then lets it go on to the
    // reload.
    auto opening = screen->_open(screen->orders().first());
    EXPECT_EQ(router->currentLocation().toString(), "/room/bookings/901/500");
    router->pop();
    await(std::move(opening));
    EXPECT_EQ(pages().size(), loads + 1);
    EXPECT_FALSE(screen->isLoading());
}

TEST_F(OnlineOrdersScreenTest, Screenshots) {
    QJsonObject page = pageJson(1, 12, 12);
    QJsonArray items = page["items"].toArray();
    const QStringList statuses{"waiting", "confirmed", "cancelled", "no_show", "removed", "lost"};
    // The different remainders mix the cases across twelve rows. Row 10, for example, is "removed"
    // (10 % 6 = 4), overbooked, from the website channel and from Google all at once.
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject order = items[i].toObject();
        order["status"] = statuses.at(i % statuses.size());
        order["overbooked"] = i % 5 == 0;
        order["channel"] = i % 3 == 1 ? "website_api" : "booking_engine";
        order["external_reference"] = i % 3 == 1 ? "WEB-1207" : "";
        order["source"] = i % 4 == 2 ? "google" : "direct";
        items[i] = order;
    }
    page["items"] = items;
    backend.on("GET", rooms, ScriptedReply::json(200, page));
    OnlineOrdersScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    screen->toggleFilter();
    // The same loaded screen is resized for both shots, so it has to settle after each resize
    // before the picture is taken.
    for (int width : {700, 1400}) {
        router->rootNavigator()->resize(width, 800);
        ASSERT_TRUE(screenAtRest());
        saveShot(*router->rootNavigator(), QStringLiteral("online_orders_%1").arg(width));
    }
}

}  // namespace
