/*
 * Reads the price calendar from JSON and writes manual price changes back. Reading runs down a
 * tree: the calendar reads its room types, these read their rows, and each row reads its nights,
 * with every level passing the next level's fromJson to the list reader. Changes go the other way
 * as a flat object for one row and a range of dates.
 */
#include "shared/models/price_calendar_models.h"

#include "core/currency.h"
#include "core/json_read.h"
#include "shared/json_record.h"

namespace {

// Amounts of the calendar come as decimal texts or as JSON numbers.
Money money(const QJsonObject& json, const QString& key) {
    return Money::fromJson(json::require(json, key), key);
}

}  // namespace

PriceCalendarNight PriceCalendarNight::fromJson(const QJsonObject& json) {
    PriceCalendarNight night;
    night.date = json::requireDate(json, QStringLiteral("date"));
    night.price = money(json, QStringLiteral("price"));
    night.rulePrice = money(json, QStringLiteral("rule_price"));
    // Taken from its own key and not by comparing the two prices, so an override equal to the rule
    // price still counts as one.
    night.overridden = json::requireBool(json, QStringLiteral("overridden"));
    return night;
}

PriceCalendarRow PriceCalendarRow::fromJson(const QJsonObject& json) {
    PriceCalendarRow row;
    // An empty id is what isBaseRow tests to recognise the room type's own row.
    row.ratePlanId = json::optionalInteger(json, QStringLiteral("rate_plan_id"));
    row.name = json::requireString(json, QStringLiteral("name"));
    // Read for the check alone; the value is not kept in the row.
    json::requireInteger(json, QStringLiteral("meal_plan"));
    row.nights =
        json::requireList<PriceCalendarNight>(json, QStringLiteral("nights"), PriceCalendarNight::fromJson);
    return row;
}

PriceCalendarRoomType PriceCalendarRoomType::fromJson(const QJsonObject& json) {
    PriceCalendarRoomType roomType;
    roomType.roomTypeId = json::requireInteger(json, QStringLiteral("room_type_id"));
    roomType.name = json::requireString(json, QStringLiteral("name"));
    roomType.rows =
        json::requireList<PriceCalendarRow>(json, QStringLiteral("rows"), PriceCalendarRow::fromJson);
    return roomType;
}

PriceCalendar PriceCalendar::fromJson(const QJsonObject& json) {
    // The window's bounds are checked but not kept: every row carries its nights.
    json::requireDate(json, QStringLiteral("date_from"));
    json::requireDate(json, QStringLiteral("date_to"));
    PriceCalendar calendar;
    calendar.roomTypes = json::requireList<PriceCalendarRoomType>(json, QStringLiteral("room_types"),
                                                                  PriceCalendarRoomType::fromJson);
    return calendar;
}

// An empty price has to go out as null, which returns the nights to the rule price; a 0 would be
// sent as a price of its own. Dates are written as year-month-day, such as 2024-05-01.
OrderedJsonObject PriceOverrideChange::toJson() const {
    return {
        {QStringLiteral("room_type_id"), roomTypeId},
        {QStringLiteral("rate_plan_id"), json::valueOrNull(ratePlanId)},
        {QStringLiteral("date_from"), dateFrom.toString(Qt::ISODate)},
        {QStringLiteral("date_to"), dateTo.toString(Qt::ISODate)},
        // A text with exactly the decimals of the property's amounts (two, or a currency's own three).
        {QStringLiteral("price"),
         price ? QJsonValue(propertyAmountText(*price)) : QJsonValue(QJsonValue::Null)},
    };
}
