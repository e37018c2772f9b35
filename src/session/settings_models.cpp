/*
 * Moves the property's settings and its user accounts between C++ records and the JSON the backend
 * exchanges. Settings go one way: fromUserConfig copies the configuration into a flat record with
 * the given staff changes laid over it, and toJson turns that record into the complete update
 * body. User accounts go both ways and are read from the outside in, an account reading its
 * settings and those reading their sign-in list. A new setting therefore has to be added to the
 * record, to the copy and to the JSON together.
 */
#include "session/settings_models.h"

#include "core/json_read.h"
#include "session/user_config.h"
#include "shared/json_record.h"

#include <QJsonArray>

// Starts from a default-constructed record and overwrites it field by field. A field left out here
// still compiles and goes out with its default (false, 0 or an empty string) in place of the
// configured value, because toJson writes every key whether or not it was filled. Neither argument
// is changed: the result is an independent copy that a screen can edit before sending it.
OrgConfigurableSettings OrgConfigurableSettings::fromUserConfig(const UserConfig& config,
                                                                const StaffChanges& changes) {
    OrgConfigurableSettings settings;
    settings.nameRestaurant = config.orgNameRestaurant;
    settings.roomCheckin = config.roomCheckinTime;
    settings.roomCheckout = config.roomCheckoutTime;
    settings.invoiceNumPrefix = config.orgInvoiceNumPrefix;
    settings.invoiceHeadRoom = config.invoiceHeadRoom;
    settings.invoiceHeadRoomPrint = config.invoiceHeadRoomPrint;
    settings.invoiceBottomRoom = config.invoiceBottomRoom;
    settings.invoiceHeadRestaurant = config.invoiceHeadRestaurant;
    settings.invoiceBottomRestaurant = config.invoiceBottomRestaurant;
    settings.invoiceAmountRoundOff = config.invoiceAmountRoundOff;
    settings.roomRateRoundOff = config.roomRateRoundOff;
    settings.paypal = config.paypal;
    settings.beUserControlled = config.bookingEngineUserControlled;
    settings.beCollectDeposit = config.bookingEngineCollectDeposit;
    settings.beAdvance = config.bookingEngineAdvance;
    settings.beMaxLengthOfStay = config.bookingEngineMaxLengthOfStay;
    settings.beMinLengthOfStay = config.bookingEngineMinLengthOfStay;
    settings.beMaxBookingWindow = config.bookingEngineMaxBookingWindow;
    settings.defaultMealPlan = config.defaultMealPlan;
    settings.beMessageSuffix = config.bookingEngineMessageSuffix;
    settings.propertyDescription = config.propertyDescription;
    settings.hotelPolicy = config.hotelPolicy;
    settings.cancellationPolicy = config.cancellationPolicy;
    // The rating is optional on both sides and is dereferenced only when present. Without one the
    // record's own optional stays empty, which toJson hands to json::valueOrNull, so "no rating"
    // remains distinct from a rating of 0.
    if (config.starRating) {
        settings.starRating = *config.starRating;
    }
    settings.facilities = config.facilities;
    settings.photos = config.photos;
    settings.logo = config.logo;
    settings.invoiceGenerationAutomatic = config.invoiceGenerationAutomatic;
    settings.mergedInvoicesByDefault = config.mergedInvoicesByDefault;
    settings.emailDailyReports = config.emailDailyReports;
    settings.automaticHousekeepingTasks = config.automaticHousekeepingTasks;
    settings.housekeepingArrivalTasks = config.housekeepingArrivalTasks;
    settings.housekeepingStayoverTasks = config.housekeepingStayoverTasks;
    settings.housekeepingStayoverEveryNNights = config.housekeepingStayoverEveryNNights;
    settings.housekeepingDepartureTasks = config.housekeepingDepartureTasks;
    // value_or tells "not given" from "given as false". With true in the configuration, an unset
    // change keeps true, while a change holding false turns the setting off.
    settings.requireStaffSignin = changes.requireStaffSignin.value_or(config.requireStaffSignin);
    // The same holds for numbers: with 15 in the configuration, an unset change sends 15 and a
    // change of 0 sends 0. Zero is a value here, not a sign for "leave as it is".
    settings.staffSessionIdleMinutes =
        changes.staffSessionIdleMinutes.value_or(config.staffSessionIdleMinutes);
    settings.staffPinFreshnessSeconds =
        changes.staffPinFreshnessSeconds.value_or(config.staffPinFreshnessSeconds);
    // The four staff fields are resolved independently of each other. A caller that sets only
    // requireOpenShift leaves the sign-in rule and both time limits as configured.
    settings.requireOpenShift = changes.requireOpenShift.value_or(config.requireOpenShift);
    settings.productPricesIncludesTax = config.productPricesIncludesTax;
    return settings;
}

