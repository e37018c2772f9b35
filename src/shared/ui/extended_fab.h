#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The extended floating action button of a page ("Add Stock", "Add Expense"): an add icon and the label.
QPushButton* extendedFab(const QString& label, const QString& objectName);
// The button in a box of its own, as AppScaffold places floating content by its full height.
QWidget* floatingBox(QPushButton* button);
