#pragma once

#include "core/money.h"
#include "core/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>

// An extra (a catalogue product) charged on a room or hall booking.
class AddOn {
public:
    qint64 id = 0;
    qint64 item = 0;  // the Product id
    Money price;      // unit price
    qint64 quantity = 0;
    QDateTime created;

    static AddOn fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;
};
