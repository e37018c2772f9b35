#pragma once

#include "core/ordered_json.h"

#include <QJsonObject>
#include <QString>

// A user-defined coloured label. Categories: 10 rooms, 20 bookings, 30 folios, 40 guests.
class Tag {
public:
    static constexpr qint64 roomCategory = 10;
    static constexpr qint64 reservationCategory = 20;
    static constexpr qint64 folioCategory = 30;
    static constexpr qint64 guestCategory = 40;

    qint64 id = 0;
    QString name;
    qint64 category = 0;
    qint64 colorCode = 0;  // 1-based position in the tag colour list

    static Tag fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;
};
