/*
 * Gives the three inventory pages their shared navigation entries and maps a route to the entry
 * that shows as selected.
 */
#include "features/inventory/ui/inventory_scaffold_nav_bar.h"

InventoryScaffoldNavBar::InventoryScaffoldNavBar(QWidget* page, QWidget* parent)
    : ScaffoldNavBar(page,
                     {{AppIcon::inbox, QStringLiteral("Stock"), QStringLiteral("/inventory/home")},
                      {AppIcon::shelves, QStringLiteral("Items"), QStringLiteral("/inventory/stock-items")},
                      {AppIcon::history, QStringLiteral("Audit"), QStringLiteral("/inventory/transactions")}},
                     &InventoryScaffoldNavBar::calculateSelectedIndex, parent) {
    setObjectName(QStringLiteral("inventory_scaffold_nav_bar"));
}

// The result is a position in the entry list passed by the constructor, so both must keep one
// order: "/inventory/stock-items" lacks "home", matches the second test and gives 1.
std::optional<int> InventoryScaffoldNavBar::calculateSelectedIndex(const QString& location) {
    if (location.contains(QLatin1String("home"))) {
        return 0;
    }
    if (location.contains(QLatin1String("stock-items"))) {
        return 1;
    }
    if (location.contains(QLatin1String("transactions"))) {
        return 2;
    }
    return std::nullopt;
}
