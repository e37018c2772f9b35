#pragma once

#include "features/inventory/inventory_models.h"

#include <QCoro/QCoroTask>
#include <QList>

// The REST client of the store under /api/inventory/.
class InventoryService {
public:
    // GET /api/inventory/stock-item/: the property's stock items in answer order.
    static QCoro::Task<QList<StockItem>> fetchStockItems();
};
