/*
 * These tests run the stock item request against a scripted backend and check both sides of it:
 * what is sent, and how the answer becomes records or an error. HTTP failures and unreadable
 * bodies reach the caller as different exception types.
 */
#include "shared/services/inventory_service.h"
#include "core/json_read.h"
#include "test_helpers.h"

#include <QJsonArray>

namespace {

using InventoryServiceTest = BackendTest;

TEST_F(InventoryServiceTest, FetchStockItemsReadsTheListInOrder) {
    backend.on(
        "GET", "/api/inventory/stock-item/",
        ScriptedReply::json(
            200, QJsonArray{QJsonObject{{"id", 4}, {"name", "Soap"}, {"unit", "PCS"}, {"par_level", 20}},
                            QJsonObject{{"id", 2}, {"name", "Tea"}, {"unit", "KG"}, {"par_level", 1.5}}}));
    // The ids come as 4 and then 2, so a list sorted by id would fail the checks below.
    const QList<StockItem> items = await(InventoryService::fetchStockItems());
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, "Soap");
    EXPECT_DOUBLE_EQ(items[1].parLevel, 1.5);

    ASSERT_EQ(backend.requests().size(), 1);
    const RecordedRequest sent = backend.requests().first();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/api/inventory/stock-item/");
    // The list is asked for in a single request without paging or filter parameters.
    EXPECT_TRUE(sent.query.isEmpty());
}

TEST_F(InventoryServiceTest, FetchStockItemsPassesFailuresOn) {
    backend.on("GET", "/api/inventory/stock-item/",
               ScriptedReply::json(500, QJsonObject{{"detail", "boom"}}));
    EXPECT_EQ(awaitHttpError(InventoryService::fetchStockItems()).statusCode(), 500);
}

// Each answer has status 200, so the error must come from reading the body. A level given as the
// text "20" is refused, although stock quantities are accepted as text.
TEST_F(InventoryServiceTest, UnreadableAnswerIsAReadError) {
    const struct {
        const char* name;
        QJsonValue body;
    } cases[] = {
        {"object instead of list", QJsonObject{{"items", QJsonArray{}}}},
        {"par level as text",
         QJsonArray{QJsonObject{{"id", 4}, {"name", "Soap"}, {"unit", "PCS"}, {"par_level", "20"}}}},
        {"element not an object", QJsonArray{4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("GET", "/api/inventory/stock-item/", ScriptedReply::json(200, c.body));
        EXPECT_THROW(await(InventoryService::fetchStockItems()), JsonReadError);
    }
}

}  // namespace
