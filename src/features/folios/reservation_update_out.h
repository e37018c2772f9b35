#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The body of a booking update; every key is always sent, a missing room as null.
struct ReservationUpdateOut {
    std::optional<qint64> room;
    qint64 roomType = 0;
    qint64 guest = 0;
    QDateTime start;
    QDateTime end;
    qint64 mealPlan = 0;
    qint64 adults = 0;
    qint64 children = 0;
    QString notes;
    QString kitchenNotes;
    bool skipDailyService = false;

    QJsonObject toJson() const;
};
