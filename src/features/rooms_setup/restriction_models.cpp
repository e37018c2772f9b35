/*
 * Converts a stay rule between JSON and its typed form, and words its dates and length in English.
 * Reading and writing are not mirror images: the room type and rate plan keys differ, and the id
 * is read but never written. Feeding written JSON back into the reader would therefore lose the
 * rule's scope.
 */
#include "features/rooms_setup/restriction_models.h"

#include "core/json_read.h"
#include "shared/json_record.h"

#include <QLocale>

namespace {

std::optional<qint64> restrictionOptionalInt(const QJsonObject& json, const QString& key) {
    return json::optionalTruncatedInt(json, key);
}

}  // namespace

RoomTypeRestriction RoomTypeRestriction::fromJson(const QJsonObject& json) {
    RoomTypeRestriction rule;
    rule.id = restrictionOptionalInt(json, QStringLiteral("id"));
    rule.roomType = restrictionOptionalInt(json, QStringLiteral("room_type"));
    rule.ratePlan = restrictionOptionalInt(json, QStringLiteral("rate_plan"));
    // A flag without a value counts as off, whereas the two dates below are read with no fallback
    // here.
    rule.baseRateOnly = json::optionalBool(json, QStringLiteral("base_rate_only")).value_or(false);
    rule.dateFrom = json::requireDate(json, QStringLiteral("date_from"));
    rule.dateTo = json::requireDate(json, QStringLiteral("date_to"));
    // No value and an explicit 0 become the same here, and 0 is what gets written back.
    rule.minStayArrival = restrictionOptionalInt(json, QStringLiteral("min_stay_arrival")).value_or(0);
    rule.minStayThrough = restrictionOptionalInt(json, QStringLiteral("min_stay_through")).value_or(0);
    rule.maxStay = restrictionOptionalInt(json, QStringLiteral("max_stay")).value_or(0);
    rule.closedToArrival = json::optionalBool(json, QStringLiteral("closed_to_arrival")).value_or(false);
    rule.closedToDeparture = json::optionalBool(json, QStringLiteral("closed_to_departure")).value_or(false);
    rule.stopSell = json::optionalBool(json, QStringLiteral("stop_sell")).value_or(false);
    return rule;
}

// An unset room type or rate plan is still sent, as null, so the key is present in the object.
QJsonObject RoomTypeRestriction::toJson() const {
    return {
        {QStringLiteral("room_type_id"), json::valueOrNull(roomType)},
        {QStringLiteral("rate_plan_id"), json::valueOrNull(ratePlan)},
        {QStringLiteral("base_rate_only"), baseRateOnly},
        {QStringLiteral("date_from"), dateFrom.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("date_to"), dateTo.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("min_stay_arrival"), minStayArrival},
        {QStringLiteral("min_stay_through"), minStayThrough},
        {QStringLiteral("max_stay"), maxStay},
        {QStringLiteral("closed_to_arrival"), closedToArrival},
        {QStringLiteral("closed_to_departure"), closedToDeparture},
        {QStringLiteral("stop_sell"), stopSell},
    };
}

qint64 RoomTypeRestriction::nights() const {
    // daysTo leaves out the last day, hence the 1: June 1 to June 3 gives 2 + 1 = 3, and equal
    // dates give 1. Reversed dates give 0 or less.
    return dateFrom.daysTo(dateTo) + 1;
}

QString RoomTypeRestriction::toString() const {
    // A fixed locale keeps month names in English whatever the system language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString format = QStringLiteral("MMM d, yyyy");
    return english.toString(dateFrom, format) + QStringLiteral(" - ") + english.toString(dateTo, format);
}

QString restrictionNightsText(qint64 nights) {
    // Just 1 takes the singular, so 0 reads "0 nights".
    return QString::number(nights) + (nights == 1 ? QStringLiteral(" night") : QStringLiteral(" nights"));
}
