#pragma once

#include "core/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// A room blocker: rooms taken out of sale for a date range, with the reason. id 0 = not stored yet.
struct BlockedRooms {
    qint64 id = 0;
    QDateTime start;
    QDateTime end;
    QList<qint64> rooms;
    QString reason;

    static BlockedRooms fromJson(const QJsonObject& json);
    // The keys in the order the backend documents them: "id", "start", "end", "rooms", "reason".
    OrderedJsonObject toJson() const;
};
