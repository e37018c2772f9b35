/*
 * Checks the restaurant's plain rules without a backend or a window: colours by age and status,
 * splitting and sorting of table names, the navigation index for a location, and the counts and
 * free tables derived from orders. Most tests run a table of inputs and expected results through
 * one function, and name the failing input in the message.
 */
#include "features/restaurant/restaurant_rules.h"
#include "restaurant_fixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

using namespace std::chrono_literals;
using namespace restaurant_fixtures;

TEST(RestaurantRules, OpenDurationColourAtItsBounds) {
    const QColor green = QColor::fromRgba(0xFF2E7D32);
    const QColor orange = QColor::fromRgba(0xFFEF6C00);
    const QColor red = QColor::fromRgba(0xFFDD0303);
    // Each bound belongs to the later colour: one microsecond under an hour is still green,
    // exactly 1h is orange and exactly 3h is red. A negative age, as from a start time in the
    // future, counts as green.
    const struct {
        std::chrono::microseconds age;
        QColor colour;
    } cases[] = {
        {-5min, green}, {0us, green},       {59min, green}, {1h - 1us, green},
        {1h, orange},   {3h - 1us, orange}, {3h, red},      {30h, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age.count());
        EXPECT_EQ(openDurationColor(c.age), c.colour);
    }
}

TEST(RestaurantRules, CardColourByOrderState) {
    RestaurantReservation order;
    // Status 0 shares the colour of status 3.
    const struct {
        qint64 status;
        QRgb colour;
    } cases[] = {{1, 0xFFEAF7EC}, {2, 0xFFF2F2F2}, {3, 0xFFFBEAEA}, {0, 0xFFFBEAEA}};
    for (const auto& c : cases) {
        order.statusFood = c.status;
        EXPECT_EQ(restaurantCardColor(order).rgba(), c.colour) << c.status;
    }
}

// Names are trimmed, empty parts dropped and repeats removed, with the first position kept. A
// space inside a name survives, as in "Window 3", and case matters, so "t1" and "T1" are two
// tables.
TEST(RestaurantRules, SplitTableNames) {
    const struct {
        QString text;
        QStringList names;
    } cases[] = {
        {"", {}},
        {"T1", {"T1"}},
        {" T1 , T2,,T1\nWindow 3\r\n", {"T1", "T2", "Window 3"}},
        {QString::fromUtf8("A，B、C"), {"A", "B", "C"}},
        {"t1, T1", {"t1", "T1"}},
        {" , \n ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitTableNames(c.text), c.names) << c.text.toStdString();
    }
}

// The order is neither numeric nor alphabetical: "10" precedes "2" because '1' is below '2', and
// "Z" precedes "b" because capitals have lower codes.
TEST(RestaurantRules, TablesSortByCodeUnits) {
    QList<RestaurantTable> tables{
        {1, "b", false}, {2, "A", false}, {3, "10", false}, {4, "2", false}, {5, "Z", false}};
    QStringList names;
    for (const RestaurantTable& table : sortTablesByName(tables)) {
        names.append(table.name);
    }
    EXPECT_EQ(names, (QStringList{"10", "2", "A", "Z", "b"}));
}

// An order's own page has no fixed entry: its tab parameter decides, and without one nothing is
// selected.
TEST(RestaurantRules, NavigationSelectionFollowsTheLocation) {
    const struct {
        const char* location;
        std::optional<int> index;
    } cases[] = {
        {"/restaurant/home", 0},
        {"/restaurant/reservation/5?tab=tab-current", 0},
        {"/restaurant/history", 1},
        {"/restaurant/reservation/5?tab=tab-history", 1},
        {"/restaurant/reservation/5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(restaurantSelectedIndex(c.location), c.index) << c.location;
    }
}

TEST(RestaurantRules, CountsAndFreeTables) {
    QJsonObject json = orderJson(57, 2);
    json.insert(
        "kitchen_order_tickets",
        QJsonArray{ticketJson(1, 5, QJsonArray{lineJson(4, 3), lineJson(5, 2, true)}),
                   ticketJson(2, 5, QJsonArray{lineJson(6, 1, true)}), ticketJson(3, 5, QJsonArray{})});
    const RestaurantReservation order = RestaurantReservation::fromJson(json);
    // Only the first ticket's uncancelled line counts, with its quantity of 3. The second ticket
    // has just a cancelled line and the third is empty, so neither counts as a ticket.
    EXPECT_EQ(orderDishCount(order), 3);
    EXPECT_EQ(orderTicketCount(order), 1);

    const QList<RestaurantTable> tables{{1, "1", false}, {2, "2", false}, {3, "3", false}, {4, "4", true}};
    const QList<RestaurantTable> free = freeTables(tables, {order});
    ASSERT_EQ(free.size(), 2);
    EXPECT_EQ(free[0].id, 1);
    EXPECT_EQ(free[1].id, 3);
    EXPECT_EQ(tablesWithoutOrder(tables, {order}).size(), 3);  // the deleted table may still take an order
}

}  // namespace
