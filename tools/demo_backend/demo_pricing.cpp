/*
 * Answers the demo backend's requests for prices, rate plans, seasons, restrictions and channel
 * status from one in-memory state that is seeded at first use. A request reaches answer, which
 * computes the calendar night by night, changes the stored overrides or weekday factors, or hands
 * one of the lists to a shared create, update and delete helper. No computed price is kept, so
 * each calendar request applies the current factors, seasons and plans again. The objects at the
 * end register the handler and two patches during static initialization. One of these patches also
 * brings in the room types, so the calendar stays empty until the essentials have been built once.
 */
#include "demo_areas.h"
#include "demo_money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <map>

// Pricing of the demo property, in memory: rate plans, seasonal and weekday multipliers, the price calendar
// computed from them with stored overrides (one on the coming Saturday), stay restrictions and the status of
// the channel-manager link.
namespace {

// Shared by all handlers here through pricing(). Changes last as long as the process, since
// nothing is written out.
struct PricingState {
    QJsonArray ratePlans;
    QJsonArray seasons;
    QJsonArray restrictions;
    // Factor by lower-case day name, as spelled in kWeekdayKeys. rulePrice reads it with
    // operator[], which would add a missing day as 0 and turn that night's base price into 0, so
    // all seven days have to be present.
    std::map<QString, double> weekdays;
    std::map<QString, QString> overrides;  // "<room type>|<rate plan or empty>|yyyy-MM-dd" → price text
    // Copy of the room types in the essentials, replaced each time the essentials patch at the end
    // of the file runs; empty before the first run.
    QJsonArray roomTypes;
    // One counter for new rate plans, seasons and restrictions together. It starts well above the
    // seeded ids 1 to 3, so a new record cannot take the id of a seeded one.
    qint64 nextId = 500;
};

// Monday comes first to match QDate::dayOfWeek(), which counts Monday as 1 and Sunday as 7; the
// index is that number minus 1. The same words are the keys of the week-days request and the
// endings of the config keys, so a changed spelling breaks both.
const char* const kWeekdayKeys[] = {"monday", "tuesday",  "wednesday", "thursday",
                                    "friday", "saturday", "sunday"};

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error.
QJsonObject pricingJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The state is a function-local static, built by the lambda on the first call and returned by
// reference afterwards. Dates in the seed are therefore relative to the day of that first call and
// do not move on if the process runs past midnight.
PricingState& pricing() {
    static PricingState s = [] {
        PricingState seeded;
        // A plan changes the price either by a multiplier or by an absolute amount, with null for
        // the one it does not use. An empty room_types list means that the plan is offered on
        // every room type.
        seeded.ratePlans = QJsonDocument::fromJson(R"([
            {"id": 1, "name": "Bed & Breakfast", "active": true, "price_multiplier": "1.15",
             "absolute_amount": null, "meal_plan": 2, "room_types": [], "sell_online": true},
            {"id": 2, "name": "Corporate", "active": true, "price_multiplier": null, "absolute_amount": "-10.00",
             "meal_plan": 1, "room_types": [1, 2], "sell_online": false},
            {"id": 3, "name": "Summer promo", "active": false, "price_multiplier": "0.90",
             "absolute_amount": null, "meal_plan": 1, "room_types": [], "sell_online": true}])")
                               .array();
        // Seasons hold day and month without a year, so they return every year. The first one runs
        // over New Year, which inSeason handles as a case of its own.
        seeded.seasons = QJsonDocument::fromJson(R"([
            {"id": 1, "description": "Winter peak", "start_day": 15, "start_month": 12, "end_day": 15,
             "end_month": 1, "price_multiplier": "1.50"},
            {"id": 2, "description": "Monsoon low season", "start_day": 1, "start_month": 6, "end_day": 31,
             "end_month": 8, "price_multiplier": "0.80"}])")
                             .array();
        const QDate today = QDate::currentDate();
        QJsonObject rule = pricingJson(R"({"room_type": 2, "rate_plan": null, "base_rate_only": true,
            "min_stay_arrival": 2, "min_stay_through": 0, "max_stay": 0, "closed_to_arrival": false,
            "closed_to_departure": false, "stop_sell": true})");
        // The rule is dated from today, so the demo always starts with a restriction that lies
        // ahead, 10 to 12 days away. Restrictions are stored and listed only; the price
        // calculation does not read them.
        rule.insert(QStringLiteral("id"), 1);
        rule.insert(QStringLiteral("date_from"), today.addDays(10).toString(Qt::ISODate));
        rule.insert(QStringLiteral("date_to"), today.addDays(12).toString(Qt::ISODate));
        seeded.restrictions.append(rule);
        // Same order as kWeekdayKeys, so 1.05 belongs to Thursday and 0.95 to Sunday.
        const double factors[] = {1.0, 1.0, 1.0, 1.05, 1.2, 1.25, 0.95};
        for (int i = 0; i < 7; ++i) {
            seeded.weekdays[QString::fromLatin1(kWeekdayKeys[i])] = factors[i];
        }
        // Today itself counts if it is a Saturday; otherwise the loop moves on by at most six
        // days.
        QDate saturday = today;
        while (saturday.dayOfWeek() != Qt::Saturday) {
            saturday = saturday.addDays(1);
        }
        // Room type 1 with an empty plan part, so the override applies to the base rate row and
        // leaves the rows of the rate plans at their rule price.
        seeded.overrides[QStringLiteral("1||") + saturday.toString(Qt::ISODate)] = QStringLiteral("99.00");
        return seeded;
    }();
    return s;
}

