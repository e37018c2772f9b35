#pragma once

#include "shared/models/inventory_models.h"

#include <QList>
#include <QPair>

// The stock items held at one location, each with its summed quantity.
struct StockItemIdsGroupedByLocation {
    qint64 location = 0;
    QList<QPair<qint64, double>> items;  // (stock item id, quantity)
};

// The locations holding one stock item, each with its summed quantity.
struct LocationsGroupedStockItemId {
    qint64 stockItemId = 0;
    QList<QPair<qint64, double>> locations;  // (location code, quantity)
};

// Both groupings keep the order in which groups and lines first appear in the rows and never sort; rows of
// the same item and location become one line with the sum of their quantities.
QList<StockItemIdsGroupedByLocation> groupStockItemsByLocation(const QList<Stock>& rows);
QList<LocationsGroupedStockItemId> groupLocationsByStockItem(const QList<Stock>& rows);
