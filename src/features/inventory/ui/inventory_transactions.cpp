/*
 * Shows the stock transactions as a paged grid, with the service's fetch function as the source
 * and one card text built per transaction. The constructor does all the work: it fills the inputs
 * and the look, then hands both to the grid.
 */
#include "features/inventory/ui/inventory_transactions.h"

#include "features/inventory/ui/transaction_title_and_body.h"
#include "shared/services/inventory_service.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QVBoxLayout>

InventoryTransactions::InventoryTransactions(std::optional<QString> stockItem, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("inventory_transactions"));
    GenericCrudGridPagination<InventoryTransaction>::Inputs inputs;
    inputs.fetch = &InventoryService::fetchTransactions;
    // A missing and an empty id both mean no filter, so the request then covers every item's
    // transactions.
    if (stockItem && !stockItem->isEmpty()) {
        inputs.fetchArgs = {{QStringLiteral("stock_item"), *stockItem}};
    }
    inputs.limit = 10;
    inputs.titleAndBody = [this](const InventoryTransaction& transaction) {
        return transactionTitleAndBody(transaction, this, true);
    };
    CrudGridView::Chrome chrome;
    chrome.title = QStringLiteral("Audit");
    chrome.emptyText = QStringLiteral("No inventory transactions found!");
    chrome.docsPage = DocsPage::inventory;
    chrome.grid = GridConfiguration{1, 1, 2};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the grid a child of this page, so the callback's captured pointer stays
    // valid as long as the grid lives.
    layout->addWidget(
        new GenericCrudGridPagination<InventoryTransaction>(std::move(inputs), std::move(chrome)));
}
