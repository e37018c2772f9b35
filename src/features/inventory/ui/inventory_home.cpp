/*
 * Shows stock levels as cards, grouped by item or by location, and opens the form that records a
 * transaction. asyncInit fetches the rows and stores both groupings, and render then picks the
 * page to show from the loading flag, the error text and the groups. Names are not part of the
 * rows: they are looked up in the session while the cards are drawn, so a session change needs
 * only a redraw. Closing the transaction form loads the stock again.
 */
#include "features/inventory/ui/inventory_home.h"

#include "app_localizations.h"
#include "features/inventory/ui/inventory_transaction_form.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/number_text.h"
#include "shared/services/inventory_service.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/card_rows.h"
#include "shared/ui/extended_fab.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/tap_area.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The type codes are looked up in the configuration before they reach the form, while the location
// code is passed on as it is.
constexpr qint64 kSplitTypeCode = 10;
constexpr qint64 kAddStockTypeCode = 50;
constexpr qint64 kAddStockToLocation = 5;

QLabel* styledLabel(const QString& text, TextRole role, std::optional<ColorRole> color = std::nullopt) {
    QLabel* label = plainLabel(text);
    label->setFont(themeFont(role));
    if (color) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(*color)));
    }
    return label;
}

// An elevated card: the title with the actions at the right, a divider, then one line per entry.
QFrame* inventoryCard(QWidget* title, const QList<QPair<QString, QString>>& rows, QList<QWidget*> actions) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("inventory_card"));
    // The selector by object name keeps the border and background on this frame; without it the
    // style would cascade to the labels and the divider inside.
    card->setStyleSheet(
        QStringLiteral("#inventory_card { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(themeColorName(ColorRole::surfaceContainerLow), themeColorName(ColorRole::outlineVariant)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    // The stretch gives the title the spare width, which pushes the actions to the right edge.
    head->addWidget(title, 1);
    for (QWidget* action : actions) {
        head->addWidget(action, 0, Qt::AlignTop);
    }
    column->addLayout(head);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    column->addWidget(divider);
    for (const auto& [left, right] : rows) {
        auto* line = new QHBoxLayout;
        line->addWidget(plainLabel(left), 1);
        QLabel* value = plainLabel(right);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
        column->addLayout(line);
    }
    // Takes up the spare height when the card is stretched, so that the lines stay together at the
    // top.
    column->addStretch(1);
    return card;
}

}  // namespace

