#pragma once

#include "shared/ui/scaffold_nav_bar.h"

// The frame of the office's pages: "Expenses" and "Vendors".
class ExpenseScaffoldNavBar : public ScaffoldNavBar {
    Q_OBJECT
public:
    explicit ExpenseScaffoldNavBar(QWidget* page, QWidget* parent = nullptr);

    // "Vendors" when the location mentions vendors, otherwise "Expenses".
    static std::optional<int> calculateSelectedIndex(const QString& location);
};
