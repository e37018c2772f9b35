#pragma once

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
    QJsonObject toJson() const;
};