InventoryHome::InventoryHome(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inventory_home"));

    auto* groupBy = new QWidget;
    auto* groupRow = new QHBoxLayout(groupBy);
    groupRow->setContentsMargins(0, 0, 16, 0);
    groupRow->setSpacing(0);
    groupRow->addWidget(plainLabel(QStringLiteral("Group by:")));
    groupRow->addSpacing(8);
    byLocation_ = new QPushButton(QStringLiteral("Location"));
    byLocation_->setObjectName(QStringLiteral("inventory_group_by_location"));
    byItem_ = new QPushButton(QStringLiteral("Item"));
    byItem_->setObjectName(QStringLiteral("inventory_group_by_item"));
    // A QButtonGroup is exclusive by default, so checking one button unchecks the other.
    auto* toggle = new QButtonGroup(this);
    for (QPushButton* button : {byLocation_, byItem_}) {
        button->setCheckable(true);
        styleOutlinedButton(button);
        toggle->addButton(button);
        groupRow->addWidget(button);
    }
    // setChecked does not emit clicked, so no render runs here, before body_ exists.
    byItem_->setChecked(true);
    // Connected to clicked rather than toggled, because setViewMode calls setChecked itself and
    // would otherwise be called back.
    connect(byLocation_, &QPushButton::clicked, this, [this] { setViewMode(UiViewMode::byLocation); });
    connect(byItem_, &QPushButton::clicked, this, [this] { setViewMode(UiViewMode::byStockItem); });

    QPushButton* add =
        extendedFab(QStringLiteral("Add Stock"), QStringLiteral("fab_new_inventory_transaction"));
    connect(add, &QPushButton::clicked, this, [this] {
        auto opening = openTransactionForm(std::nullopt, kAddStockTypeCode, kAddStockToLocation);
    });

    body_ = new QStackedWidget;
    progress_ = new FullScreenProgress;
    // A failed load keeps a way back: the notice's Refresh loads again.
    error_ = loadFailedNotice([this](bool) { auto loading = asyncInit(); }, DocsPage::inventory);
    empty_ =
        new FullPageNotice({.type = MessageType::info,
                            .message = new TitleSubtitleMessage(
                                QStringLiteral("Get a handle on your property's essentials!"),
                                QStringLiteral("Easily track and manage everything from linens (towels, "
                                               "bed-sheets) to office supplies (pens, laptops) and even "
                                               "dining essentials (spoons, utensils). To get started, head "
                                               "to the 'Items' tab to add your inventory items and begin "
                                               "tracking your stock levels.")),
                            .docsPage = DocsPage::inventory});
    empty_->setObjectName(QStringLiteral("inventory_empty_notice"));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inventory_stock_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget;
    auto* listColumn = new QVBoxLayout(list_);
    listColumn->setContentsMargins(16, 16, 16, 48);
    listColumn->setSpacing(16);
    QLabel* note =
        plainLabel(QStringLiteral("Note: This module is experimental and under active development. We "
                                  "appreciate your feedback and will use it to improve the feature."));
    note->setObjectName(QStringLiteral("inventory_experimental_note"));
    note->setWordWrap(true);
    listColumn->addWidget(new MessageBubble({.type = MessageType::warning, .child = note}));
    // The cards get a layout of their own, so render can replace them while the note stays above
    // and the stretch below.
    cardsPlace_ = new QVBoxLayout;
    cardsPlace_->setContentsMargins(0, 0, 0, 0);
    listColumn->addLayout(cardsPlace_);
    listColumn->addStretch(1);
    scroll->setWidget(list_);
    // The order fixes the page indexes: progress 0, error 1, empty 2, list 3. render selects the
    // list by its index, so a page inserted before it must change that number too.
    for (QWidget* page : {progress_, error_, empty_, static_cast<QWidget*>(scroll)}) {
        body_->addWidget(page);
    }

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works only while the focus is in this widget or its children, so it does not reload the
    // stock from elsewhere in the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { auto loading = asyncInit(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = QStringLiteral("Stock"),
                                       .actions = {groupBy},
                                       .body = body_,
                                       .floating = floatingBox(add)}));
    if (auto* session = &UserConfigInheritedWidget::of(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, [this] {
            // During a load or after a failure no cards are on show, so there are no names to
            // refresh; a load that succeeds draws with the current session anyway.
            if (!loading_ && errorText_.isEmpty()) {
                render();
            }
        });
    }
    // Must follow the creation of the pages: a QCoro task starts at once, so asyncInit calls
    // render before this line returns. The task object can be dropped, as the coroutine runs on
    // without it.
    auto loading = asyncInit();
    setWriteReload(this, [this] { return asyncInit(); });
}

// Switches the grouping without a fetch, since both groupings are kept from the last load. Setting
// the buttons here keeps them right when the call does not come from a click. During a load the
// progress page stays and the new mode applies once the load ends.
void InventoryHome::setViewMode(UiViewMode mode) {
    viewMode_ = mode;
    byLocation_->setChecked(mode == UiViewMode::byLocation);
    byItem_->setChecked(mode == UiViewMode::byStockItem);
    render();
}