// Prices and factors arrive as decimal text or as JSON numbers, and both are accepted. Null, a
// missing value and text that is not a number all give 0.
double numberOf(const QJsonValue& value) {
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

// Month and day are joined into one number that sorts like the calendar, and both ends belong to
// the season. 1 June to 31 August becomes 601 to 831, so 15 July, 715, is inside. With 15 December
// to 15 January the start 1215 is greater than the end 115, so the season wraps: 20 December
// (1220) passes the first test and 10 January (110) the second.
bool inSeason(const QJsonObject& season, QDate date) {
    const int day = date.month() * 100 + date.day();
    const int start = season.value(QStringLiteral("start_month")).toInt() * 100 +
                      season.value(QStringLiteral("start_day")).toInt();
    const int end = season.value(QStringLiteral("end_month")).toInt() * 100 +
                    season.value(QStringLiteral("end_day")).toInt();
    return start <= end ? (day >= start && day <= end) : (day >= start || day <= end);
}

// Multiplies the base price by the weekday factor and by every season that covers the date, so
// overlapping seasons add up as factors; the plan comes last. A base price of 80 on a Friday in
// July gives 80 * 1.2 * 0.8 = 76.8, and a plan multiplier of 1.15 makes it 88.32 before rounding.
// The date must be valid, because an invalid one has weekday 0 and would index before the array.
double rulePrice(double basePrice, const QJsonObject* plan, QDate date) {
    PricingState& s = pricing();
    double price = basePrice * s.weekdays[QString::fromLatin1(kWeekdayKeys[date.dayOfWeek() - 1])];
    for (const QJsonValue& season : s.seasons) {
        if (inSeason(season.toObject(), date)) {
            price *= numberOf(season.toObject().value(QStringLiteral("price_multiplier")));
        }
    }
    if (plan) {
        const QJsonValue amount = plan->value(QStringLiteral("absolute_amount"));
        const QJsonValue multiplier = plan->value(QStringLiteral("price_multiplier"));
        // An absolute amount wins over a multiplier when a plan has both. It is added after the
        // factors, so they do not scale it: 76.8 with an amount of -10.00 becomes 66.8.
        if (!amount.isNull() && !amount.isUndefined()) {
            price += numberOf(amount);
        } else if (!multiplier.isNull() && !multiplier.isUndefined()) {
            price *= numberOf(multiplier);
        }
    }
    return demoRoundedUnits(price);
}

// Builds one calendar row with a night for each date, both ends included. A null plan means the
// base rate: the row then takes the room type's name, a null rate_plan_id and meal plan 1.
QJsonObject priceRow(const QJsonObject& roomType, const QJsonObject* plan, QDate from, QDate to) {
    PricingState& s = pricing();
    const qint64 typeId = roomType.value(QStringLiteral("id")).toInteger();
    const QString planPart =
        plan ? QString::number(plan->value(QStringLiteral("id")).toInteger()) : QString();
    QJsonArray nights;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        const double rule = rulePrice(numberOf(roomType.value(QStringLiteral("price"))), plan, date);
        // Must be put together exactly as in saveOverrides, or stored prices are not found. Plan 2
        // on room type 1 starts with "1|2|", the base rate of that type with "1||".
        const QString key = QString::number(typeId) + QLatin1Char('|') + planPart + QLatin1Char('|') +
                            date.toString(Qt::ISODate);
        const auto stored = s.overrides.find(key);
        const bool overridden = stored != s.overrides.end();
        // An override replaces the price with its stored text as it is, while rule_price still
        // carries the computed price, so a client can show both.
        nights.append(
            QJsonObject{{QStringLiteral("date"), date.toString(Qt::ISODate)},
                        {QStringLiteral("price"), overridden ? stored->second : demoAmountText(rule)},
                        {QStringLiteral("rule_price"), demoAmountText(rule)},
                        {QStringLiteral("overridden"), overridden}});
    }
    return {
        {QStringLiteral("rate_plan_id"), plan ? QJsonValue(plan->value(QStringLiteral("id"))) : QJsonValue()},
        {QStringLiteral("name"),
         plan ? plan->value(QStringLiteral("name")) : roomType.value(QStringLiteral("name"))},
        {QStringLiteral("meal_plan"), plan ? plan->value(QStringLiteral("meal_plan")).toInt() : 1},
        {QStringLiteral("nights"), nights}};
}