// The keys are the backend's names and do not always follow the members: the be prefix, for
// example, becomes booking_engine, so beAdvance is written as booking_engine_advance. Empty
// strings, false and 0 are written like other values, not skipped. QJsonObject orders its entries
// by key, so the order of this list has no effect on the result.
QJsonObject OrgConfigurableSettings::toJson() const {
    return {
        {QStringLiteral("name_restaurant"), nameRestaurant},
        {QStringLiteral("room_checkin"), roomCheckin},
        {QStringLiteral("room_checkout"), roomCheckout},
        {QStringLiteral("invoice_num_prefix"), invoiceNumPrefix},
        {QStringLiteral("invoice_head_room"), invoiceHeadRoom},
        {QStringLiteral("invoice_head_room_print"), invoiceHeadRoomPrint},
        {QStringLiteral("invoice_bottom_room"), invoiceBottomRoom},
        {QStringLiteral("invoice_head_restaurant"), invoiceHeadRestaurant},
        {QStringLiteral("invoice_bottom_restaurant"), invoiceBottomRestaurant},
        {QStringLiteral("invoice_amount_round_off"), invoiceAmountRoundOff},
        {QStringLiteral("room_rate_round_off"), roomRateRoundOff},
        {QStringLiteral("paypal"), paypal},
        {QStringLiteral("booking_engine_user_controlled"), beUserControlled},
        {QStringLiteral("booking_engine_collect_deposit"), beCollectDeposit},
        {QStringLiteral("booking_engine_advance"), beAdvance},
        {QStringLiteral("booking_engine_max_length_of_stay"), beMaxLengthOfStay},
        {QStringLiteral("booking_engine_min_length_of_stay"), beMinLengthOfStay},
        {QStringLiteral("booking_engine_max_booking_window"), beMaxBookingWindow},
        {QStringLiteral("default_meal_plan"), defaultMealPlan},
        {QStringLiteral("booking_engine_message_suffix"), beMessageSuffix},
        {QStringLiteral("property_description"), propertyDescription},
        {QStringLiteral("hotel_policy"), hotelPolicy},
        {QStringLiteral("cancellation_policy"), cancellationPolicy},
        {QStringLiteral("star_rating"), json::valueOrNull(starRating)},
        {QStringLiteral("facilities"), QJsonArray::fromStringList(facilities)},
        {QStringLiteral("photos"), QJsonArray::fromStringList(photos)},
        {QStringLiteral("logo"), logo},
        {QStringLiteral("invoice_generation_automatic"), invoiceGenerationAutomatic},
        {QStringLiteral("merged_invoices_by_default"), mergedInvoicesByDefault},
        {QStringLiteral("email_daily_reports"), emailDailyReports},
        {QStringLiteral("automatic_housekeeping_tasks"), automaticHousekeepingTasks},
        {QStringLiteral("housekeeping_arrival_tasks"), housekeepingArrivalTasks},
        {QStringLiteral("housekeeping_stayover_tasks"), housekeepingStayoverTasks},
        {QStringLiteral("housekeeping_stayover_every_n_nights"), housekeepingStayoverEveryNNights},
        {QStringLiteral("housekeeping_departure_tasks"), housekeepingDepartureTasks},
        {QStringLiteral("require_staff_signin"), requireStaffSignin},
        {QStringLiteral("staff_session_idle_minutes"), staffSessionIdleMinutes},
        {QStringLiteral("staff_pin_freshness_seconds"), staffPinFreshnessSeconds},
        {QStringLiteral("require_open_shift"), requireOpenShift},
        {QStringLiteral("product_prices_includes_tax"), productPricesIncludesTax},
    };
}

// Fills the struct by position, so the three reads must stay in the order in which the members are
// declared: dt, ip, ag. All of them are strings, so a swapped pair would compile and quietly put
// the address where the time belongs.
LoginHistory LoginHistory::fromJson(const QJsonObject& json) {
    return {json::requireString(json, QStringLiteral("dt")), json::requireString(json, QStringLiteral("ip")),
            json::requireString(json, QStringLiteral("ag"))};
}

// Uses the same three keys as fromJson, so a written entry can be read back.
QJsonObject LoginHistory::toJson() const {
    return {{QStringLiteral("dt"), dt}, {QStringLiteral("ip"), ip}, {QStringLiteral("ag"), ag}};
}

// Reads the two numbers and then the sign-in list, all through the require readers; no key gets a
// substitute value here.
UserSetting UserSetting::fromJson(const QJsonObject& json) {
    UserSetting setting;
    setting.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    setting.role = json::requireTruncatedInt(json, QStringLiteral("role"));
    // LoginHistory::fromJson is passed as the reader for the entries, so the shape of one sign-in
    // is known in a single place.
    setting.loginHistory =
        json::requireList<LoginHistory>(json, QStringLiteral("login_history"), LoginHistory::fromJson);
    return setting;
}

// The counterpart of fromJson: the nested list goes back under the same login_history key.
QJsonObject UserSetting::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("role"), role},
            {QStringLiteral("login_history"), json::recordListJson(loginHistory)}};
}

// Two different ids arrive in one answer. From {"id": 7, "settings": {"id": 12, "role": 100}},
// shortened here, the account gets id 7 and its settings get id 12. The outer one addresses the
// account when its role is changed, so the two must not be mixed up; the role itself is found only
// in the nested settings.
OrgUser OrgUser::fromJson(const QJsonObject& json) {
    OrgUser user;
    user.settings = json::requireRecord(json, QStringLiteral("settings"), UserSetting::fromJson);
    user.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    user.email = json::requireString(json, QStringLiteral("email"));
    return user;
}

// Keeps the nesting that fromJson expects, with the role inside settings and not beside the email.
QJsonObject OrgUser::toJson() const {
    return {{QStringLiteral("settings"), settings.toJson()},
            {QStringLiteral("id"), id},
            {QStringLiteral("email"), email}};
}
