#include "app/routes.h"
#include "core/detached_task.h"

#include "app/layout.h"
#include "app_localizations.h"
#include "features/authentication/ui/auth_error_screen.h"
#include "features/authentication/ui/change_org_screen.h"
#include "features/authentication/ui/email_login_screen.h"
#include "features/authentication/ui/log_out_screen.h"
#include "features/authentication/ui/onboarding_screen.h"
#include "features/authentication/ui/update_required.h"
#include "features/cashier_shift/ui/cashier_shift_screen.h"
#include "features/cashier_shift/ui/shift_report_screen.h"
#include "features/credit/ui/ar_aging_report.h"
#include "features/credit/ui/companies_list.h"
#include "features/expense/ui/expense_scaffold_navbar.h"
#include "features/expense/ui/expenses.h"
#include "features/expense/ui/vendors.h"
#include "features/folios/ui/room_reservation_detail.h"
#include "features/folios/ui/room_reservations_home_container.h"
#include "features/guests/ui/guest_list.h"
#include "features/housekeeping/ui/housekeeping_rooms_screen.h"
#include "features/housekeeping/ui/housekeeping_tasks_screen.h"
#include "features/inventory/ui/inventory_home.h"
#include "features/inventory/ui/inventory_scaffold_nav_bar.h"
#include "features/inventory/ui/inventory_transactions.h"
#include "features/inventory/ui/stock_items_list.h"
#include "features/reports/ui/reports_home.h"
#include "features/channel_manager/ui/channel_manager_home.h"
#include "features/settings/ui/pricing_settings.h"
#include "features/settings/ui/rooms_configuration.h"
#include "features/staff/ui/staff_settings_page.h"
#include "router/ui/area_placeholder_page.h"
#include "session/user_config_inherited_widget.h"

#include <QBoxLayout>

namespace {

using Title = std::function<QString()>;

const AppLocalizations& l10n() {
    return AppLocalizations::current();
}

Title fixed(const char* text) {
    return [text] { return QString::fromUtf8(text); };
}

// Routes whose screens later versions add share one placeholder page naming the area.
RouteDef placeholder(QString path, QString shell, Title area) {
    RouteDef route;
    route.path = std::move(path);
    route.shell = std::move(shell);
    route.builder = [area](const RouteContext& context) {
        return new AreaPlaceholderPage(area(), context.location.toString());
    };
    return route;
}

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
    route.pageKey = [prefix](const RouteContext& context) -> QString {
        const QString tab = context.location.queryValue(QStringLiteral("tab")).value_or(QString());
        return tab.isEmpty() ? prefix + QStringLiteral("default") : prefix + tab;
    };
    return route;
}

// The list stays open when /guests is opened again; a new "query" reaches it there.
RouteDef guestsRoute(const QString& shell) {
    RouteDef route = screen(QStringLiteral("/guests"), shell, [](const RouteContext& context) {
        return new GuestList(context.location.queryValue(QStringLiteral("query")));
    });
    route.pageKey = [](const RouteContext&) { return QStringLiteral("/guests"); };
    route.onReuse = [](QWidget* page, const RouteContext& context) {
        if (auto* list = qobject_cast<GuestList*>(page)) {
            list->setInitialQuery(context.location.queryValue(QStringLiteral("query")));
        }
    };
    return route;
}

QWidget* plainShellFrame(Navigator* navigator) {
    return navigator;
}

}  // namespace

QList<ShellDef> appShells() {
    return {
        {shells::layout, QString(), [](Navigator* navigator) { return new AppLayout(navigator); }},
        {shells::hall, shells::layout, &plainShellFrame},
        {shells::restaurant, shells::layout, &plainShellFrame},
        {shells::inventory, shells::layout,
         [](Navigator* navigator) { return new InventoryScaffoldNavBar(navigator); }},
        {shells::expense, shells::layout,
         [](Navigator* navigator) { return new ExpenseScaffoldNavBar(navigator); }},
        {shells::unauthenticated, QString(),
         [](Navigator* navigator) { return new UnauthenticatedScaffold(navigator); }},
    };
}

