#pragma once

#include "core/money.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// One night of an edited price grid.
struct NightlyRateWrite {
    QDate date;
    Money price;
    bool manualOverride = false;

    QJsonObject toJson() const;
};

// The edited price grid of one booking.
struct FolioPriceGridUpdate {
    qint64 reservationId = 0;
    QList<NightlyRateWrite> prices;

    QJsonObject toJson() const;
    // The body of the price-grid save: one object per booking, in the given order.
    static QJsonArray toJsonArray(const QList<FolioPriceGridUpdate>& updates);
};
