#pragma once

#include "shared/models/kot_item.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>

// One batch of dishes sent to the kitchen for a table order or a room booking.
class KitchenOrderTicket {
public:
    static constexpr qint64 createdStatus = 5;
    static constexpr qint64 cookingStatus = 10;
    static constexpr qint64 readyStatus = 15;
    static constexpr qint64 servedStatus = 20;

    QList<KotItem> items;
    qint64 id = 0;
    qint64 displayId = 0;  // the ticket number shown and printed
    QDateTime created;
    qint64 status = 0;

    static KitchenOrderTicket fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // A ticket the editor starts before it is saved: no items, no ids, created now, status 0.
    static KitchenOrderTicket newTicket();
};
