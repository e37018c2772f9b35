/*
 * Frames the expense pages with two tabs, "Expenses" and "Vendors", and picks the selected one
 * from the current location.
 */
#include "features/expense/ui/expense_scaffold_navbar.h"

ExpenseScaffoldNavBar::ExpenseScaffoldNavBar(QWidget* page, QWidget* parent)
    : ScaffoldNavBar(page,
                     {{AppIcon::receiptLong, QStringLiteral("Expenses"), QStringLiteral("/expenses/home")},
                      {AppIcon::business, QStringLiteral("Vendors"), QStringLiteral("/expenses/vendors")}},
                     &ExpenseScaffoldNavBar::calculateSelectedIndex, parent) {
    setObjectName(QStringLiteral("expense_scaffold_nav_bar"));
}

// The numbers are positions in the constructor's list: "/expenses/vendors" gives 1,
// "/expenses/home" gives 0.
std::optional<int> ExpenseScaffoldNavBar::calculateSelectedIndex(const QString& location) {
    return location.contains(QLatin1String("vendors")) ? 1 : 0;
}
