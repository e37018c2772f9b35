/*
 * Describes the application's addresses and creates the router that serves them. A route joins a
 * path, the shell it is shown in and a builder, which takes its input from path parameters, query
 * values or a typed object sent along as the navigation's extra. Some routes also set a page key,
 * which decides whether a new address gets a fresh page or reuses the open one. createAppRouter()
 * combines the shell and route tables and observes the signed-in navigator, while routes() keeps
 * one such router for the process and registers it as the shared instance. The accessors at the
 * end go through that instance, so a router registered by a test takes precedence.
 */
#include "app/routes.h"

#include "app/app_wiring.h"
#include "core/detached_task.h"

#include "app_localizations.h"
#include "shared/ui/app_version_text.h"
#include "features/audit/ui/audit_log_screen.h"
#include "features/authentication/ui/auth_error_screen.h"
#include "features/authentication/ui/change_org_screen.h"
#include "features/authentication/ui/email_login_screen.h"
#include "features/authentication/ui/log_out_screen.h"
#include "features/authentication/ui/onboarding_screen.h"
#include "features/authentication/ui/update_required.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/cashier_shift/ui/cashier_shift_screen.h"
#include "features/cashier_shift/ui/shift_report_screen.h"
#include "features/channel_manager/ui/channel_manager_home.h"
#include "features/credit/ui/ar_aging_report.h"
#include "features/credit/ui/companies_list.h"
#include "features/expense/ui/expense_scaffold_navbar.h"
#include "features/expense/ui/expenses.h"
#include "features/expense/ui/vendors.h"
#include "features/guests/ui/guest_list.h"
#include "features/hall_reservations/ui/hall_configurations.h"
#include "features/hall_reservations/ui/hall_inherited_widget.h"
#include "features/hall_reservations/ui/hall_reservation_detail.h"
#include "features/hall_reservations/ui/hall_reservations_home.h"
#include "features/housekeeping/ui/housekeeping_rooms_screen.h"
#include "features/housekeeping/ui/housekeeping_tasks_screen.h"
#include "features/inventory/ui/inventory_home.h"
#include "features/inventory/ui/inventory_scaffold_nav_bar.h"
#include "features/inventory/ui/inventory_transactions.h"
#include "features/inventory/ui/stock_items_list.h"
#include "features/invoices/ui/invoice_detail_screen.h"
#include "features/invoices/ui/invoice_list.h"
#include "features/night_audit/ui/night_audit_screen.h"
#include "features/online_orders/ui/online_orders_screen.h"
#include "features/pricing/ui/pricing_settings.h"
#include "features/reports/ui/reports_home.h"
#include "features/restaurant/ui/restaurant_all_orders.h"
#include "features/restaurant/ui/restaurant_open_orders.h"
#include "features/restaurant/ui/restaurant_reservation_inherited_widget.h"
#include "features/restaurant/ui/restaurant_scaffold_nav_bar.h"
#include "features/restaurant/ui/restaurant_settings.h"
#include "features/rooms_setup/ui/rooms_configuration.h"
#include "features/search/ui/search_screen.h"
#include "features/settings/ui/org_settings_form.h"
#include "features/settings/ui/org_users_settings_page.h"
#include "features/settings/ui/settings_home.h"
#include "features/settings/ui/tags_admin_page.h"
#include "features/settings/ui/tax_admin_page.h"
#include "features/staff/ui/staff_settings_page.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/page_frame.h"

#include <QBoxLayout>

