#pragma once

#include "shared/models/backend_tax.h"
#include "shared/models/hall.h"
#include "shared/models/inventory_models.h"
#include "shared/models/menu_category.h"
#include "shared/models/menu_item.h"
#include "shared/models/product.h"
#include "shared/models/rooms_models.h"
#include "shared/models/tag.h"

#include <QJsonObject>
#include <QList>

// The property's essentials lists from GET /api/user/essentials/. Every list must be present; one unreadable
// element fails the whole record.
struct Essentials {
    QList<MenuCategory> menuCategories;
    QList<MenuItem> menuItems;
    QList<RoomType> roomTypes;
    QList<Product> roomAddons;
    QList<Room> rooms;
    QList<StockItem> inventoryStockItems;
    QList<Hall> halls;
    QList<Tag> tags;
    QList<RatePlan> ratePlans;
    QList<BackendTax> taxes;

    static Essentials fromJson(const QJsonObject& json);
};