QList<RouteDef> appRouteTable() {
    const QString& app = shells::layout;
    QList<RouteDef> table{
        placeholder(QStringLiteral("/search"), app, fixed("Search")),
        guestsRoute(app),
        placeholder(QStringLiteral("/invoices"), app, [] { return l10n().drawerInvoices(); }),
        screen(QStringLiteral("/credit"), app, [](const RouteContext&) { return new CompaniesList; }),
        screen(QStringLiteral("/receivables"), app, [](const RouteContext&) { return new ArAgingReport; }),
        screen(QStringLiteral("/invoices/:invoiceId"), app,
               [](const RouteContext& context) {
                   return new AreaPlaceholderPage(
                       QStringLiteral("%1 #%2")
                           .arg(l10n().drawerInvoices())
                           .arg(pathInteger(context.params, QStringLiteral("invoiceId"))),
                       context.location.toString());
               }),
        screen(QStringLiteral("/logout"), app, [](const RouteContext&) { return new LogOutScreen; }),
        screen(QStringLiteral("/change-org/:changeTo"), app,
               [](const RouteContext& context) {
                   return new ChangeOrgScreen(pathInteger(context.params, QStringLiteral("changeTo")));
               }),
        screen(QStringLiteral("/reports"), app, [](const RouteContext&) { return new ReportsHome; }),
        placeholder(QStringLiteral("/night-audit"), app, fixed("Night audit")),
        screen(QStringLiteral("/cashier-shift"), app,
               [](const RouteContext&) { return new CashierShiftScreen; }),
        screen(QStringLiteral("/shift-report"), app,
               [](const RouteContext&) { return new ShiftReportScreen; }),
        placeholder(QStringLiteral("/audit-log"), app, fixed("Audit log")),
        screen(QStringLiteral("/housekeeping"), app,
               [](const RouteContext&) { return new HousekeepingRoomsScreen; }),
        screen(QStringLiteral("/housekeeping/tasks"), app,
               [](const RouteContext&) { return new HousekeepingTasksScreen; }),
        screen(QStringLiteral("/channel-manager"), app, [](const RouteContext&) { return new ChannelManagerHome; }),
        screen(QStringLiteral("/room/bookings"), app,
               [](const RouteContext&) { return new RoomReservationHomeContainer; }),
        placeholder(QStringLiteral("/online-orders"), app, [] { return l10n().drawerOnlineOrders(); }),
        screen(QStringLiteral("/room/bookings/:folioId/:roomReservationId"), app,
               [](const RouteContext& context) {
                   return new RoomReservationDetail(
                       pathInteger(context.params, QStringLiteral("folioId")),
                       pathInteger(context.params, QStringLiteral("roomReservationId")));
               }),
        placeholder(QStringLiteral("/hall/bookings"), shells::hall,
                    [] { return l10n().drawerHallBookings(); }),
        screen(QStringLiteral("/hall/bookings/:hallReservationId"), shells::hall,
               [](const RouteContext& context) {
                   pathInteger(context.params, QStringLiteral("hallReservationId"));
                   return new AreaPlaceholderPage(l10n().drawerHallBookings(), context.location.toString());
               }),
        placeholder(QStringLiteral("/restaurant/home"), shells::restaurant,
                    [] { return l10n().drawerRestaurant(); }),
        placeholder(QStringLiteral("/restaurant/history"), shells::restaurant,
                    [] { return l10n().drawerRestaurant(); }),
        screen(QStringLiteral("/restaurant/reservation/:reservationId"), shells::restaurant,
               [](const RouteContext& context) {
                   pathInteger(context.params, QStringLiteral("reservationId"));
                   return new AreaPlaceholderPage(l10n().drawerRestaurant(), context.location.toString());
               }),
        placeholder(QStringLiteral("/settings"), app, [] { return l10n().drawerSettings(); }),
        withTabKey(screen(QStringLiteral("/settings/rooms"), app,
                          [](const RouteContext& context) {
                              return new RoomsConfiguration(RoomsConfiguration::tabFromQuery(
                                  context.location.queryValue(QStringLiteral("tab"))));
                          }),
                   QStringLiteral("rooms-settings-")),
        withTabKey(screen(QStringLiteral("/settings/pricing"), app,
                          [](const RouteContext& context) {
                              return new PricingSettings(PricingSettings::tabFromQuery(
                                  context.location.queryValue(QStringLiteral("tab"))));
                          }),
                   QStringLiteral("pricing-settings-")),
        placeholder(QStringLiteral("/settings/hall"), app, [] { return l10n().settingsTabEventSpaces(); }),
        withTabKey(placeholder(QStringLiteral("/settings/restaurant"), app,
                               [] { return l10n().drawerRestaurant(); }),
                   QStringLiteral("restaurant-settings-")),
        placeholder(QStringLiteral("/settings/tags"), app, [] { return l10n().settingsTabTags(); }),
        placeholder(QStringLiteral("/settings/taxes"), app, [] { return l10n().settingsTabTaxes(); }),
        placeholder(QStringLiteral("/settings/users"), app, [] { return l10n().settingsTabTeam(); }),
        screen(QStringLiteral("/settings/staff"), app,
               [](const RouteContext&) { return new StaffSettingsPage; }),
        placeholder(QStringLiteral("/settings/organization"), app, [] { return l10n().drawerSettings(); }),
        screen(QStringLiteral("/inventory/home"), shells::inventory,
               [](const RouteContext&) { return new InventoryHome; }),
        screen(QStringLiteral("/inventory/stock-items"), shells::inventory,
               [](const RouteContext&) { return new StockItemsList; }),
        screen(QStringLiteral("/inventory/transactions"), shells::inventory,
               [](const RouteContext& context) {
                   return new InventoryTransactions(
                       context.location.queryValue(QStringLiteral("stock_item")));
               }),
        screen(QStringLiteral("/expenses/home"), shells::expense,
               [](const RouteContext&) { return new ExpensesList; }),
        screen(QStringLiteral("/expenses/vendors"), shells::expense,
               [](const RouteContext&) { return new VendorsList; }),
    };
    for (RouteDef& route : table) {
        if (route.path == QLatin1String("/settings/organization")) {
            route.pageKey = [](const RouteContext& context) -> QString {
                return QStringLiteral("org-settings-") +
                       context.location.queryValue(QStringLiteral("section"))
                           .value_or(QStringLiteral("default"));
            };
        }
    }
    const QString& ua = shells::unauthenticated;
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

AppRouter& routes() {
    static AppRouter* router = [] {
        auto* created = new AppRouter(appShells(), appRouteTable());
        AppRouter::setInstance(created);
        QObject::connect(created, &AppRouter::navigatorCreated, created, [](Navigator* navigator) {
            if (navigator->debugLabel() == shells::layout) {
                // A page pushed or popped in the signed-in application refreshes the checklist (throttled).
                const auto refresh = [navigator] {
                    if (auto* session = UserConfigInheritedWidget::maybeOf(navigator)) {
                        detach(session->maybeRefreshChecklist(), "maybeRefreshChecklist");
                    }
                };
                QObject::connect(navigator, &Navigator::pagePushed, navigator, refresh);
                QObject::connect(navigator, &Navigator::pagePopped, navigator, refresh);
            }
        });
        return created;
    }();
    return *router;
}

Navigator* rootNavigatorKey() {
    return routes().rootNavigator();
}

QObject* restaurantRouteObserver() {
    return routes().navigator(shells::restaurant);
}
