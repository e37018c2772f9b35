#pragma once

#include "features/restaurant/restaurant_reservation.h"
#include "features/restaurant/restaurant_table.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

// The card of a table order on both boards: the table name (struck through when the table was taken out, "—"
// when unknown) with an optional status badge, then the guest, the dish and ticket counts and the age.
std::pair<QWidget*, QWidget*> titleAndBody(const RestaurantReservation& order,
                                           const QList<RestaurantTable>& tables, bool hideStatus);

// Opens the order page with the order as the navigation's extra, so it shows at once.
void openRestaurantOrder(const RestaurantReservation& order, const QString& tab);
