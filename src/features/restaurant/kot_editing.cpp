/*
 * Edits a ticket's line list in place and filters dishes for picking. Raising and lowering share
 * one lookup, which returns the topmost line of a dish whether cancelled or not; cancelling and
 * the complimentary toggle take a row index instead and ignore one outside the list. The two
 * filters return new lists and leave their input alone.
 */
#include "features/restaurant/kot_editing.h"

namespace kot_editing {

namespace {

qsizetype firstLineOf(const QList<KotItem>& lines, qint64 dishId) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].menuItem == dishId) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void addOrIncrement(QList<KotItem>& lines, qint64 dishId) {
    const qsizetype index = firstLineOf(lines, dishId);
    // Only the topmost line counts: if dish 7 has a cancelled line above a live one, a new line
    // goes on top, and the next call raises that one.
    if (index >= 0 && !lines[index].cancelled) {
        ++lines[index].quantity;
        return;
    }
    KotItem line;
    line.menuItem = dishId;
    lines.prepend(line);
}

void removeOrDecrement(QList<KotItem>& lines, qint64 dishId) {
    const qsizetype index = firstLineOf(lines, dishId);
    if (index >= 0 && lines[index].quantity > 1) {
        --lines[index].quantity;
    }
}

void removeAt(QList<KotItem>& lines, qsizetype index, bool newTicket) {
    if (index < 0 || index >= lines.size()) {
        return;
    }
    if (newTicket) {
        lines.removeAt(index);
    } else {
        // The line stays in place, so the indexes of the others do not shift.
        lines[index].cancelled = true;
    }
}

void toggleComplimentaryAt(QList<KotItem>& lines, qsizetype index) {
    if (index >= 0 && index < lines.size()) {
        lines[index].complimentary = !lines[index].complimentary;
    }
}

QList<MenuItem> searchDishes(const QList<MenuItem>& dishes, const QString& text, qint64 category) {
    const QString query = text.trimmed().toLower();
    QList<MenuItem> matches;
    for (const MenuItem& dish : dishes) {
        // Blank text trims to an empty query, which every name contains, so only the category then
        // narrows the list.
        if (!dish.deleted && dish.name.toLower().contains(query) &&
            (category == 0 || dish.properties.category == category)) {
            matches.append(dish);
        }
    }
    return matches;
}

QList<MenuItem> categoryDishes(const QList<MenuItem>& dishes, qint64 category) {
    QList<MenuItem> matches;
    for (const MenuItem& dish : dishes) {
        if (!dish.deleted && dish.properties.category == category) {
            matches.append(dish);
        }
    }
    return matches;
}

}  // namespace kot_editing
