/*
 * Shows the session's stock items in a grid and opens the form that adds or edits one. The grid is
 * filled from the session when the page is built and again on each changed signal, so the session
 * stays the one source of the rows. A fetch by the grid only asks the session to refetch, and a
 * form opened from the grid hands its closing value back through openForm.
 */
#include "features/inventory/ui/stock_items_list.h"

#include "features/inventory/ui/stock_item_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The second widget is null, as a stock item has nothing to show below its title.
std::pair<QWidget*, QWidget*> tileTitleSubtitle(const StockItem& item) {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* name = plainLabel(item.name);
    name->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(name);
    column->addWidget(plainLabel(item.unit.toLower()));
    row->addLayout(column, 1);
    auto* arrow = new QLabel;
    arrow->setPixmap(appIconPixmap(AppIcon::chevronRight, themeColor(ColorRole::onSurfaceVariant), 20));
    row->addWidget(arrow);
    return {title, nullptr};
}

}  // namespace

StockItemsList::StockItemsList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stock_items_list"));
    UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    GenericCrudGridPagination<StockItem>::Inputs inputs;
    inputs.items = session.inventoryStockItems();
    // The fetch may be called once the page is gone; the guarded pointer then reads null and no
    // session is looked up.
    QPointer<StockItemsList> self(this);
    // The session holds the list: the refresh asks it to refetch and the grid then shows its list.
    inputs.fetch = [self](QVariantMap) -> QCoro::Task<CrudPage<StockItem>> {
        if (self) {
            co_await UserConfigInheritedWidget::of(self).fetchInventoryStockItems();
        }
        // Carries no rows; setItems below supplies them.
        co_return CrudPage<StockItem>{};
    };
    inputs.titleAndBody = &tileTitleSubtitle;
    inputs.itemForm = [this](std::optional<StockItem> item) { return openForm(std::move(item)); };
    CrudGridView::Chrome chrome;
    chrome.title = QStringLiteral("Stock Items");
    chrome.emptyTitle = QStringLiteral("No stock-item found");
    chrome.emptySubtitle = QStringLiteral(
        "Stock items can be linens (towels, bed-sheets) to office supplies (pens, laptops) and even dining "
        "essentials (spoons, utensils)");
    chrome.docsPage = DocsPage::inventory;
    grid_ = new GenericCrudGridPagination<StockItem>(std::move(inputs), std::move(chrome));
    // With this as context the connection ends with the page, so the lambda can't reach a dead
    // grid_.
    connect(&session, &UserConfigInheritedWidget::changed, this,
            [this] { grid_->setItems(UserConfigInheritedWidget::of(this).inventoryStockItems()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

// Suspends until the pushed page closes and returns its closing value; without a navigator it
// returns an invalid QVariant at once.
QCoro::Task<QVariant> StockItemsList::openForm(std::optional<StockItem> item) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([item] { return new StockItemForm(item); });
    co_return co_await closed;
}
