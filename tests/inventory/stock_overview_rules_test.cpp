/*
 * These tests cover the rules behind a stock overview and the requests that feed it. Raw stock
 * rows are summed per item and location and can be grouped from either side, and quantities are
 * turned into text. The service tests then pin the method, path and body of the stock requests,
 * and the reading of rows into a page.
 */
#include "features/inventory/stock_grouping.h"
#include "request_cases.h"
#include "shared/number_text.h"
#include "shared/services/inventory_service.h"

#include <QJsonArray>

namespace {

// The id is left at its default, since the grouping results below are made of item, location and
// quantity.
Stock row(qint64 item, qint64 location, double quantity) {
    Stock stock;
    stock.item = item;
    stock.location = location;
    stock.quantity = quantity;
    return stock;
}

TEST(StockGroupingTest, SumsRowsOfOneItemAndLocationInFirstAppearanceOrder) {
    // Item 7 at location 15 appears twice, 2 + 3 = 5.0, and so does item 3 at location 5, 1.5 + 1
    // = 2.5. The duplicates are not next to each other, so summing neighbouring rows would not be
    // enough.
    const QList<Stock> rows{row(7, 15, 2), row(3, 5, 1.5), row(7, 5, 4), row(7, 15, 3), row(3, 5, 1)};

    const QList<LocationsGroupedStockItemId> byItem = groupLocationsByStockItem(rows);
    ASSERT_EQ(byItem.size(), 2);
    EXPECT_EQ(byItem[0].stockItemId, 7);
    // Order follows the first row in which a pair appears, not the number: location 15 comes
    // before 5. The sums are halves and whole numbers, which doubles hold exactly, so comparing
    // them directly is sound.
    EXPECT_EQ(byItem[0].locations, (QList<QPair<qint64, double>>{{15, 5.0}, {5, 4.0}}));
    EXPECT_EQ(byItem[1].stockItemId, 3);
    EXPECT_EQ(byItem[1].locations, (QList<QPair<qint64, double>>{{5, 2.5}}));

    const QList<StockItemIdsGroupedByLocation> byLocation = groupStockItemsByLocation(rows);
    ASSERT_EQ(byLocation.size(), 2);
    EXPECT_EQ(byLocation[0].location, 15);
    EXPECT_EQ(byLocation[0].items, (QList<QPair<qint64, double>>{{7, 5.0}}));
    EXPECT_EQ(byLocation[1].location, 5);
    // Item 3 comes first here although item 7 leads the input, because the first row for location
    // 5 belongs to item 3.
    EXPECT_EQ(byLocation[1].items, (QList<QPair<qint64, double>>{{3, 2.5}, {7, 4.0}}));

    EXPECT_TRUE(groupLocationsByStockItem({}).isEmpty());
    EXPECT_TRUE(groupStockItemsByLocation({}).isEmpty());
}

// The text is the shortest one that reads back as the same double, and whole numbers keep a ".0".
// The sum 0.1 + 0.2 is not the double nearest to 0.3, so its digits are written out instead of
// being rounded away.
TEST(StockGroupingTest, QuantityTexts) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{5, "5.0"}, {2.5, "2.5"}, {0.1 + 0.2, "0.30000000000000004"}, {12, "12.0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(shortestDecimalText(c.value), c.text);
    }
}

using InventoryStockServiceTest = BackendTest;

TEST_F(InventoryStockServiceTest, StockAndStockItemRequests) {
    const QJsonObject soap{{"id", 4}, {"name", "Soap"}, {"unit", "PCS"}, {"par_level", 20}};
    StockItem item;
    item.name = "Soap";
    item.unit = "PCS";
    item.parLevel = 2.5;
    // The item's id is never set, so it is sent as 0. For the update, the id 4 travels in the path
    // while the body still carries 0.
    const QJsonObject body{{"id", 0}, {"name", "Soap"}, {"unit", "PCS"}, {"par_level", 2.5}};
    expectRequests(backend, {
                                {"stock",
                                 [] { await(InventoryService::fetchInventoryStock()); },
                                 "GET",
                                 "/api/inventory/",
                                 {},
                                 QJsonValue(QJsonValue::Undefined),
                                 ScriptedReply::json(200, QJsonArray{})},
                                {"create item",
                                 [item] { await(InventoryService::createStockItem(item)); },
                                 "POST",
                                 "/api/inventory/stock-item/",
                                 {},
                                 body,
                                 ScriptedReply::json(201, soap)},
                                {"update item",
                                 [item] { await(InventoryService::updateStockItem(item, 4)); },
                                 "PUT",
                                 "/api/inventory/stock-item/4/",
                                 {},
                                 body,
                                 ScriptedReply::json(200, soap)},
                            });
}

TEST_F(InventoryStockServiceTest, StockRowsReadInOrderWithoutCount) {
    backend.on(
        "GET", "/api/inventory/",
        ScriptedReply::json(
            200, QJsonArray{QJsonObject{{"id", 1}, {"quantity", "2.50"}, {"item", 4}, {"location", 5}},
                            QJsonObject{{"id", 2}, {"quantity", "1"}, {"item", 3}, {"location", 15}}}));
    const CrudPage<Stock> page = await(InventoryService::fetchInventoryStock());
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_DOUBLE_EQ(page.items[0].quantity, 2.5);
    EXPECT_EQ(page.items[1].location, 15);
    // The answer is a bare list with no count beside it, so the total stays unset rather than
    // being filled with the number of rows.
    EXPECT_FALSE(page.total.has_value());
}

}  // namespace