namespace {

// Fills the fields the routes have in common. The page key and the reuse handler keep their
// defaults; a route that needs them sets them on the returned value. The name is optional and in
// this table used just by the signed-out pages.
RouteDef screen(QString path, QString shell, std::function<QWidget*(const RouteContext&)> builder,
                QString name = {}) {
    RouteDef route;
    route.path = std::move(path);
    route.shell = std::move(shell);
    route.builder = std::move(builder);
    route.name = std::move(name);
    return route;
}

// Another tab value shows a fresh page; without one the screen shows its default tab.
RouteDef withTabKey(RouteDef route, const QString& prefix) {
    // The key changes with the tab: with the prefix "rooms-settings-", an address ending in ?tab=x
    // gives "rooms-settings-x", and one without a tab gives "rooms-settings-default". An empty tab
    // value counts as none. The prefix is captured by copy because the route outlives this call,
    // and it must differ between routes so that their keys do not collide.
    route.pageKey = [prefix](const RouteContext& context) -> QString {
        const QString tab = context.location.queryValue(QStringLiteral("tab")).value_or(QString());
        return tab.isEmpty() ? prefix + QStringLiteral("default") : prefix + tab;
    };
    return route;
}

// The list stays open when /guests is opened again; a new "query" reaches it there.
RouteDef guestsRoute(const QString& shell) {
    // The builder runs when the page is first opened and passes the query to the constructor.
    // Later addresses take the onReuse path below instead, so both have to read the same
    // parameter.
    RouteDef route = screen(QStringLiteral("/guests"), shell, [](const RouteContext& context) {
        return new GuestList(context.location.queryValue(QStringLiteral("query")));
    });
    // The key leaves out the query on purpose. Going from ?query=ann to ?query=bob yields the same
    // key twice, so the open list is kept and onReuse hands it the new text.
    route.pageKey = [](const RouteContext&) { return QStringLiteral("/guests"); };
    route.onReuse = [](QWidget* page, const RouteContext& context) {
        // The handler receives a plain QWidget, so the cast checks that it really is the list. An
        // address without a query is handed over as well, as an absent value, so the list learns
        // of that too.
        if (auto* list = qobject_cast<GuestList*>(page)) {
            list->setInitialQuery(context.location.queryValue(QStringLiteral("query")));
        }
    };
    return route;
}

// The order travels as the navigation's extra; an address alone (a restored location) loads it by id.
QWidget* restaurantOrderRoute(const RouteContext& context) {
    // The id is taken from the address in both cases, so the widget knows which order to load when
    // no order came along.
    const qint64 id = pathInteger(context.params, QStringLiteral("reservationId"));
    std::optional<RestaurantReservation> order;
    // An exact type match is required. An extra of another type, or none, leaves the order absent
    // instead of turning into a default-constructed one.
    if (context.extra.metaType() == QMetaType::fromType<RestaurantReservation>()) {
        order = context.extra.value<RestaurantReservation>();
    }
    return new RestaurantReservationInheritedWidget(id, order);
}

// The search stays open when the side menu's box searches again; a new "q" reaches it there.
RouteDef searchRoute(const QString& shell) {
    // Built like guestsRoute(): the first search goes in through the constructor, later ones
    // through setQuery() on the open page.
    RouteDef route = screen(QStringLiteral("/search"), shell, [](const RouteContext& context) {
        return new SearchScreen(context.location.queryValue(QStringLiteral("q")));
    });
    // A key containing the search text would replace the page at each search and lose its state.
    route.pageKey = [](const RouteContext&) { return QStringLiteral("/search"); };
    route.onReuse = [](QWidget* page, const RouteContext& context) {
        if (auto* search = qobject_cast<SearchScreen*>(page)) {
            search->setQuery(context.location.queryValue(QStringLiteral("q")));
        }
    };
    return route;
}

}  // namespace

// The second field names the enclosing shell. The hall, restaurant, inventory and expense shells
// sit inside the layout shell, so a page such as /hall/bookings is framed twice; the layout and
// signed-out shells stand at the top with no parent. Each builder wraps the navigator it is given,
// in which the shell's pages are shown.
QList<ShellDef> appShells() {
    return {
        {shells::layout, QString(), [](Navigator* navigator) { return new AppLayout(navigator); }},
        {shells::hall, shells::layout,
         [](Navigator* navigator) { return new HallInheritedWidgetStateful(navigator); }},
        {shells::restaurant, shells::layout,
         [](Navigator* navigator) { return new RestaurantScaffoldNavBar(navigator); }},
        {shells::inventory, shells::layout,
         [](Navigator* navigator) { return new InventoryScaffoldNavBar(navigator); }},
        {shells::expense, shells::layout,
         [](Navigator* navigator) { return new ExpenseScaffoldNavBar(navigator); }},
        {shells::unauthenticated, QString(),
         [](Navigator* navigator) { return new UnauthenticatedScaffold(navigator, new AppVersionText); }},
    };
}

