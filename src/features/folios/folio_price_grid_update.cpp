/*
 * Turns edited nightly prices into the JSON body of a price-grid save: the list of bookings calls
 * on each booking and each booking on its nights, and an empty list at either level becomes an
 * empty array.
 */
#include "features/folios/folio_price_grid_update.h"

#include "core/utilities.h"

QJsonObject NightlyRateWrite::toJson() const {
    return QJsonObject{{"date", pythonDateFmt.format(date)},
                       {"price", price.toJsonNumber()},
                       {"manual_override", manualOverride}};
}

QJsonObject FolioPriceGridUpdate::toJson() const {
    QJsonArray nights;
    for (const NightlyRateWrite& night : prices) {
        nights.append(night.toJson());
    }
    return QJsonObject{{"reservation_id", reservationId}, {"prices", nights}};
}

QJsonArray FolioPriceGridUpdate::toJsonArray(const QList<FolioPriceGridUpdate>& updates) {
    QJsonArray array;
    for (const FolioPriceGridUpdate& update : updates) {
        array.append(update.toJson());
    }
    return array;
}
