#pragma once

#include "shared/crud_grid_paging.h"
#include "shared/models/inventory_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

// The REST client of the store under /api/inventory/.
class InventoryService {
public:
    // GET /api/inventory/: the stock levels in answer order; the answer carries no count.
    static QCoro::Task<CrudPage<Stock>> fetchInventoryStock();
    // GET /api/inventory/stock-item/: the property's stock items in answer order.
    static QCoro::Task<QList<StockItem>> fetchStockItems();
    // POST /api/inventory/stock-item/ and PUT /api/inventory/stock-item/<id>/: the body carries the item as
    // given (the forms send "id" 0); the update's id travels in the path only.
    static QCoro::Task<StockItem> createStockItem(StockItem item);
    static QCoro::Task<StockItem> updateStockItem(StockItem item, qint64 id);
    // GET /api/inventory/transaction/ with every argument as a query parameter (paging and a filter such as
    // "room_reservation"); the page's items and the total that match.
    static QCoro::Task<CrudPage<InventoryTransaction>> fetchTransactions(QVariantMap args);
    // POST /api/inventory/transaction/: the booking travels as its id alone.
    static QCoro::Task<InventoryTransaction> createTransaction(InventoryTransaction transaction);
};