// The shell given to a route must be one of those in appShells(). A path part with a leading colon
// is a parameter, and the builder has to read it by the same name: /invoices/:invoiceId goes with
// pathInteger(..., "invoiceId"). Renaming one means renaming the other. The signed-in pages come
// first and the signed-out ones are appended at the end.
QList<RouteDef> appRouteTable() {
    const QString& app = shells::layout;
    QList<RouteDef> table{
        searchRoute(app),
        guestsRoute(app),
        screen(QStringLiteral("/invoices"), app, [](const RouteContext&) { return new InvoiceList; }),
        screen(QStringLiteral("/credit"), app, [](const RouteContext&) { return new CompaniesList; }),
        screen(QStringLiteral("/receivables"), app, [](const RouteContext&) { return new ArAgingReport; }),
        screen(QStringLiteral("/invoices/:invoiceId"), app,
               [](const RouteContext& context) {
                   // The id comes from the address, so a restored address works alone. An Invoice
                   // sent as the extra is passed along as well. The app bar option is left at its
                   // default, whereas the invoice tabs inside other screens switch it off.
                   InvoiceDetailScreen::Options options;
                   options.invoiceId = pathInteger(context.params, QStringLiteral("invoiceId"));
                   if (context.extra.metaType() == QMetaType::fromType<Invoice>()) {
                       options.invoice = context.extra.value<Invoice>();
                   }
                   return new InvoiceDetailScreen(std::move(options));
               }),
        screen(QStringLiteral("/logout"), app, [](const RouteContext&) { return new LogOutScreen; }),
        screen(QStringLiteral("/change-org/:changeTo"), app,
               [](const RouteContext& context) {
                   return new ChangeOrgScreen(pathInteger(context.params, QStringLiteral("changeTo")));
               }),
        screen(QStringLiteral("/reports"), app, [](const RouteContext&) { return new ReportsHome; }),
        screen(QStringLiteral("/night-audit"), app, [](const RouteContext&) { return new NightAuditScreen; }),
        screen(QStringLiteral("/cashier-shift"), app,
               [](const RouteContext&) { return new CashierShiftScreen; }),
        screen(QStringLiteral("/shift-report"), app,
               [](const RouteContext&) { return new ShiftReportScreen; }),
        screen(QStringLiteral("/audit-log"), app,
               [](const RouteContext& context) {
                   // A record id that is not a whole number narrows nothing.
                   std::optional<qint64> object;
                   // toLongLong() returns 0 on failure, which cannot be told from a real 0, so the
                   // flag decides. "42" gives the object 42, while "4x", a number beyond 64 bits
                   // or a missing parameter leave it absent, and the log is then filtered by model
                   // at most.
                   bool whole = false;
                   const qint64 id = context.location.queryValue(QStringLiteral("object"))
                                         .value_or(QString())
                                         .toLongLong(&whole);
                   if (whole) {
                       object = id;
                   }
                   return new AuditLogScreen(context.location.queryValue(QStringLiteral("model")), object);
               }),
        screen(QStringLiteral("/housekeeping"), app,
               [](const RouteContext&) { return new HousekeepingRoomsScreen; }),
        screen(QStringLiteral("/housekeeping/tasks"), app,
               [](const RouteContext&) { return new HousekeepingTasksScreen; }),
        screen(QStringLiteral("/channel-manager"), app,
               [](const RouteContext&) { return new ChannelManagerHome; }),
        screen(QStringLiteral("/room/bookings"), app,
               [](const RouteContext&) { return new RoomReservationHomeContainer; }),
        screen(QStringLiteral("/online-orders"), app,
               [](const RouteContext&) { return new OnlineOrdersScreen; }),
        screen(QStringLiteral("/room/bookings/:folioId/:roomReservationId"), app,
               [](const RouteContext& context) {
                   // The folio id comes first, then the booking's. Both are plain integers, so the
                   // compiler would not notice if they were swapped.
                   return new RoomReservationDetail(
                       pathInteger(context.params, QStringLiteral("folioId")),
                       pathInteger(context.params, QStringLiteral("roomReservationId")));
               }),
        screen(QStringLiteral("/hall/bookings"), shells::hall,
               [](const RouteContext&) { return new HallReservations; }),
        screen(QStringLiteral("/hall/bookings/:hallReservationId"), shells::hall,
               [](const RouteContext& context) {
                   // Follows the same pattern as the invoice route: a booking sent as the extra is
                   // used if its type matches exactly, and the id from the address is passed in
                   // either case.
                   std::optional<HallReservation> booking;
                   if (context.extra.metaType() == QMetaType::fromType<HallReservation>()) {
                       booking = context.extra.value<HallReservation>();
                   }
                   return new HallReservationDetail(
                       pathInteger(context.params, QStringLiteral("hallReservationId")), booking);
               }),
        screen(QStringLiteral("/restaurant/home"), shells::restaurant,
               [](const RouteContext&) { return new RestaurantOpenOrders; }),
        screen(QStringLiteral("/restaurant/history"), shells::restaurant,
               [](const RouteContext&) { return new RestaurantAllOrders; }),
        screen(QStringLiteral("/restaurant/reservation/:reservationId"), shells::restaurant,
               [](const RouteContext& context) { return restaurantOrderRoute(context); }),
        screen(QStringLiteral("/settings"), app, [](const RouteContext&) { return new SettingsHome; }),
        withTabKey(screen(QStringLiteral("/settings/rooms"), app,
                          [](const RouteContext& context) {
                              // The tab value is read in two places. This builder picks the tab to
                              // show, and the key from withTabKey() makes sure a different value
                              // leads to a new page, without which the builder would not run
                              // again.
                              return new RoomsConfiguration(RoomsConfiguration::tabFromQuery(
                                  context.location.queryValue(QStringLiteral("tab"))));
                          }),
                   QStringLiteral("rooms-settings-")),
        withTabKey(screen(QStringLiteral("/settings/pricing"), app,
                          [](const RouteContext& context) {
                              // Pricing has its own tabFromQuery(), as its tab names are separate
                              // from those of the rooms page; its key prefix differs for the same
                              // reason.
                              return new PricingSettings(PricingSettings::tabFromQuery(
                                  context.location.queryValue(QStringLiteral("tab"))));
                          }),
                   QStringLiteral("pricing-settings-")),
        screen(QStringLiteral("/settings/hall"), app,
               [](const RouteContext&) { return new HallConfigurations; }),
        withTabKey(screen(QStringLiteral("/settings/restaurant"), app,
                          [](const RouteContext& context) {
                              // The third page keyed by tab. It sits in the layout shell like the
                              // other settings pages, not in the restaurant shell.
                              return new RestaurantSettings(RestaurantSettings::tabFromQuery(
                                  context.location.queryValue(QStringLiteral("tab"))));
                          }),
                   QStringLiteral("restaurant-settings-")),
        screen(QStringLiteral("/settings/tags"), app, [](const RouteContext&) { return new TagsAdminPage; }),
        screen(QStringLiteral("/settings/taxes"), app, [](const RouteContext&) { return new TaxAdminPage; }),
        screen(QStringLiteral("/settings/users"), app,
               [](const RouteContext&) { return new OrgUsersSettingsPage; }),
        screen(QStringLiteral("/settings/staff"), app,
               [](const RouteContext&) { return new StaffSettingsPage; }),
        screen(QStringLiteral("/settings/organization"), app,
               [](const RouteContext& context) {
                   // The page key that goes with this section value is set in the loop after the
                   // table.
                   return new OrgSettingsForm(context.location.queryValue(QStringLiteral("section")));
               }),
        screen(QStringLiteral("/inventory/home"), shells::inventory,
               [](const RouteContext&) { return new InventoryHome; }),
        screen(QStringLiteral("/inventory/stock-items"), shells::inventory,
               [](const RouteContext&) { return new StockItemsList; }),
        screen(QStringLiteral("/inventory/transactions"), shells::inventory,
               [](const RouteContext& context) {
                   // The value is passed on as optional text and not converted to a number here,
                   // unlike the object id of the audit log.
                   return new InventoryTransactions(
                       context.location.queryValue(QStringLiteral("stock_item")));
               }),
        screen(QStringLiteral("/expenses/home"), shells::expense,
               [](const RouteContext&) { return new ExpensesList; }),
        screen(QStringLiteral("/expenses/vendors"), shells::expense,
               [](const RouteContext&) { return new VendorsList; }),
    };
    // Iterates by reference, because the key has to be set on the route inside the table and not
    // on a copy.
    for (RouteDef& route : table) {
        // The path must be spelled exactly as in the table above. If just one of the two is
        // changed, nothing matches and the page silently loses its key.
        if (route.path == QLatin1String("/settings/organization")) {
            // Opening another section gives another key and so a fresh form: section=x gives
            // "org-settings-x", and an address without a section gives "org-settings-default".
            route.pageKey = [](const RouteContext& context) -> QString {
                return QStringLiteral("org-settings-") +
                       context.location.queryValue(QStringLiteral("section"))
                           .value_or(QStringLiteral("default"));
            };
        }
    }
    const QString& ua = shells::unauthenticated;
    // The window goes to this address first, right after its redirect is installed, so the
    // redirect decides from here whether the login stays on screen.
    table.append(screen(
        QStringLiteral("/"), ua, [](const RouteContext&) { return new EmailLoginScreen; },
        QStringLiteral("home")));
    table.append(screen(
        QStringLiteral("/ua/error"), ua, [](const RouteContext&) { return new AuthErrorScreen; },
        QStringLiteral("error")));
    table.append(screen(
        QStringLiteral("/ua/signup"), ua, [](const RouteContext&) { return new OnboardingScreen; },
        QStringLiteral("signup")));
    table.append(screen(
        QStringLiteral("/ua/app-update-required"), ua, [](const RouteContext&) { return new UpdateRequired; },
        QStringLiteral("app-update-required")));
    return table;
}

