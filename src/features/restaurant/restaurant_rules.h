#pragma once

#include "features/restaurant/restaurant_reservation.h"
#include "features/restaurant/restaurant_table.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Tables by name in plain code-unit order ("10" before "2", "Z" before "a"), never by the locale's collation,
// so every computer lists them alike.
QList<RestaurantTable> sortTablesByName(QList<RestaurantTable> tables);

// The first table with the id, if the list has it.
std::optional<RestaurantTable> tableById(const QList<RestaurantTable>& tables, qint64 id);

// The restaurant frame's destination for a location text: 0 Open, 1 History, none otherwise.
std::optional<int> restaurantSelectedIndex(const QString& location);

// Colour of the time an open order has been open: green below 1 hour (negative ages too), orange up to 3
// hours, red from 3 hours.
QColor openDurationColor(std::chrono::microseconds age);

// Background of a history card by the order's state.
QColor restaurantCardColor(const RestaurantReservation& order);

// Dishes on live lines, and tickets that still hold a live line.
qint64 orderDishCount(const RestaurantReservation& order);
qint64 orderTicketCount(const RestaurantReservation& order);

// The table names typed in one field: split at commas (also the full-width and ideographic ones) and line
// breaks, trimmed, empty parts and exact repeats dropped, first occurrence kept.
QStringList splitTableNames(const QString& text);

// Tables that can take a new order: in use and not under one of the open orders.
QList<RestaurantTable> freeTables(const QList<RestaurantTable>& tables,
                                  const QList<RestaurantReservation>& orders);
// Tables an order can move to: every listed table, deleted ones too, that no open order holds.
QList<RestaurantTable> tablesWithoutOrder(const QList<RestaurantTable>& tables,
                                          const QList<RestaurantReservation>& orders);
