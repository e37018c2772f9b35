/*
 * These tests check how stock items, stock rows and inventory transactions are read from JSON and
 * written back. A complete object is read and compared with its written form, then single keys are
 * changed or removed to see which are refused. Reading and writing are not mirror images
 * everywhere: quantities arrive as decimal text and leave as numbers, and missing optional keys
 * leave as null.
 */
#include "../folios/folio_fixtures.h"
#include "record_checks.h"
#include "shared/models/inventory_models.h"

namespace {

TEST(StockItemRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject json{{"id", 3}, {"name", "Bath towel"}, {"unit", "PCS"}, {"par_level", 5}};
    const StockItem item = StockItem::fromJson(json);
    // The level is a JSON number and may be whole or fractional: 5 reads as 5.0, and 2.5 keeps its
    // fraction.
    EXPECT_DOUBLE_EQ(item.parLevel, 5.0);
    EXPECT_JSON_EQ(item.toJson(), json);
    EXPECT_DOUBLE_EQ(StockItem::fromJson(withValue(json, "par_level", 2.5)).parLevel, 2.5);
    // The table names the keys that must be present, with the kind of value each one holds. A key
    // added to the record as required belongs here too.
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
    // Equal records must have equal hashes, or lookups in hashed containers would miss them.
    EXPECT_EQ(qHash(item), qHash(other));
    other.parLevel = 5.5;
    EXPECT_NE(item, other);
    // Going back to an equal copy makes the unit the one difference, so the second check does not
    // pass because of the changed level.
    other = item;
    other.unit = "BOX";
    EXPECT_NE(item, other);
}

TEST(StockRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject json{{"id", 9}, {"quantity", "12.50"}, {"item", 3}, {"location", 1}};
    const Stock stock = Stock::fromJson(json);
    EXPECT_DOUBLE_EQ(stock.quantity, 12.5);
    // The text "12.50" is written back as the number 12.5, so a plain round trip would not match
    // and the expected object has its quantity replaced.
    EXPECT_EQ(stock.toJson().value("quantity"), QJsonValue(12.5));
    EXPECT_JSON_EQ(stock.toJson(), withValue(json, "quantity", 12.5));
    expectRequiredKeys(&Stock::fromJson, json,
                       {{"id", JsonKind::integer},
                        {"quantity", JsonKind::decimal},
                        {"item", JsonKind::integer},
                        {"location", JsonKind::integer}});
}

// A transaction with its optional keys filled in. The tests below derive their inputs from it by
// replacing or removing keys, so a changed value here also changes what they expect.
QJsonObject transactionJson() {
    return QJsonObject{{"id", 51},
                       {"actor", "store@example.com"},
                       {"timestamp", "2025-03-02T08:10:00+07:00"},
                       {"transaction_type", 4},
                       {"item", 3},
                       {"quantity", "2.50"},
                       {"from_location", 1},
                       {"to_location", 2},
                       {"room_reservation", fixtures::reservationJson()},
                       {"notes", "Minibar refill"}};
}

TEST(InventoryTransactionRecord, ReadsAndWritesBack) {
    const InventoryTransaction transaction = InventoryTransaction::fromJson(transactionJson());
    EXPECT_DOUBLE_EQ(transaction.quantity, 2.5);
    EXPECT_EQ(transaction.fromLocation, 1);
    ASSERT_TRUE(transaction.roomReservation.has_value());
    EXPECT_EQ(transaction.roomReservation->id, 42);

    QJsonObject expected = withValue(transactionJson(), "quantity", 2.5);
    // The nested reservation is compared with its own written form, because this test is about the
    // transaction around it and not about how a reservation is written.
    expected.insert("room_reservation", transaction.roomReservation->toJson());
    EXPECT_JSON_EQ(transaction.toJson(), expected);
    // The time keeps its +07:00 offset when written and is not turned into UTC or local time.
    EXPECT_EQ(transaction.toJson().value("timestamp").toString(), "2025-03-02T08:10:00+07:00");
}

TEST(InventoryTransactionRecord, RequiredKeysAreChecked) {
    expectRequiredKeys(&InventoryTransaction::fromJson, transactionJson(),
                       {{"id", JsonKind::integer},
                        {"actor", JsonKind::text},
                        {"timestamp", JsonKind::dateTime},
                        {"transaction_type", JsonKind::integer},
                        {"item", JsonKind::integer},
                        {"quantity", JsonKind::decimal}});
    // Optional does not mean unchecked: a key that is present with the wrong kind of value is an
    // error. In the last case the fault lies inside the reservation, where "guest" is missing, yet
    // the message must still start with the outer key so that the reader can find the place.
    const struct {
        const char* key;
        QJsonValue value;
    } cases[] = {{"from_location", "1"},
                 {"to_location", true},
                 {"notes", 5},
                 {"room_reservation", QJsonArray{}},
                 {"room_reservation", without(fixtures::reservationJson(), "guest")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString message =
            readErrorOf(&InventoryTransaction::fromJson, withValue(transactionJson(), c.key, c.value));
        EXPECT_TRUE(message.startsWith(c.key)) << message.toStdString();
    }
}

TEST(InventoryTransactionRecord, OptionalKeysAreAbsentAndWrittenAsNull) {
    QJsonObject input = transactionJson();
    for (const char* key : {"from_location", "to_location", "room_reservation", "notes"}) {
        input.remove(key);
    }
    const InventoryTransaction transaction = InventoryTransaction::fromJson(input);
    EXPECT_FALSE(transaction.fromLocation || transaction.toLocation || transaction.roomReservation ||
                 transaction.notes);
    const QJsonObject written = transaction.toJson();
    for (const char* key : {"from_location", "to_location", "room_reservation", "notes"}) {
        // Absent values are written as explicit nulls, so the keys stay in the object.
        EXPECT_TRUE(written.contains(key) && written.value(key).isNull()) << key;
    }
    // An explicit null reads the same as a missing key, which lets the record read back what it
    // writes.
    EXPECT_FALSE(
        InventoryTransaction::fromJson(withValue(input, "room_reservation", QJsonValue())).roomReservation);
}

}  // namespace