// Loads the stock and redraws, once for the progress page and once for the result. Exceptions from
// the fetch end here, so a caller learns of a failure only through the error page.
QCoro::Task<> InventoryHome::asyncInit() {
    // The widget may be destroyed while the request is pending; the pointer is then null and no
    // member may be touched after the await.
    QPointer<InventoryHome> self(this);
    // Each call takes its own number. If load 2 starts while load 1 waits, the answer to load 1
    // finds latestLoad_ at 2 and is dropped, whichever answer comes first.
    const int load = ++latestLoad_;
    loading_ = true;
    errorText_.clear();
    render();
    std::optional<CrudPage<Stock>> answer;
    try {
        // If this throws, answer stays empty, and that is how the failure is recognised below.
        answer = co_await InventoryService::fetchInventoryStock();
    } catch (...) {
    }
    // Reloads may overlap: only the latest one draws.
    if (!self || load != latestLoad_) {
        // Leaves loading_ alone, because it now belongs to the newer load.
        co_return;
    }
    loading_ = false;
    if (answer) {
        // Both groupings come from the same rows, so they are either both empty or both filled;
        // render relies on this when it tests only the location groups.
        locationGroups_ = groupStockItemsByLocation(answer->items);
        itemGroups_ = groupLocationsByStockItem(answer->items);
    } else {
        // render only checks whether this text is empty; it does not display it.
        errorText_ = QStringLiteral("Error Occurred");
    }
    render();
}

// Resolves the ids to the values the form takes, opens the form and waits until it is closed. The
// result of the form is ignored and the stock is loaded again in every case, even if nothing was
// saved.
QCoro::Task<> InventoryHome::openTransactionForm(std::optional<qint64> stockItemId, qint64 typeCode,
                                                 std::optional<qint64> toLocation) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // Codes the configuration or the stock items lack preset nothing.
    std::optional<StockItem> item;
    if (stockItemId) {
        for (const StockItem& candidate : session.inventoryStockItems()) {
            if (candidate.id == *stockItemId) {
                item = candidate;
            }
        }
    }
    std::optional<PyTupleIntStr> type;
    // The configuration can be absent; the form then opens without a preset type.
    if (session.userConfig()) {
        for (const PyTupleIntStr& candidate : session.userConfig()->inventoryTransactionTypes) {
            if (candidate.code == typeCode) {
                type = candidate;
                break;
            }
        }
    }
    QPointer<InventoryHome> self(this);
    // The lambda captures copies, so it does not depend on the session's lists staying unchanged.
    const Completer<QVariant> closed = navigator->push([item, type, toLocation] {
        return new InventoryTransactionForm(item, type, toLocation, std::nullopt);
    });
    co_await closed;
    // The screen may have gone while the form was open.
    if (self) {
        co_await asyncInit();
    }
}

// Chooses one page, and the order of the tests matters: loading hides an earlier result, and an
// error must be tested before the groups, which still hold the rows of the last successful load.
// Only the last case builds cards; the early returns leave the previous ones in place behind the
// other page.
void InventoryHome::render() {
    if (loading_) {
        body_->setCurrentWidget(progress_);
        return;
    }
    if (!errorText_.isEmpty()) {
        body_->setCurrentWidget(error_);
        return;
    }
    if (locationGroups_.isEmpty()) {
        body_->setCurrentWidget(empty_);
        return;
    }
    // Deleting a widget also removes it from its layout, so cardsPlace_ is empty before the new
    // cards are added. On the first draw there is nothing to delete.
    delete cards_;
    QList<QWidget*> cards;
    if (viewMode_ == UiViewMode::byStockItem) {
        for (const LocationsGroupedStockItemId& group : itemGroups_) {
            cards.append(itemCard(group));
        }
    } else {
        for (const StockItemIdsGroupedByLocation& group : locationGroups_) {
            cards.append(locationCard(group));
        }
    }
    // Beside the side menu and the store's rail a row may have less room than the window's width promises:
    // the rows then take fewer cards, so that no card is narrower than its names and figures.
    cards_ = new CardRows(cards, columnsForWidth(), 16, 16);
    cards_->setObjectName(QStringLiteral("inventory_cards"));
    cardsPlace_->addWidget(cards_);
    // Index 3 is the scroll area, the fourth page added in the constructor.
    body_->setCurrentIndex(3);
}

// Measures the whole window rather than this widget: 1200 and above gives 3 columns, 700 to 1199
// gives 2, and 699 or less gives 1.
int InventoryHome::columnsForWidth() const {
    const int width = window() ? window()->width() : this->width();
    return width >= 1200 ? 3 : width >= 700 ? 2 : 1;
}

void InventoryHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resize events can arrive before the first cards are drawn. Later ones only change the column
    // count and do not rebuild the cards.
    if (cards_) {
        cards_->setColumns(columnsForWidth());
    }
}

// Finds the configured label of a location. Without a configuration or a matching entry, code 7
// appears as "#7", so the stock line is still shown.
QString InventoryHome::locationLabel(qint64 code) const {
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    if (session.userConfig()) {
        for (const PyTupleIntStr& location : session.userConfig()->inventoryLocations) {
            if (location.code == code) {
                return location.label;
            }
        }
    }
    return QStringLiteral("#%1").arg(code);
}

// Looks the name up in the session's stock items and falls back to the id in the same way as
// locationLabel.
QString InventoryHome::itemName(qint64 id) const {
    for (const StockItem& item : UserConfigInheritedWidget::of(this).inventoryStockItems()) {
        if (item.id == id) {
            return item.name;
        }
    }
    return QStringLiteral("#%1").arg(id);
}

// Builds the card of one item with a line per location. The total is summed from those same lines,
// so the two cannot disagree.
QWidget* InventoryHome::itemCard(const LocationsGroupedStockItemId& group) {
    double total = 0;
    QList<QPair<QString, QString>> rows;
    for (const auto& [location, quantity] : group.locations) {
        total += quantity;
        rows.append({locationLabel(location), shortestDecimalText(quantity)});
    }
    auto* title = new QWidget;
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    titleColumn->addWidget(styledLabel(itemName(group.stockItemId), TextRole::titleMedium));
    // Two fixed decimals: quantities 2.5 and 4 give "total 6.50".
    titleColumn->addWidget(styledLabel(QStringLiteral("total ") + QString::number(total, 'f', 2),
                                       TextRole::bodySmall, ColorRole::secondary));
    auto* split = new QToolButton;
    split->setObjectName(QStringLiteral("inventory_split_%1").arg(group.stockItemId));
    split->setIcon(appIcon(AppIcon::swapHoriz, themeColor(ColorRole::onSurface), 22));
    split->setToolTip(AppLocalizations::of(this).inventoryRecordTransaction());
    styleIconButton(split);
    // The handlers below capture this copy of the id and not the group, which refers into a list
    // that the next load replaces.
    const qint64 itemId = group.stockItemId;
    connect(split, &QToolButton::clicked, this,
            [this, itemId] { auto opening = openTransactionForm(itemId, kSplitTypeCode, std::nullopt); });
    QFrame* card = inventoryCard(title, rows, {split});

    // The whole card opens the item's transactions; the split button keeps its own click.
    auto* tap = new TapArea(themeColor(ColorRole::surfaceContainerHighest), 12);
    tap->setObjectName(QStringLiteral("inventory_item_card_%1").arg(itemId));
    tap->setCursor(Qt::PointingHandCursor);
    auto* tapLayout = new QVBoxLayout(tap);
    tapLayout->setContentsMargins(0, 0, 0, 0);
    tapLayout->addWidget(card);
    connect(tap, &TapArea::clicked, this, [itemId] {
        // Without a router the tap does nothing.
        if (AppRouter* router = AppRouter::instance()) {
            auto pushing = router->push(QStringLiteral("/inventory/transactions?stock_item=%1").arg(itemId));
        }
    });
    return tap;
}

// The counterpart of itemCard with a line per item. It has no total, since quantities of different
// items may be in different units, and neither a split button nor a tap action.
QWidget* InventoryHome::locationCard(const StockItemIdsGroupedByLocation& group) {
    QList<QPair<QString, QString>> rows;
    for (const auto& [item, quantity] : group.items) {
        rows.append({itemName(item), shortestDecimalText(quantity)});
    }
    QFrame* card = inventoryCard(styledLabel(locationLabel(group.location), TextRole::titleMedium), rows, {});
    // The location goes into a property because the object name is taken: the card's style selects
    // by it, and renaming the frame would lose the border and background.
    card->setProperty("location", group.location);
    return card;
}
