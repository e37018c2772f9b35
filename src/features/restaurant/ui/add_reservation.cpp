/*
 * Shows the free tables as buttons and creates an order at the one pressed. The free tables are
 * worked out once, in the constructor, so the page does not follow later changes. A stack holds
 * the content at index 0 and the progress view at index 1; setBusy switches them together with the
 * flag that turns away further presses. After a successful create, tableOnPress starts the prompt
 * if one is set, closes this page and then opens the order's page.
 */
#include "features/restaurant/ui/add_reservation.h"

#include "app_localizations.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/restaurant_service.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/write_reload.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The function-local static is built on first use, so a prompt can be set before a page exists.
// Until then it is an empty function, which tableOnPress tests for.
RestaurantOrderCreatedPrompt& orderCreatedPrompt() {
    static RestaurantOrderCreatedPrompt prompt;
    return prompt;
}

}  // namespace

void setRestaurantOrderCreatedPrompt(RestaurantOrderCreatedPrompt prompt) {
    orderCreatedPrompt() = std::move(prompt);
}

AddReservation::AddReservation(QList<RestaurantReservation> orders, QList<RestaurantTable> tables,
                               QWidget* parent)
    : QWidget(parent), orders_(std::move(orders)), tables_(std::move(tables)) {
    setObjectName(QStringLiteral("restaurant_add_reservation"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    const QList<RestaurantTable> free = freeTables(tables_, orders_);
    if (free.isEmpty()) {
        auto* notice = new FullPageNotice({.type = MessageType::info,
                                           .message = new TitleSubtitleMessage(l10n.restaurantNoTablesTitle(),
                                                                               l10n.restaurantNoTablesBody()),
                                           .docsPage = DocsPage::restaurant});
        notice->setObjectName(QStringLiteral("restaurant_no_free_tables"));
        stack_->addWidget(notice);
    } else {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* area = new QWidget;
        auto* flow = new FlowLayout(area, 12, 12);
        area->setContentsMargins(16, 16, 16, 16);
        for (const RestaurantTable& table : free) {
            auto* button = new QPushButton(table.name);
            button->setObjectName(QStringLiteral("free_table_%1").arg(table.id));
            styleFilledButton(button);
            button->setMinimumSize(96, 56);
            // The table is captured by value because the list it comes from ends with the
            // constructor. The task object is dropped at once; a QCoro task keeps running without
            // it.
            connect(button, &QPushButton::clicked, this,
                    [this, table] { auto creating = tableOnPress(table); });
            flow->addWidget(button);
        }
        scroll->setWidget(area);
        stack_->addWidget(scroll);
    }
    // Added after either kind of content, so it has index 1 in both cases, as setBusy expects.
    stack_->addWidget(new FullScreenProgress);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new AppScaffold({.title = l10n.restaurantNewOrderButton(), .hideDrawer = true, .body = body}));
}

void AddReservation::setBusy(bool busy) {
    busy_ = busy;
    stack_->setCurrentIndex(busy ? 1 : 0);
}

QCoro::Task<> AddReservation::tableOnPress(RestaurantTable table) {
    if (busy_) {
        co_return;
    }
    // The page can be closed while the request runs, so it is checked through this pointer after
    // each wait.
    QPointer<AddReservation> self(this);
    setBusy(true);
    std::optional<RestaurantReservation> order;
    // The exception is carried out of the handler because co_await is not allowed inside a catch
    // block.
    std::exception_ptr failure;
    try {
        QCoro::Task<RestaurantReservation> creating = RestaurantService::createReservation(table.id);
        order = co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        co_await reportFailedWrite(this, failure);
        if (self) {
            setBusy(false);
        }
        co_return;
    }
    std::optional<QCoro::Task<>> asking;
    // Started while this page still stands in its window, since window() is read from it. The task
    // is held but not awaited.
    if (orderCreatedPrompt()) {
        asking.emplace(orderCreatedPrompt()(window()));
    }
    // Closing this page before opening the order means that going back from the order does not
    // return here. After the pop only the local order is used, no member.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
    if (AppRouter* router = AppRouter::instance()) {
        // Order 15 opens /restaurant/reservation/15?tab=tab-current, and the order itself goes
        // along with the location.
        auto opening =
            router->push(QStringLiteral("/restaurant/reservation/%1?tab=tab-current").arg(order->id),
                         QVariant::fromValue(*order));
    }
}
