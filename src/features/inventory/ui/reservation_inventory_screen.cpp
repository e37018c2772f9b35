/*
 * Lists the stock transactions of one booking and lets the user add another. The constructor sets
 * up the grid with a fetch filtered by the booking and with openForm() as its add action. That
 * coroutine pushes the transaction form and hands its closing result back to the grid.
 */
#include "features/inventory/ui/reservation_inventory_screen.h"

#include "app_localizations.h"
#include "features/inventory/ui/inventory_transaction_form.h"
#include "features/inventory/ui/transaction_title_and_body.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/services/inventory_service.h"

#include <QVBoxLayout>

ReservationInventoryScreen::ReservationInventoryScreen(RoomReservationRead booking, QWidget* parent)
    : QWidget(parent), booking_(std::move(booking)) {
    setObjectName(QStringLiteral("reservation_inventory"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    GenericCrudGridPagination<InventoryTransaction>::Inputs inputs;
    inputs.fetch = &InventoryService::fetchTransactions;
    // Reads the member, since the constructor's parameter has already been moved from.
    inputs.fetchArgs = {{QStringLiteral("room_reservation"), booking_.id}};
    inputs.titleAndBody = [this](const InventoryTransaction& transaction) {
        return transactionTitleAndBody(transaction, this, false);
    };
    inputs.addForm = [this](QList<InventoryTransaction>) { return openForm(); };
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.folioNoInventoryTitle();
    chrome.emptySubtitle = l10n.folioNoInventoryBody();
    chrome.emptyText = l10n.folioNoInventoryTitle();
    chrome.addLabel = l10n.folioAddTransaction();
    chrome.addKey = QStringLiteral("reservation_inventory_add");
    chrome.docsPage = DocsPage::inventory;
    grid_ = new GenericCrudGridPagination<InventoryTransaction>(std::move(inputs), std::move(chrome));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

// Suspends until the pushed form closes and returns what it closed with; without a navigator it
// returns a null value at once.
QCoro::Task<QVariant> ReservationInventoryScreen::openForm() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    std::optional<PyTupleIntStr> type;
    if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
        for (const PyTupleIntStr& pair : config->inventoryTransactionTypes) {
            // Takes the first entry with code 10. If the config is absent or has no such entry,
            // the form opens with no type preset.
            if (pair.code == 10 && !type) {
                type = pair;
            }
        }
    }
    // The page builder captures copies rather than this screen, so it does not depend on the
    // screen's lifetime.
    const RoomReservationRead booking = booking_;
    const Completer<QVariant> closed = navigator->push(
        [type, booking] { return new InventoryTransactionForm(std::nullopt, type, 15, booking); });
    co_return co_await closed;
}
