/*
 * Builds the essentials record from one JSON object, reading each list under its own key and
 * handing every element to the fromJson of its type. The reads do not depend on one another, so
 * their order decides only which bad list is reported first. The record is returned after the last
 * read, so a caller never gets a half-filled one.
 */
#include "session/essentials_model.h"

#include "core/json_read.h"

Essentials Essentials::fromJson(const QJsonObject& json) {
    Essentials essentials;
    essentials.menuCategories =
        json::requireList<MenuCategory>(json, QStringLiteral("menu_categories"), &MenuCategory::fromJson);
    essentials.menuItems =
        json::requireList<MenuItem>(json, QStringLiteral("menu_items"), &MenuItem::fromJson);
    essentials.roomTypes =
        json::requireList<RoomType>(json, QStringLiteral("room_types"), &RoomType::fromJson);
    // Add-ons have no type of their own: they are read as plain products.
    essentials.roomAddons =
        json::requireList<Product>(json, QStringLiteral("room_addons"), &Product::fromJson);
    essentials.rooms = json::requireList<Room>(json, QStringLiteral("rooms"), &Room::fromJson);
    essentials.inventoryStockItems =
        json::requireList<StockItem>(json, QStringLiteral("inventory_stock_items"), &StockItem::fromJson);
    essentials.halls = json::requireList<Hall>(json, QStringLiteral("halls"), &Hall::fromJson);
    essentials.tags = json::requireList<Tag>(json, QStringLiteral("tags"), &Tag::fromJson);
    essentials.ratePlans =
        json::requireList<RatePlan>(json, QStringLiteral("rate_plans"), &RatePlan::fromJson);
    essentials.taxes = json::requireList<BackendTax>(json, QStringLiteral("taxes"), &BackendTax::fromJson);
    return essentials;
}
