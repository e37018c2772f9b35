/*
 * Turns flat stock rows into two nested views, by location and by item. Both functions work the
 * same way with the roles of item and location swapped: find or append the group of the row, then
 * let addTo merge the quantity into it.
 */
#include "features/inventory/stock_grouping.h"

#include <algorithm>

namespace {

// Adds a quantity to the line of the key, appending the line when the key is new.
void addTo(QList<QPair<qint64, double>>& lines, qint64 key, double quantity) {
    for (QPair<qint64, double>& line : lines) {
        if (line.first == key) {
            line.second += quantity;
            return;
        }
    }
    lines.append({key, quantity});
}

}  // namespace

QList<StockItemIdsGroupedByLocation> groupStockItemsByLocation(const QList<Stock>& rows) {
    QList<StockItemIdsGroupedByLocation> groups;
    for (const Stock& row : rows) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&row](const auto& g) { return g.location == row.location; });
        if (group == groups.end()) {
            groups.append(StockItemIdsGroupedByLocation{row.location, {}});
            // Appending may move the list's storage and invalidate iterators, so the iterator is
            // taken again.
            group = groups.end() - 1;
        }
        // Rows (item 1, location 5, quantity 2) and (item 1, location 5, quantity 4) give location
        // 5 a single line (1, 6).
        addTo(group->items, row.item, row.quantity);
    }
    return groups;
}

QList<LocationsGroupedStockItemId> groupLocationsByStockItem(const QList<Stock>& rows) {
    QList<LocationsGroupedStockItemId> groups;
    for (const Stock& row : rows) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&row](const auto& g) { return g.stockItemId == row.item; });
        if (group == groups.end()) {
            groups.append(LocationsGroupedStockItemId{row.item, {}});
            group = groups.end() - 1;
        }
        addTo(group->locations, row.location, row.quantity);
    }
    return groups;
}
