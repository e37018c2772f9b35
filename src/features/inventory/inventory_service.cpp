/*
 * Awaits one GET for the stock items and converts the answer's array into a list, with
 * StockItem::fromJson reading the elements.
 */
#include "features/inventory/inventory_service.h"

#include "core/http_client.h"
#include "shared/service_support.h"

QCoro::Task<QList<StockItem>> InventoryService::fetchStockItems() {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/inventory/stock-item/"));
    co_return json::readList<StockItem>(response.array(), QStringLiteral("stock items"),
                                        &StockItem::fromJson);
}