QJsonObject priceCalendar(QDate from, QDate to) {
    PricingState& s = pricing();
    QJsonArray types;
    for (const QJsonValue& value : s.roomTypes) {
        const QJsonObject type = value.toObject();
        if (type.value(QStringLiteral("deleted")).toBool()) {
            continue;
        }
        const qint64 typeId = type.value(QStringLiteral("id")).toInteger();
        // The base rate row comes first, even for a type without any plan.
        QJsonArray rows{priceRow(type, nullptr, from, to)};
        for (const QJsonValue& planValue : s.ratePlans) {
            const QJsonObject plan = planValue.toObject();
            const QJsonArray offeredOn = plan.value(QStringLiteral("room_types")).toArray();
            // Inactive plans get no row. With the seeded plans, room type 1 has three rows (base,
            // plan 1 and plan 2) and room type 3 has two, because plan 2 is limited to types 1 and
            // 2.
            if (plan.value(QStringLiteral("active")).toBool() &&
                (offeredOn.isEmpty() || offeredOn.contains(QJsonValue(typeId)))) {
                rows.append(priceRow(type, &plan, from, to));
            }
        }
        types.append(QJsonObject{{QStringLiteral("room_type_id"), typeId},
                                 {QStringLiteral("name"), type.value(QStringLiteral("name"))},
                                 {QStringLiteral("rows"), rows}});
    }
    return {{QStringLiteral("date_from"), from.toString(Qt::ISODate)},
            {QStringLiteral("date_to"), to.toString(Qt::ISODate)},
            {QStringLiteral("room_types"), types}};
}

// Applies each change to every night from date_from to date_to, both included. Changes are taken
// in the order sent, so a later one wins where two cover the same night. An unreadable date_from,
// or a date_to before it, leaves the overrides as they were.
void saveOverrides(const QJsonArray& changes) {
    PricingState& s = pricing();
    for (const QJsonValue& value : changes) {
        const QJsonObject change = value.toObject();
        const QJsonValue plan = change.value(QStringLiteral("rate_plan_id"));
        const QString prefix =
            QString::number(change.value(QStringLiteral("room_type_id")).toInteger()) + QLatin1Char('|') +
            (plan.isNull() ? QString() : QString::number(plan.toInteger())) + QLatin1Char('|');
        const QDate from =
            QDate::fromString(change.value(QStringLiteral("date_from")).toString(), Qt::ISODate);
        const QDate to = QDate::fromString(change.value(QStringLiteral("date_to")).toString(), Qt::ISODate);
        for (QDate date = from; date.isValid() && date <= to; date = date.addDays(1)) {
            const QString key = prefix + date.toString(Qt::ISODate);
            // A null price removes the override, and the night falls back to the rule price;
            // erasing a key that is not there does nothing.
            if (change.value(QStringLiteral("price")).isNull()) {
                s.overrides.erase(key);
            } else {
                // The variant takes text as well as numbers: "99.00" is kept as sent, the number
                // 120.5 becomes "120.5".
                s.overrides[key] = change.value(QStringLiteral("price")).toVariant().toString();
            }
        }
    }
}

