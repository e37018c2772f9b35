/*
 * Lists restaurant orders between two dates, which serve both as the label in the header and as
 * the arguments of the grid's fetch. The constructor sets the dates first, then builds the header
 * and the grid from them. Later changes go through setRange, either directly or from the date
 * picker, and it updates the members before label and grid read them. Table names for the cards
 * come from the RestaurantInheritedWidget above this page.
 */
#include "features/restaurant/ui/restaurant_all_orders.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/restaurant_service.h"
#include "features/restaurant/ui/restaurant_inherited_widget.h"
#include "features/restaurant/ui/restaurant_reservation_title_body.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

RestaurantAllOrders::RestaurantAllOrders(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("restaurant_all_orders"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QDate today = Clock::instance().now().date();
    end_ = today;
    // Calendar arithmetic crosses months: on 2 March of a non-leap year the start is 27 February.
    start_ = today.addDays(-3);

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 8, 16, 0);
    headerColumn->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    QLabel* title = new QLabel(l10n.restaurantOrderHistoryTitle());
    QFont titleFont = title->font();
    // Scales the platform's own label size instead of fixing one: 10 points become 13.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    auto* pick = new QToolButton;
    pick->setObjectName(QStringLiteral("restaurant_history_range"));
    pick->setIcon(appIcon(AppIcon::dateRange, themeColor(ColorRole::primary), 24));
    pick->setAutoRaise(true);
    pick->setToolTip(l10n.commonDates());
    // The task is dropped at once but the coroutine runs on until the picker closes.
    connect(pick, &QToolButton::clicked, this, [this] { auto picking = selectDates(); });
    titleRow->addWidget(pick);
    headerColumn->addLayout(titleRow);
    rangeLabel_ = new QWidget;
    auto* rangeLayout = new QVBoxLayout(rangeLabel_);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    headerColumn->addWidget(rangeLabel_);

    GenericCrudGridPagination<RestaurantReservation>::Inputs inputs;
    inputs.fetch = [](QVariantMap args) { return RestaurantService::fetchReservations(args); };
    // A snapshot of the dates at construction; setRange hands the grid a fresh map, because
    // changing start_ or end_ alone doesn't reach it.
    inputs.fetchArgs = fetchArgs();
    QPointer<RestaurantAllOrders> self(this);
    inputs.titleAndBody = [self](const RestaurantReservation& order) {
        // Looked up anew for each card, so a card built after the tables were reloaded uses the
        // current list. Without a holder above, the card gets an empty list.
        const RestaurantInheritedWidget* tables = self ? RestaurantInheritedWidget::maybeOf(self) : nullptr;
        return titleAndBody(order, tables ? tables->tables() : QList<RestaurantTable>(), false);
    };
    inputs.itemColor = [](const RestaurantReservation& order) -> std::optional<QColor> {
        return restaurantCardColor(order);
    };
    // Hands the order on and finishes at once with an invalid QVariant, so the grid gets no result
    // from it. An empty order, as for adding, does nothing.
    inputs.itemForm = [](std::optional<RestaurantReservation> order) -> QCoro::Task<QVariant> {
        if (order) {
            openRestaurantOrder(*order, QStringLiteral("tab-history"));
        }
        co_return QVariant();
    };
    CrudGridView::Chrome chrome;
    chrome.header = header;
    chrome.emptyText = l10n.restaurantNoOrdersFound();
    chrome.docsPage = DocsPage::restaurant;
    chrome.grid = GridConfiguration{1, 3, 5};
    grid_ = new GenericCrudGridPagination<RestaurantReservation>(std::move(inputs), std::move(chrome));
    grid_->setObjectName(QStringLiteral("restaurant_all_orders_grid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // Has to come after rangeLabel_ got its layout, which showRange fills.
    showRange();
}

QVariantMap RestaurantAllOrders::fetchArgs() const {
    // Uses the request's date format, while showRange formats the same dates for the reader.
    return {{QStringLiteral("start"), pythonDateFmt.format(start_)},
            {QStringLiteral("end"), pythonDateFmt.format(end_)}};
}

void RestaurantAllOrders::showRange() {
    QLayout* layout = rangeLabel_->layout();
    // takeAt hands over the item but doesn't delete its widget, so both are deleted here. It
    // returns null on an empty layout, which ends the loop and makes the first call harmless.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* text = new ArrowedText(shortDateFmt.format(start_), shortDateFmt.format(end_));
    text->setObjectName(QStringLiteral("restaurant_history_dates"));
    layout->addWidget(text);
}

void RestaurantAllOrders::setRange(const QDate& start, const QDate& end) {
    // Both members must be set before the two calls below, since these read them and take no dates
    // themselves. The dates are used as given, without swapping or clamping.
    start_ = start;
    end_ = end;
    showRange();
    grid_->setFetchArgs(fetchArgs());
}

QCoro::Task<> RestaurantAllOrders::selectDates() {
    // The page may be destroyed while the picker is open; the guard turns null then, and setRange
    // is not called on a dead object.
    QPointer<RestaurantAllOrders> self(this);
    const QDate today = Clock::instance().now().date();
    // Offers the last 365 days up to today and opens on the range now shown.
    QCoro::Task<std::optional<DateRange>> picking = pickDateRange(
        this, {.firstDate = today.addDays(-365), .lastDate = today, .initial = DateRange{start_, end_}});
    const std::optional<DateRange> range = co_await picking;
    // An empty range means nothing was picked, so the dates stay and no new fetch starts.
    if (self && range) {
        setRange(range->start, range->end);
    }
}
