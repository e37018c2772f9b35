#include "features/inventory/inventory_models.h"
#include "record_checks.h"

namespace {

TEST(StockItemRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject json{{"id", 3}, {"name", "Bath towel"}, {"unit", "PCS"}, {"par_level", 5}};
    const StockItem item = StockItem::fromJson(json);
    EXPECT_DOUBLE_EQ(item.parLevel, 5.0);
    EXPECT_JSON_EQ(item.toJson(), json);
    EXPECT_DOUBLE_EQ(StockItem::fromJson(withValue(json, "par_level", 2.5)).parLevel, 2.5);
    expectRequiredKeys(&StockItem::fromJson, json,
                       {{"id", JsonKind::integer},
                        {"name", JsonKind::text},
                        {"unit", JsonKind::text},
                        {"par_level", JsonKind::number}});
}

TEST(StockItemRecord, EqualOverAllFields) {
    const StockItem item =
        StockItem::fromJson(QJsonObject{{"id", 3}, {"name", "Towel"}, {"unit", "PCS"}, {"par_level", 5}});
    StockItem other = item;
    EXPECT_EQ(item, other);
    EXPECT_EQ(qHash(item), qHash(other));
    other.parLevel = 5.5;
    EXPECT_NE(item, other);
    other = item;
    other.unit = "BOX";
    EXPECT_NE(item, other);
}

TEST(StockRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject json{{"id", 9}, {"quantity", "12.50"}, {"item", 3}, {"location", 1}};
    const Stock stock = Stock::fromJson(json);
    EXPECT_DOUBLE_EQ(stock.quantity, 12.5);
    EXPECT_EQ(stock.toJson().value("quantity"), QJsonValue(12.5));
    EXPECT_JSON_EQ(stock.toJson(), withValue(json, "quantity", 12.5));
    expectRequiredKeys(&Stock::fromJson, json,
                       {{"id", JsonKind::integer},
                        {"quantity", JsonKind::decimal},
                        {"item", JsonKind::integer},
                        {"location", JsonKind::integer}});
}

}  // namespace