// Create, update and delete of a list of records with ids; the stored record is what was sent with its id.
std::optional<ScriptedReply> listCrud(const RecordedRequest& request, const QString& collection,
                                      QJsonArray& list,
                                      const std::function<QJsonObject(QJsonObject)>& stored) {
    if (request.path == collection) {
        if (request.method == QLatin1String("GET")) {
            return ScriptedReply::json(200, list);
        }
        if (request.method == QLatin1String("POST")) {
            QJsonObject record = stored(request.json().toObject());
            // Set after the body was taken over, so an id sent by the client is replaced. The
            // counter only grows, so a new rate plan never inherits overrides left under the id of
            // a deleted one.
            record.insert(QStringLiteral("id"), pricing().nextId++);
            list.append(record);
            return ScriptedReply::json(201, record);
        }
        // No value means that this handler does not answer, and the caller may ask the next one.
        return std::nullopt;
    }
    // Takes the digits between the last two slashes, such as 1 in "/api/restriction/1/"; a path
    // without the closing slash does not match.
    static const QRegularExpression oneRecord(QStringLiteral("/(\\d+)/$"));
    const QRegularExpressionMatch match = oneRecord.match(request.path);
    if (!request.path.startsWith(collection) || !match.hasMatch()) {
        return std::nullopt;
    }
    const qint64 id = match.captured(1).toLongLong();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QStringLiteral("id")).toInteger() != id) {
            continue;
        }
        if (request.method == QLatin1String("PUT")) {
            // The new body replaces the whole record, so fields left out of a PUT are gone
            // afterwards. The id comes from the path, whatever the body says.
            QJsonObject record = stored(request.json().toObject());
            record.insert(QStringLiteral("id"), id);
            list[i] = record;
            return ScriptedReply::json(200, record);
        }
        if (request.method == QLatin1String("DELETE")) {
            // Returning at once matters here, because the entries behind the removed one have
            // moved up and the index no longer fits.
            list.removeAt(i);
            return ScriptedReply::json(200, QJsonObject{});
        }
    }
    return ScriptedReply::json(404, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
}

// Requests name the fields with _id, stored records without it. take() removes the old key as it
// reads it; for a field that was not sent it gives an undefined value, and inserting that leaves
// the key out of the record.
QJsonObject storedRestriction(QJsonObject body) {
    body.insert(QStringLiteral("room_type"), body.take(QStringLiteral("room_type_id")));
    body.insert(QStringLiteral("rate_plan"), body.take(QStringLiteral("rate_plan_id")));
    return body;
}

// Built anew for each request from fixed text, with times counted back from now, so the link looks
// recently used however long the demo runs. It reads nothing from the pricing state, and price
// changes do not alter it.
QJsonObject channelStatus() {
    const QDateTime now = QDateTime::currentDateTime();
    QJsonObject status = pricingJson(R"({"enabled": true, "connected": true, "property_id": "cx-7f31",
        "webhook_registered": true, "last_error": "", "pending_pushes": 2, "failed_pushes": 1,
        "unmapped_room_types": ["Penthouse"],
        "room_types": [
            {"room_type_name": "Twin", "channex_room_type_id": "rt-1001", "channex_rate_plan_id": "rp-2001", "syncing": true},
            {"room_type_name": "Sea View Suite", "channex_room_type_id": "rt-1002", "channex_rate_plan_id": "rp-2002", "syncing": false},
            {"room_type_name": "Family", "channex_room_type_id": "rt-1003", "channex_rate_plan_id": "", "syncing": false}]})");
    status.insert(QStringLiteral("last_ari_push"), now.addSecs(-18 * 60).toString(Qt::ISODate));
    const QDate today = now.date();
    QJsonArray pushes;
    // The first push has the same age as last_ari_push, 18 minutes, and covers 30 days counting
    // today.
    pushes.append(QJsonObject{{QStringLiteral("date_from"), today.toString(Qt::ISODate)},
                              {QStringLiteral("date_to"), today.addDays(29).toString(Qt::ISODate)},
                              {QStringLiteral("status"), QStringLiteral("success")},
                              {QStringLiteral("attempts"), 1},
                              {QStringLiteral("response_status"), 200},
                              {QStringLiteral("created"), now.addSecs(-18 * 60).toString(Qt::ISODate)}});
    pushes.append(QJsonObject{{QStringLiteral("status"), QStringLiteral("failed")},
                              {QStringLiteral("reason"), QStringLiteral("Rate plan rp-2003 is not mapped")},
                              {QStringLiteral("attempts"), 3},
                              {QStringLiteral("response_status"), 422},
                              {QStringLiteral("created"), now.addSecs(-5 * 3600).toString(Qt::ISODate)}});
    status.insert(QStringLiteral("recent_pushes"), pushes);
    status.insert(
        QStringLiteral("recent_bookings"),
        QJsonArray{QJsonObject{{QStringLiteral("ota_name"), QStringLiteral("Booking.com")},
                               {QStringLiteral("ota_reservation_code"), QStringLiteral("4219930571")},
                               {QStringLiteral("status"), QStringLiteral("new")},
                               {QStringLiteral("has_folio"), true},
                               {QStringLiteral("created"), now.addSecs(-2 * 3600).toString(Qt::ISODate)}},
                   QJsonObject{{QStringLiteral("ota_name"), QStringLiteral("Airbnb")},
                               {QStringLiteral("ota_reservation_code"), QStringLiteral("HMX42K")},
                               {QStringLiteral("status"), QStringLiteral("modified")},
                               {QStringLiteral("has_folio"), false},
                               {QStringLiteral("created"), now.addDays(-2).toString(Qt::ISODate)}},
                   QJsonObject{{QStringLiteral("ota_name"), QStringLiteral("Expedia")},
                               {QStringLiteral("status"), QStringLiteral("new")},
                               {QStringLiteral("has_folio"), false},
                               {QStringLiteral("error"), QStringLiteral("Room type not mapped")},
                               {QStringLiteral("created"), now.addDays(-3).toString(Qt::ISODate)}}});
    return status;
}

