#pragma once

#include "features/inventory/inventory_models.h"
#include "shared/crud_grid_paging.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

// The REST client of the store under /api/inventory/.
class InventoryService {
public:
    // GET /api/inventory/stock-item/: the property's stock items in answer order.
    static QCoro::Task<QList<StockItem>> fetchStockItems();
    // GET /api/inventory/transaction/ with every argument as a query parameter (paging and a filter such as
    // "room_reservation"); the page's items and the total that match.
    static QCoro::Task<CrudPage<InventoryTransaction>> fetchTransactions(QVariantMap args);
    // POST /api/inventory/transaction/: the booking travels as its id alone.
    static QCoro::Task<InventoryTransaction> createTransaction(InventoryTransaction transaction);
};
