/*
 * Sends the store's requests through the shared HttpClient and turns the JSON answers into model
 * objects. Lists are read straight from an array, except transactions, which arrive as an object
 * with a page of items and a count. Created and updated records are returned as the backend
 * answers them, not as they were sent, so callers should go on with the returned value.
 */
#include "shared/services/inventory_service.h"

#include "core/http_client.h"
#include "shared/service_support.h"

QCoro::Task<CrudPage<Stock>> InventoryService::fetchInventoryStock() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/inventory/"));
    // Only the items are filled in; the page's total keeps its default and must not be read as the
    // number of stock entries.
    CrudPage<Stock> page;
    page.items = json::readList<Stock>(response.array(), QStringLiteral("stock"), &Stock::fromJson);
    co_return page;
}

QCoro::Task<StockItem> InventoryService::createStockItem(StockItem item) {
    co_return recordAnswer<StockItem>(
        co_await HttpClient::instance().post(QStringLiteral("/api/inventory/stock-item/"), item.toJson()),
        &StockItem::fromJson);
}

QCoro::Task<StockItem> InventoryService::updateStockItem(StockItem item, qint64 id) {
    // The id argument alone selects the record: 12 gives "/api/inventory/stock-item/12/", whatever
    // id the item itself holds.
    co_return recordAnswer<StockItem>(
        co_await HttpClient::instance().put(pathWithId(QStringLiteral("/api/inventory/stock-item/"), id),
                                            item.toJson()),
        &StockItem::fromJson);
}

QCoro::Task<QList<StockItem>> InventoryService::fetchStockItems() {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/inventory/stock-item/"));
    co_return json::readList<StockItem>(response.array(), QStringLiteral("stock items"),
                                        &StockItem::fromJson);
}

QCoro::Task<CrudPage<InventoryTransaction>> InventoryService::fetchTransactions(QVariantMap args) {
    const HttpResponse response = co_await HttpClient::instance().get(
        QStringLiteral("/api/inventory/transaction/"), crudFetchQuery(args));
    const QJsonObject answer = response.object();
    CrudPage<InventoryTransaction> page;
    page.items = json::requireList<InventoryTransaction>(answer, QStringLiteral("items"),
                                                         &InventoryTransaction::fromJson);
    // The count covers the matches on all pages, so it may exceed the items here: a page of 20 can
    // come with a count of 57.
    page.total = json::requireInteger(answer, QStringLiteral("count"));
    co_return page;
}

QCoro::Task<InventoryTransaction> InventoryService::createTransaction(InventoryTransaction transaction) {
    QJsonObject body = transaction.toJson();
    // Inserting after toJson replaces any value already under this key. A transaction for booking
    // 7 sends 7, and one without a booking sends an explicit null instead of leaving the key out.
    body.insert(QStringLiteral("room_reservation"), transaction.roomReservation
                                                        ? QJsonValue(transaction.roomReservation->id)
                                                        : QJsonValue(QJsonValue::Null));
    co_return recordAnswer<InventoryTransaction>(
        co_await HttpClient::instance().post(QStringLiteral("/api/inventory/transaction/"), body),
        &InventoryTransaction::fromJson);
}
