/*
 * Plain functions over the tables and orders passed in; nothing is fetched and no result is
 * remembered between calls. The counting functions skip cancelled ticket lines, and the colour
 * functions map an age or a status to a fixed colour. Both table filters collect the orders' table
 * ids in a set and look the tables up in it. They take an order as holding its table whatever its
 * status, so the caller must pass only orders that still do.
 */
#include "features/restaurant/restaurant_rules.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

QList<RestaurantTable> sortTablesByName(QList<RestaurantTable> tables) {
    // Tables with the same name keep their incoming order, since the sort is stable. The list is a
    // by-value copy, so the caller's own list stays as it was.
    std::stable_sort(tables.begin(), tables.end(), [](const RestaurantTable& a, const RestaurantTable& b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return tables;
}

std::optional<RestaurantTable> tableById(const QList<RestaurantTable>& tables, qint64 id) {
    for (const RestaurantTable& table : tables) {
        if (table.id == id) {
            return table;
        }
    }
    return std::nullopt;
}

std::optional<int> restaurantSelectedIndex(const QString& location) {
    // Tested before "history", so a location holding both gives 0. The match is on a substring:
    // "/restaurant/reservation/5?tab=tab-current" gives 0 as well.
    if (location.contains(QLatin1String("home")) || location.contains(QLatin1String("tab-current"))) {
        return 0;
    }
    if (location.contains(QLatin1String("history"))) {
        return 1;
    }
    return std::nullopt;
}

QColor openDurationColor(std::chrono::microseconds age) {
    using namespace std::chrono_literals;
    if (age >= 3h) {
        return QColor::fromRgba(0xFFDD0303);
    }
    if (age < 1h) {
        return QColor::fromRgba(0xFF2E7D32);
    }
    return QColor::fromRgba(0xFFEF6C00);
}

QColor restaurantCardColor(const RestaurantReservation& order) {
    switch (order.statusFood) {
        case RestaurantReservation::openStatus:
            return QColor::fromRgba(0xFFEAF7EC);
        case RestaurantReservation::invoicedStatus:
            return QColor::fromRgba(0xFFF2F2F2);
        // A status other than 1 or 2 lands here, for example 0 or 3.
        default:
            return QColor::fromRgba(0xFFFBEAEA);
    }
}

qint64 orderDishCount(const RestaurantReservation& order) {
    qint64 count = 0;
    for (const KitchenOrderTicket& ticket : order.kitchenOrderTickets) {
        for (const KotItem& item : ticket.items) {
            // Quantities are added, not lines: live lines of 2 and 3 and a cancelled line of 4
            // give 5.
            if (!item.cancelled) {
                count += item.quantity;
            }
        }
    }
    return count;
}

qint64 orderTicketCount(const RestaurantReservation& order) {
    return std::count_if(order.kitchenOrderTickets.cbegin(), order.kitchenOrderTickets.cend(),
                         [](const KitchenOrderTicket& ticket) {
                             // any_of is false for an empty range, so a ticket without lines is
                             // not counted either.
                             return std::any_of(ticket.items.cbegin(), ticket.items.cend(),
                                                [](const KotItem& item) { return !item.cancelled; });
                         });
}

QStringList splitTableNames(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,\\x{FF0C}\\x{3001}\\r\\n]"));
    QStringList names;
    QSet<QString> seen;
    // A "\r\n" counts as two separators and leaves an empty part between them, which the check
    // below drops: "A1, A2,,A1" gives A1 and A2.
    for (const QString& part : text.split(separators)) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

namespace {

QSet<qint64> occupiedTables(const QList<RestaurantReservation>& orders) {
    QSet<qint64> occupied;
    for (const RestaurantReservation& order : orders) {
        occupied.insert(order.table);
    }
    return occupied;
}

}  // namespace

QList<RestaurantTable> freeTables(const QList<RestaurantTable>& tables,
                                  const QList<RestaurantReservation>& orders) {
    const QSet<qint64> occupied = occupiedTables(orders);
    QList<RestaurantTable> free;
    for (const RestaurantTable& table : tables) {
        // Unlike tablesWithoutOrder below, this also leaves out tables marked deleted.
        if (!table.deleted && !occupied.contains(table.id)) {
            free.append(table);
        }
    }
    return free;
}

QList<RestaurantTable> tablesWithoutOrder(const QList<RestaurantTable>& tables,
                                          const QList<RestaurantReservation>& orders) {
    const QSet<qint64> occupied = occupiedTables(orders);
    QList<RestaurantTable> result;
    for (const RestaurantTable& table : tables) {
        if (!occupied.contains(table.id)) {
            result.append(table);
        }
    }
    return result;
}
