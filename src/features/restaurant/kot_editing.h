#pragma once

#include "shared/models/kot_item.h"
#include "shared/models/menu_item.h"

#include <QList>
#include <QString>

// The line rules of the ticket editor, on the ticket's line list (index 0 is the top).
namespace kot_editing {

// Raises the first line of the dish; when there is none, or that first line is cancelled, a new line of
// quantity 1 goes on top.
void addOrIncrement(QList<KotItem>& lines, qint64 dishId);
// Lowers the first line of the dish, never below 1.
void removeOrDecrement(QList<KotItem>& lines, qint64 dishId);
// A new ticket drops the line; a saved ticket keeps it, cancelled, so the kitchen is told.
void removeAt(QList<KotItem>& lines, qsizetype index, bool newTicket);
void toggleComplimentaryAt(QList<KotItem>& lines, qsizetype index);

// Dishes not deleted whose name holds the trimmed query in any letter case, within the category unless it
// is 0, in the list's order.
QList<MenuItem> searchDishes(const QList<MenuItem>& dishes, const QString& text, qint64 category);
// The live dishes of a category, in the list's order.
QList<MenuItem> categoryDishes(const QList<MenuItem>& dishes, qint64 category);

}  // namespace kot_editing