// Matches full routes first and then the three collections by path prefix. Anything else gives no
// value, which lets the registered areas after this one try.
std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    PricingState& s = pricing();
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("GET /api/price-modifiers/price-calendar/")) {
        const QDate from = QDate::fromString(request.queryValue(QStringLiteral("date_from")), Qt::ISODate);
        const QDate to = QDate::fromString(request.queryValue(QStringLiteral("date_to")), Qt::ISODate);
        // Keeps invalid dates away from rulePrice. Equal dates are allowed and give a single
        // night.
        if (!from.isValid() || !to.isValid() || from > to) {
            return ScriptedReply::json(400,
                                       QJsonObject{{QStringLiteral("detail"), QStringLiteral("Bad dates.")}});
        }
        return ScriptedReply::json(200, priceCalendar(from, to));
    }
    if (route == QLatin1String("PUT /api/price-modifiers/price-overrides/")) {
        saveOverrides(request.json().toObject().value(QStringLiteral("changes")).toArray());
        return ScriptedReply::json(200, QJsonObject{{QStringLiteral("saved"), true}});
    }
    if (route == QLatin1String("PUT /api/price-modifiers/week-days/")) {
        const QJsonObject body = request.json().toObject();
        // All seven days are overwritten, and a day missing from the body becomes 0, so the
        // request has to carry the complete week.
        for (const char* key : kWeekdayKeys) {
            s.weekdays[QString::fromLatin1(key)] = numberOf(body.value(QLatin1String(key)));
        }
        return ScriptedReply::json(200, body);
    }
    if (route == QLatin1String("GET /api/channex/status/")) {
        return ScriptedReply::json(200, channelStatus());
    }
    // The backend answers multipliers and amounts as decimal texts, amounts with the currency's decimals.
    const auto same = [](QJsonObject body) {
        const QJsonValue multiplier = body.value(QStringLiteral("price_multiplier"));
        // Only numbers are turned into text, so 0.9 is stored as "0.90"; text and null pass
        // unchanged, and null keeps its meaning of not used.
        if (multiplier.isDouble()) {
            body.insert(QStringLiteral("price_multiplier"), QString::number(multiplier.toDouble(), 'f', 2));
        }
        const QJsonValue amount = body.value(QStringLiteral("absolute_amount"));
        if (amount.isDouble()) {
            body.insert(QStringLiteral("absolute_amount"), demoAmountText(amount));
        }
        return body;
    };
    if (request.path.startsWith(QLatin1String("/api/price-modifiers/rate-plans/"))) {
        return listCrud(request, QStringLiteral("/api/price-modifiers/rate-plans/"), s.ratePlans, same);
    }
    if (request.path.startsWith(QLatin1String("/api/price-modifiers/seasonal-override/"))) {
        return listCrud(request, QStringLiteral("/api/price-modifiers/seasonal-override/"), s.seasons, same);
    }
    if (request.path.startsWith(QLatin1String("/api/restriction/"))) {
        return listCrud(request, QStringLiteral("/api/restriction/"), s.restrictions, &storedRestriction);
    }
    return std::nullopt;
}

// The constructors of these objects do the registering; the objects are not used again.
const DemoArea area(&answer);
// Writes the current factors over those in the config text, so a change made through the week-days
// request shows in the next user config.
const DemoConfigArea weekdays([](QJsonObject& config) {
    for (const auto& [day, factor] : pricing().weekdays) {
        config.insert(QStringLiteral("room_price_multiplier_") + day, QString::number(factor, 'f', 2));
    }
});
// Works in both directions: it publishes the rate plans and takes over the room types as they
// stand at this point of the patch run. Without the second step the price calendar would have no
// types to list.
const DemoEssentialsArea ratePlans([](QJsonObject& essentials) {
    essentials.insert(QStringLiteral("rate_plans"), pricing().ratePlans);
    pricing().roomTypes = essentials.value(QStringLiteral("room_types")).toArray();
});

}  // namespace
