/*
 * Checks how restaurant records are read from JSON and written back, and which HTTP request each
 * service operation sends. The request cases pair a call with the verb, path, query and body it
 * must produce, and script the reply that lets the call finish. The last test covers answers of
 * the wrong shape and an HTTP error, where the call must fail instead of returning a record.
 */
#include "features/restaurant/restaurant_service.h"
#include "core/json_read.h"
#include "record_checks.h"
#include "request_cases.h"
#include "restaurant_fixtures.h"

#include <QJsonArray>

namespace {

using namespace restaurant_fixtures;
using RestaurantServiceTest = RequestCaseTest;

TEST(RestaurantRecords, ReadAndWriteBack) {
    const RestaurantReservation order = RestaurantReservation::fromJson(orderJson());
    EXPECT_FALSE(order.invoiceFood.has_value());
    EXPECT_DOUBLE_EQ(order.discountFood, 12.5);
    EXPECT_EQ(order.toString(), "Order 57");
    const QJsonObject written = order.toJson();
    // The discount arrives as the text "12.50" but leaves as a number, so the written JSON is not
    // a copy of what was read.
    EXPECT_EQ(written.value("discount_food"), QJsonValue(12.5));
    EXPECT_TRUE(written.value("invoice_food").isNull());
    // The fixture has 13 keys as well, so a field dropped or added on writing shows up here.
    EXPECT_EQ(written.keys().size(), 13);

    // An invoice number alone does not make an order invoiced: with status 3 it is neither open
    // nor invoiced, although invoiceFood holds 9.
    const RestaurantReservation invoiced = RestaurantReservation::fromJson(
        withValue(withValue(orderJson(), "invoice_food", 9), "status_food", 3));
    EXPECT_EQ(invoiced.invoiceFood, 9);
    EXPECT_FALSE(invoiced.isOpen());
    EXPECT_FALSE(invoiced.isInvoiced());
    EXPECT_DOUBLE_EQ(
        RestaurantReservation::fromJson(withValue(orderJson(), "discount_food", "0.00")).discountFood, 0);

    const RestaurantTable table =
        RestaurantTable::fromJson(QJsonObject{{"id", 7.0}, {"name", "Terrace 3"}, {"deleted", false}});
    EXPECT_EQ(table.id, 7);
    EXPECT_EQ(table.toString(), "Table 'Terrace 3'");
}

// Unlike invoice_food, where null means no invoice, these keys have no empty state in the record.
// A null must stop the reading and not turn into an empty text, list or time.
TEST(RestaurantRecords, RequiredTextsRefuseNull) {
    for (const char* key :
         {"customer_name", "customer_phone", "kitchen_notes", "kitchen_order_tickets", "created"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(RestaurantReservation::fromJson(withValue(orderJson(), key, QJsonValue::Null)),
                     JsonReadError);
    }
}

TEST_F(RestaurantServiceTest, SendsTheRequestsOfEachOperation) {
    const ScriptedReply order = ScriptedReply::json(200, orderJson());
    const ScriptedReply orders = ScriptedReply::json(200, QJsonArray{orderJson()});
    const ScriptedReply ticket = ScriptedReply::json(200, ticketJson(31, 15, QJsonArray{lineJson(4, 2)}));
    const ScriptedReply table = ScriptedReply::json(200, tableJson(3, "T3"));
    const ScriptedReply ok = ScriptedReply::json(200, QJsonObject{});
    // The line is cancelled before it is copied into freshTicket below, so both ticket bodies
    // carry a cancelled line. The lambdas capture the tickets by value, and the expected bodies
    // come from the same objects through toJson.
    KitchenOrderTicket cancelledLine =
        KitchenOrderTicket::fromJson(ticketJson(31, 5, QJsonArray{lineJson(4, 2)}));
    cancelledLine.items[0].cancelled = true;
    // The id of 0 stays in the body for create and update alike; on update the table is named by
    // the 3 in the path.
    const RestaurantTable newTable{0, "T9", false};
    KitchenOrderTicket freshTicket = KitchenOrderTicket::newTicket();
    freshTicket.items.append(cancelledLine.items.first());
    // The fields of a case are its name, the call, the verb, the path, the query, the body and the
    // scripted reply. An empty QJsonValue stands where the operation has no body to send.
    expectRequests({
        {"update order",
         [] {
             // The arguments after the phone number are price mode, discount and bill split. The
             // order id 57 goes into the path only and is not repeated in the body.
             await(RestaurantService::updateReservation(57, "Maria", "+49 170 1234", 2, 10, 3, "No nuts"));
         },
         "PUT",
         "/api/restaurant/reservations/57/",
         {},
         QJsonObject{{"customer_name", "Maria"},
                     {"customer_phone", "+49 170 1234"},
                     {"price_mode", 2},
                     {"discount_food", 10.0},
                     {"split_bill", 3},
                     {"kitchen_notes", "No nuts"}},
         order},
        {"ticket status",
         [] { await(RestaurantService::updateKitchenOrderTicketStatus(31, 15)); },
         "PUT",
         "/api/kitchen/kot-status/31/",
         {},
         QJsonObject{{"status", 15}},
         ticket},
        {"ticket line cancelled",
         [cancelledLine] { await(RestaurantService::updateKitchenOrderTicket(cancelledLine, 31, "t", 57)); },
         "PUT",
         "/api/kitchen/kot/t/57/31/",
         {},
         cancelledLine.toJson(),
         ticket},
        {"new ticket on a booking",
         [freshTicket] { await(RestaurantService::createKitchenOrderTicket(freshTicket, "r", 8)); },
         "POST",
         "/api/kitchen/kot/r/8/",
         {},
         freshTicket.toJson(),
         ticket},
        {"open orders ignore paging",
         [] {
             // The limit and offset are accepted but must not reach the URL, so the expected query
             // is empty.
             await(RestaurantService::fetchCurrentReservations({{"limit", 1000}, {"offset", 0}}));
         },
         "GET",
         "/api/restaurant/current-reservations/",
         {},
         QJsonValue(),
         orders},
        {"history forwards its arguments",
         [] {
             // Here the arguments do reach the query, with the numbers turned into text: 1000
             // becomes "1000".
             await(RestaurantService::fetchReservations(
                 {{"limit", 1000}, {"offset", 0}, {"start", "2025-03-12"}, {"end", "2025-03-15"}}));
         },
         "GET", "/api/restaurant/reservations/",
         QueryParams{{"end", "2025-03-15"}, {"limit", "1000"}, {"offset", "0"}, {"start", "2025-03-12"}},
         QJsonValue(), orders},
        {"new order",
         [] { await(RestaurantService::createReservation(4)); },
         "POST",
         "/api/restaurant/reservations/",
         {},
         QJsonObject{{"table_id", 4}},
         order},
        {"fetch order",
         [] { await(RestaurantService::fetchReservation(5)); },
         "GET",
         "/api/restaurant/reservations/5/",
         {},
         QJsonValue(),
         order},
        {"cancel order",
         [] { await(RestaurantService::cancelReservation(5)); },
         "DELETE",
         "/api/restaurant/reservations/5/",
         {},
         QJsonValue(),
         ok},
        {"change table",
         [] { await(RestaurantService::changeTable(5, 6)); },
         "POST",
         "/api/restaurant/reservations/5/change-table/6/",
         {},
         QJsonValue(),
         ok},
        {"transfer",
         [] { await(RestaurantService::transferToRoomService(5, 77)); },
         "POST",
         "/api/restaurant/reservations/5/transfer/77/",
         {},
         QJsonValue(),
         ok},
        {"tables",
         [] { await(RestaurantService::fetchTables()); },
         "GET",
         "/api/restaurant/tables/",
         {},
         QJsonValue(),
         ScriptedReply::json(200, QJsonArray{tableJson(1, "T1")})},
        {"create table",
         [newTable] { await(RestaurantService::createRestaurantTable(newTable)); },
         "POST",
         "/api/restaurant/tables/",
         {},
         QJsonObject{{"id", 0}, {"name", "T9"}, {"deleted", false}},
         table},
        {"update table",
         [newTable] { await(RestaurantService::updateRestaurantTable(newTable, 3)); },
         "PUT",
         "/api/restaurant/tables/3/",
         {},
         QJsonObject{{"id", 0}, {"name", "T9"}, {"deleted", false}},
         table},
        {"delete table",
         [] { await(RestaurantService::deleteRestaurantTable(3)); },
         "DELETE",
         "/api/restaurant/tables/3/",
         {},
         QJsonValue(),
         ok},
    });
}

TEST_F(RestaurantServiceTest, ListsHaveNoTotalAndBadAnswersFail) {
    backend.on("GET", "/api/restaurant/current-reservations/", ScriptedReply::json(200, QJsonArray{}));
    // The backend sends a bare array without a count, so the page has to leave its total unset.
    // Reporting 0 would claim a known total.
    const CrudPage<RestaurantReservation> page = await(RestaurantService::fetchCurrentReservations());
    EXPECT_TRUE(page.items.isEmpty());
    EXPECT_FALSE(page.total.has_value());

    // A list operation must refuse an object, and the table change below must refuse an array,
    // although both replies come with status 200.
    backend.on("GET", "/api/restaurant/reservations/", ScriptedReply::json(200, QJsonObject{}));
    EXPECT_THROW(await(RestaurantService::fetchReservations()), JsonReadError);
    backend.on("POST", "/api/restaurant/reservations/5/change-table/6/",
               ScriptedReply::json(200, QJsonArray{}));
    EXPECT_THROW(await(RestaurantService::changeTable(5, 6)), JsonReadError);
    backend.on("GET", "/api/restaurant/reservations/5/",
               ScriptedReply::json(404, QJsonObject{{"detail", "gone"}}));
    // The HTTP status has to survive up to the caller, so that a missing order can be told from
    // other failures.
    EXPECT_EQ(awaitHttpError(RestaurantService::fetchReservation(5)).statusCode(), 404);
}

}  // namespace
