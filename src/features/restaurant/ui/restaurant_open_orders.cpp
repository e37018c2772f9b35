/*
 * Shows either the grid of open table orders or a help screen while the menu or the tables are
 * still empty. showState picks the page of the stack from the session and the table holder, and
 * runs again when either signals a change. The help screens and the grid are built on first need
 * and then kept in the stack. The grid gets its fetch, add and cancel actions as callbacks that
 * lead to RestaurantService and the Navigator.
 */
#include "features/restaurant/ui/restaurant_open_orders.h"

#include "app_localizations.h"
#include "core/completer.h"
#include "features/restaurant/restaurant_service.h"
#include "features/restaurant/ui/add_reservation.h"
#include "features/restaurant/ui/restaurant_inherited_widget.h"
#include "features/restaurant/ui/restaurant_reservation_title_body.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/version_check.h"

#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

namespace {

// The static lives inside the function, so it is built at the first call and does not depend on
// the order in which globals of different source files are initialised.
RestaurantHelpScreenFactory& helpScreenFactory() {
    static RestaurantHelpScreenFactory factory;
    return factory;
}

QWidget* restaurantHelpScreen(RestaurantHelpTopic topic) {
    if (helpScreenFactory()) {
        return helpScreenFactory()(topic);
    }
    return new QWidget;
}

}  // namespace

// Reaches only help screens not built yet: showState keeps the ones it already has in the stack.
void setRestaurantHelpScreenFactory(RestaurantHelpScreenFactory factory) {
    helpScreenFactory() = std::move(factory);
}

RestaurantOpenOrders::RestaurantOpenOrders(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("restaurant_open_orders"));
    // Parents are known once the page sits in the navigator.
    QTimer::singleShot(0, this, [this] {
        // Each ancestor is optional. Without a session showState treats the essentials as still
        // loading, and without a table holder it skips the check for tables.
        if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
            connect(session, &UserConfigInheritedWidget::changed, this, &RestaurantOpenOrders::showState);
        }
        if (RestaurantInheritedWidget* holder = RestaurantInheritedWidget::maybeOf(this)) {
            connect(holder, &RestaurantInheritedWidget::tablesChanged, this,
                    &RestaurantOpenOrders::showState);
        }
        if (Navigator* navigator = Navigator::of(this)) {
            // Back on top after the new-order page or an order page: the list may have changed.
            connect(navigator, &Navigator::pagePopped, this, [this](QWidget* nowVisible) {
                // The signal carries the page that is visible now, so a pop that uncovers some
                // other page causes no fetch. grid_ is still null if only a help screen has been
                // shown so far.
                if (nowVisible == this && grid_) {
                    grid_->onRefreshSignal();
                }
            });
        }
        showState();
        if (!versionChecked_) {
            versionChecked_ = true;
            // A QCoro task starts at once and runs on after the Task object is gone, so the local
            // only takes the return value.
            auto checking = VersionCheck::newerSoftVersionCheck(this);
        }
    });
}

// The checks run in a fixed order, menu before tables. With 0 categories and 0 tables, both
// loaded, the category help shows first, and the table help follows once the menu has categories
// and dishes.
void RestaurantOpenOrders::showState() {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const RestaurantInheritedWidget* holder = RestaurantInheritedWidget::maybeOf(this);
    // A missing session counts as loading, which also keeps the next condition from dereferencing
    // a null pointer.
    const bool essentialsLoading = !session || session->loadingEssentials();
    if (!essentialsLoading && (session->menuCategories().isEmpty() || session->menuItems().isEmpty())) {
        if (!categoryHelp_) {
            categoryHelp_ = restaurantHelpScreen(RestaurantHelpTopic::noMenuCategory);
            stack_->addWidget(categoryHelp_);
        }
        shownHelp_ = QStringLiteral("category");
        stack_->setCurrentWidget(categoryHelp_);
        return;
    }
    // While the tables are loading, or without a holder, this is skipped and the grid shows; an
    // empty list means "none" only after loading.
    if (holder && !holder->loading() && holder->tables().isEmpty()) {
        if (!tableHelp_) {
            tableHelp_ = restaurantHelpScreen(RestaurantHelpTopic::noRestaurantTable);
            stack_->addWidget(tableHelp_);
        }
        shownHelp_ = QStringLiteral("table");
        stack_->setCurrentWidget(tableHelp_);
        return;
    }
    shownHelp_.clear();
    if (!grid_) {
        const AppLocalizations& l10n = AppLocalizations::of(this);
        GenericCrudGridPagination<RestaurantReservation>::Inputs inputs;
        inputs.fetch = [](QVariantMap args) { return RestaurantService::fetchCurrentReservations(args); };
        // The callback looks the tables up at each call, so a row is built with the tables held at
        // that moment. If the page or the holder is gone it passes an empty list.
        QPointer<RestaurantOpenOrders> self(this);
        inputs.titleAndBody = [self](const RestaurantReservation& order) {
            const RestaurantInheritedWidget* tables =
                self ? RestaurantInheritedWidget::maybeOf(self) : nullptr;
            return titleAndBody(order, tables ? tables->tables() : QList<RestaurantTable>(), true);
        };
        inputs.itemText = [](const RestaurantReservation& order) { return order.toString(); };
        // Calls openRestaurantOrder instead of showing a form and finishes at once with an empty
        // value. Without an order it does nothing.
        inputs.itemForm = [](std::optional<RestaurantReservation> order) -> QCoro::Task<QVariant> {
            if (order) {
                openRestaurantOrder(*order, QStringLiteral("tab-current"));
            }
            co_return QVariant();
        };
        inputs.addForm = [this](QList<RestaurantReservation> orders) { return openAddReservation(orders); };
        // The order is taken by value and so lives in the coroutine while it waits. A failed
        // cancel is thrown on to whoever awaits this task.
        inputs.remove = [](RestaurantReservation order) -> QCoro::Task<> {
            QCoro::Task<QJsonObject> cancelling = RestaurantService::cancelReservation(order.id);
            co_await cancelling;
        };
        CrudGridView::Chrome chrome;
        chrome.title = l10n.restaurantOpenOrdersTitle();
        chrome.emptyTitle = l10n.restaurantNoOpenOrdersTitle();
        chrome.emptySubtitle = l10n.restaurantNoOpenOrdersBody();
        chrome.docsPage = DocsPage::restaurant;
        chrome.addLabel = l10n.restaurantNewOrderButton();
        chrome.addKey = QStringLiteral("restaurant_new_order");
        chrome.grid = GridConfiguration{1, 3, 4};
        grid_ = new GenericCrudGridPagination<RestaurantReservation>(std::move(inputs), std::move(chrome));
        grid_->setObjectName(QStringLiteral("restaurant_open_orders_grid"));
        stack_->addWidget(grid_);
    }
    stack_->setCurrentWidget(grid_);
}

// Finishes when the pushed page closes, or at once if there is no navigator. The result is empty
// in both cases.
QCoro::Task<QVariant> RestaurantOpenOrders::openAddReservation(QList<RestaurantReservation> orders) {
    Navigator* navigator = Navigator::of(this);
    const RestaurantInheritedWidget* holder = RestaurantInheritedWidget::maybeOf(this);
    if (!navigator) {
        co_return QVariant();
    }
    const QList<RestaurantTable> tables = holder ? holder->tables() : QList<RestaurantTable>();
    // The factory holds its own copies of both lists, so it needs nothing from this page when the
    // navigator runs it.
    Completer<QVariant> closed =
        navigator->push([orders, tables] { return new AddReservation(orders, tables); });
    co_await closed;
    co_return QVariant();  // the board reloads when it is on top again
}
