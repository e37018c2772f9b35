#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

// A stay rule for a range of dates, on the whole property or one room type, and on all rates, the base rate
// only or one rate plan. Read with room_type/rate_plan, written with room_type_id/rate_plan_id.
class RoomTypeRestriction {
public:
    std::optional<qint64> id;
    std::optional<qint64> roomType;  // none: the whole property
    std::optional<qint64> ratePlan;  // none: all rates, or the base rate when baseRateOnly
    bool baseRateOnly = false;
    QDate dateFrom;
    QDate dateTo;  // included
    qint64 minStayArrival = 0;
    qint64 minStayThrough = 0;
    qint64 maxStay = 0;
    bool closedToArrival = false;
    bool closedToDeparture = false;
    bool stopSell = false;

    static RoomTypeRestriction fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // The covered dates, both ends included, counted on the calendar.
    qint64 nights() const;
    // "MMM d, yyyy - MMM d, yyyy".
    QString toString() const;
};

// "1 night", "3 nights".
QString restrictionNightsText(qint64 nights);