// The caller owns the result. The observer is connected before the router is handed out, because a
// signal sent earlier would not be seen. The router is the connection's context too, so the
// handler ends with it.
std::unique_ptr<AppRouter> createAppRouter() {
    auto created = std::make_unique<AppRouter>(appShells(), appRouteTable());
    QObject::connect(created.get(), &AppRouter::navigatorCreated, created.get(), [](Navigator* navigator) {
        // Navigators are told apart by their label. Just the layout shell's is observed, so moving
        // between the signed-out pages does not ask for a checklist.
        if (navigator->debugLabel() == shells::layout) {
            // A page pushed or popped in the signed-in application refreshes the checklist (throttled).
            const auto refresh = [navigator] {
                // The session is looked up at each push or pop and not stored, so a navigator that
                // is not yet placed under a session is no problem: that call does nothing. The
                // refresh is detached because a signal handler cannot await it.
                if (auto* session = UserConfigInheritedWidget::maybeOf(navigator)) {
                    detach(session->maybeRefreshChecklist(), "maybeRefreshChecklist");
                }
            };
            // The lambda holds a bare pointer to the navigator. Using the same navigator as the
            // context keeps that valid, as Qt drops the connection when the navigator is
            // destroyed.
            QObject::connect(navigator, &Navigator::pagePushed, navigator, refresh);
            QObject::connect(navigator, &Navigator::pagePopped, navigator, refresh);
        }
    });
    return created;
}

