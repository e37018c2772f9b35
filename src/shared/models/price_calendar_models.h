#pragma once

#include "core/money.h"
#include "core/ordered_json.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One night of a price row.
struct PriceCalendarNight {
    QDate date;
    Money price;      // the override where one is set, otherwise the rule price
    Money rulePrice;  // what the pricing rules give, override or not
    bool overridden = false;

    static PriceCalendarNight fromJson(const QJsonObject& json);
};

// A room type's own price row (no rate plan) or the row of one of its rate plans.
struct PriceCalendarRow {
    std::optional<qint64> ratePlanId;  // none on the room type's own row
    QString name;
    QList<PriceCalendarNight> nights;

    bool isBaseRow() const { return !ratePlanId.has_value(); }

    static PriceCalendarRow fromJson(const QJsonObject& json);
};

struct PriceCalendarRoomType {
    qint64 roomTypeId = 0;
    QString name;
    QList<PriceCalendarRow> rows;

    static PriceCalendarRoomType fromJson(const QJsonObject& json);
};

// The answer of GET /api/price-modifiers/price-calendar/ for a window of nights.
struct PriceCalendar {
    QList<PriceCalendarRoomType> roomTypes;

    static PriceCalendar fromJson(const QJsonObject& json);
};

// One manual price change for PUT /api/price-modifiers/price-overrides/; dateFrom to dateTo is inclusive.
struct PriceOverrideChange {
    qint64 roomTypeId = 0;
    std::optional<qint64> ratePlanId;  // none for the room type's own row
    QDate dateFrom;
    QDate dateTo;
    std::optional<Money> price;  // none returns the nights to the rule price

    // The keys "room_type_id", "rate_plan_id", "date_from", "date_to", "price", in this order.
    OrderedJsonObject toJson() const;
};
