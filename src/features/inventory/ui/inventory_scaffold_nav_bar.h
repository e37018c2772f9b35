#pragma once

#include "shared/ui/scaffold_nav_bar.h"

// The frame of the store's pages: "Stock", "Items" and "Audit".
class InventoryScaffoldNavBar : public ScaffoldNavBar {
    Q_OBJECT
public:
    explicit InventoryScaffoldNavBar(QWidget* page, QWidget* parent = nullptr);

    // Tested in this order: "home" is Stock, "stock-items" Items, "transactions" Audit, anything else none.
    static std::optional<int> calculateSelectedIndex(const QString& location);
};