// The static's initialiser runs once, on the first call, so the router is created when something
// first asks for it. Later calls return the same object.
AppRouter& routes() {
    static AppRouter* router = [] {
        // release() gives up ownership for good. The router is not deleted at exit, so references
        // returned by this function hold until the process ends.
        AppRouter* created = createAppRouter().release();
        // Registered before the first caller gets it, so that code reaching the router through
        // AppRouter::instance() sees the same one.
        AppRouter::setInstance(created);
        return created;
    }();
    return *router;
}

namespace {

// The router the window shows: the application's own, or the one a test gave the window.
AppRouter& currentRouter() {
    // The registered instance has to be checked first. Calling routes() straight away would build
    // the application's router and register it over the one a test had set.
    AppRouter* shared = AppRouter::instance();
    return shared ? *shared : routes();
}

}  // namespace

// Despite its name it returns the navigator itself. The router is looked up at each call, so the
// result follows a change of the registered router and should not be stored across one.
Navigator* rootNavigatorKey() {
    return currentRouter().rootNavigator();
}

// The restaurant shell's navigator serves as the observer, since it is the object that signals
// pages being pushed and popped. Returned as a QObject, it has to be cast back to Navigator before
// those signals can be connected by pointer.
QObject* restaurantRouteObserver() {
    return currentRouter().navigator(shells::restaurant);
}
