/*
 * Turns the backend's configuration answer into a UserConfig and works out the role in effect.
 * UserConfig::fromJson drives it all: small helpers read each key as required, optional or with a
 * fallback, and the list builders accept the several shapes an entry may have. A value that breaks
 * a reader's rule throws, so the caller gets a whole configuration or none. Error texts carry the
 * key, and for list entries the index, to find the bad value in the answer.
 */
#include "session/user_config.h"

#include "core/clock.h"
#include "core/country_tables.h"
#include "core/json_read.h"
#include "shared/json_text.h"

#include <algorithm>
#include <limits>

namespace {

// Checks the range before the cast, which would otherwise change the number silently: 2147483648
// is one above the largest 32-bit int and throws, while 2147483647 passes.
int narrowed(qint64 value, const QString& key) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw JsonReadError(QStringLiteral("%1: %2 is out of range").arg(key).arg(value));
    }
    return static_cast<int>(value);
}

// Integer keys refuse texts and reals with a fraction; Qt's JSON reader already stores 100.0 as 100.
int requireInt(const QJsonObject& json, const QString& key) {
    return narrowed(json::requireInteger(json, key), key);
}

// The fallback stands in only when the reader yields no value; a number that is present but too
// large for an int still throws.
int intOr(const QJsonObject& json, const QString& key, int fallback) {
    const std::optional<qint64> value = json::optionalInteger(json, key);
    return value ? narrowed(*value, key) : fallback;
}

std::optional<int> optionalInt(const QJsonObject& json, const QString& key) {
    const std::optional<qint64> value = json::optionalInteger(json, key);
    return value ? std::optional<int>(narrowed(*value, key)) : std::nullopt;
}

// Differs from optionalInt only in the reader, which truncates instead of refusing a fraction; the
// range check afterwards is the same.
std::optional<int> optionalTruncated(const QJsonObject& json, const QString& key) {
    const std::optional<qint64> value = json::optionalTruncatedInt(json, key);
    return value ? std::optional<int>(narrowed(*value, key)) : std::nullopt;
}

bool boolOr(const QJsonObject& json, const QString& key, bool fallback) {
    return json::optionalBool(json, key).value_or(fallback);
}

QString stringOr(const QJsonObject& json, const QString& key, const QString& fallback = {}) {
    return json::optionalString(json, key).value_or(fallback);
}

// The list under a key, empty for a missing or null value; any other non-list value fails the read.
QJsonArray listOrEmpty(const QJsonValue& value, const QString& key) {
    // QJsonObject::value gives an undefined value for a missing key, so callers can pass its
    // result straight in without testing for the key first.
    if (value.isNull() || value.isUndefined()) {
        return {};
    }
    return json::asArray(value, key);
}

// Names a list entry for error texts, counting from zero: the third entry of room_status is
// "room_status[2]".
QString where(const QString& key, qsizetype index) {
    return QStringLiteral("%1[%2]").arg(key).arg(index);
}

// A pair element must be a list of at least two items.
QJsonArray pairAt(const QJsonValue& element, const QString& at) {
    const QJsonArray pair = json::asArray(element, at);
    // Items after the second are tolerated and left unread by the list builders.
    if (pair.size() < 2) {
        throw JsonReadError(QStringLiteral("%1: expected a code and a label").arg(at));
    }
    return pair;
}

// The first present, non-null member of an object among the keys.
std::optional<QJsonValue> firstPresent(const QJsonObject& object, std::initializer_list<const char*> keys) {
    // The order of the keys is their priority. With "key", "value", "id", the object {"key": null,
    // "value": 5, "id": 9} yields 5. An empty text counts as present and stops the search.
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isNull() && !value.isUndefined()) {
            return value;
        }
    }
    return std::nullopt;
}

// Keys the configuration answer must carry in the right shape although the client keeps nothing of them.
void checkUnstoredKeys(const QJsonObject& json) {
    // The results are dropped on purpose: these calls matter only for the exception they throw on
    // a wrong shape.
    json::requireString(json, QStringLiteral("version"));
    json::requireString(json, QStringLiteral("kot_wait_warning"));
    json::requireString(json, QStringLiteral("kot_wait_critical"));
    json::requireInteger(json, QStringLiteral("default_price_mode"));
    json::requireInteger(json, QStringLiteral("org_invoice_sequence"));
    json::optionalInteger(json, QStringLiteral("staff_id"));
    for (const char* key : {"room_board_actions", "feedbacks", "split_bill_choices", "reservation_status",
                            "kot_status", "order_status", "guest_communication_types"}) {
        // These lists may be missing or null, which reads as empty, but a malformed entry in one
        // of them fails the whole configuration.
        const QString name = QLatin1String(key);
        UserConfig::makePyTupleIntStrList(json.value(name), name);
    }
    json::requireList<Message>(json, QStringLiteral("messages"), &Message::fromJson);
}

// A configured currency wins as it stands, even an empty text. Otherwise the country code is
// looked up in upper case, so "in" is searched as "IN", and a country the table does not hold
// falls back to USD.
QString currencyOf(const QJsonObject& json, const QString& country) {
    const std::optional<QString> configured = json::optionalString(json, QStringLiteral("org_currency"));
    if (configured) {
        return *configured;
    }
    return tableCurrencyForCountry(country.toUpper()).value_or(QStringLiteral("USD"));
}

}  // namespace

// Accepts a list, an object or a plain value, and reuses the key as the label when no label is
// given. So ["wifi", "Wi-Fi"] gives key wifi with label Wi-Fi, ["wifi"] gives wifi for both, and
// {"id": 3, "name": "Pool"} gives key 3 with label Pool. Null gives an empty amenity.
Amenity Amenity::fromDynamic(const QJsonValue& value) {
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        const QString key = list.isEmpty() ? QString() : jsonValueText(list.at(0));
        return {key, list.size() >= 2 ? jsonValueText(list.at(1)) : key};
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const std::optional<QJsonValue> key = firstPresent(object, {"key", "value", "id"});
        const QString keyText = key ? jsonValueText(*key) : QString();
        const std::optional<QJsonValue> label = firstPresent(object, {"label", "name", "title"});
        return {keyText, label ? jsonValueText(*label) : keyText};
    }
    if (value.isNull() || value.isUndefined()) {
        return {};
    }
    const QString text = jsonValueText(value);
    return {text, text};
}

SuperAdmin SuperAdmin::fromJson(const QJsonObject& json) {
    return {json::requireInteger(json, QStringLiteral("id")),
            json::requireString(json, QStringLiteral("name_hotel"))};
}

// Checks the members and returns an empty message, since nothing of it is kept.
Message Message::fromJson(const QJsonObject& json) {
    json::requireString(json, QStringLiteral("message"));
    json::requireInteger(json, QStringLiteral("level"));
    json::requireString(json, QStringLiteral("tags"));
    json::requireString(json, QStringLiteral("extra_tags"));
    json::requireString(json, QStringLiteral("level_tag"));
    return {};
}

// Keeps the order of the answer and any duplicate codes. One bad entry fails the whole list, and a
// bad code is reported with its place, such as "room_status[1][0]".
QList<PyTupleIntStr> UserConfig::makePyTupleIntStrList(const QJsonValue& list, const QString& key) {
    const QJsonArray array = listOrEmpty(list, key);
    QList<PyTupleIntStr> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = where(key, i);
        const QJsonArray pair = pairAt(array.at(i), at);
        // The integer rule of the record readers, applied to the code.
        const qint64 code = json::requireInteger(QJsonObject{{at + QStringLiteral("[0]"), pair.at(0)}},
                                                 at + QStringLiteral("[0]"));
        // The label may be any JSON value and is turned into text, unlike in
        // makePyTupleStrStrList, where both items must already be texts.
        result.append({code, jsonValueText(pair.at(1))});
    }
    return result;
}

QList<PyTupleStrStr> UserConfig::makePyTupleStrStrList(const QJsonValue& list, const QString& key) {
    const QJsonArray array = listOrEmpty(list, key);
    QList<PyTupleStrStr> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = where(key, i);
        const QJsonArray pair = pairAt(array.at(i), at);
        // No conversion here: [1, "India"] is refused rather than read as code "1".
        if (!pair.at(0).isString() || !pair.at(1).isString()) {
            throw JsonReadError(QStringLiteral("%1: expected a text code and a text label").arg(at));
        }
        result.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    return result;
}

QStringList UserConfig::makeStringList(const QJsonValue& list, const QString& key) {
    QStringList result;
    for (const QJsonValue& element : listOrEmpty(list, key)) {
        // Nulls are dropped, so the result can be shorter than the JSON list and its positions
        // need not match.
        if (element.isNull()) {
            continue;
        }
        // A nested list stands for its first item. An empty one has none and falls through to the
        // last branch, which converts it like a plain value.
        if (element.isArray() && !element.toArray().isEmpty()) {
            result.append(jsonValueText(element.toArray().first()));
        } else if (element.isObject()) {
            const std::optional<QJsonValue> value = firstPresent(element.toObject(), {"key", "value", "id"});
            // An object with none of the three keys still adds an entry, an empty text, so callers
            // can meet empty strings in the result.
            result.append(value ? jsonValueText(*value) : QString());
        } else {
            result.append(jsonValueText(element));
        }
    }
    return result;
}

QList<Amenity> UserConfig::makeAmenityList(const QJsonValue& list, const QString& key) {
    QList<Amenity> result;
    for (const QJsonValue& element : listOrEmpty(list, key)) {
        // A null element is not skipped as in makeStringList; it becomes an amenity with an empty
        // key and label.
        result.append(Amenity::fromDynamic(element));
    }
    return result;
}

// Fills a local object and returns it at the end, so an exception on the way leaves no half-read
// configuration behind. A new key needs a choice of reader: the short lambdas for single values
// demand the key, while boolOr, intOr, stringOr and the optional readers let an answer without it
// load.
UserConfig UserConfig::fromJson(const QJsonObject& json) {
    const auto text = [&json](const char* key) { return json::requireString(json, QLatin1String(key)); };
    const auto flag = [&json](const char* key) { return json::requireBool(json, QLatin1String(key)); };
    const auto integer = [&json](const char* key) { return requireInt(json, QLatin1String(key)); };
    const auto decimal = [&json](const char* key) { return json::requireDecimal(json, QLatin1String(key)); };
    // The pair and text lists treat a missing key as an empty list, unlike the four single-value
    // lambdas above, which fail on it.
    const auto intPairs = [&json](const char* key) {
        return makePyTupleIntStrList(json.value(QLatin1String(key)), QLatin1String(key));
    };
    const auto strPairs = [&json](const char* key) {
        return makePyTupleStrStrList(json.value(QLatin1String(key)), QLatin1String(key));
    };
    const auto strings = [&json](const char* key) {
        return makeStringList(json.value(QLatin1String(key)), QLatin1String(key));
    };

    UserConfig config;
    // The moment of reading, from the application's clock and in local time; it does not come from
    // the answer.
    config.loadedAt = Clock::instance().now().toLocalTime();
    config.email = text("email");
    config.role = integer("role");
    config.orgIsRestricted = flag("org_is_restricted");
    config.orgRestrictionMessage = text("org_restriction_message");
    config.orgNameHotel = text("org_name_hotel");
    config.orgNameRestaurant = text("org_name_restaurant");
    config.orgMenuUrl = text("org_menu_url");
    config.orgCountry = text("org_country");
    // Must follow the country's assignment, because currencyOf falls back on it; read earlier, the
    // lookup would run on an empty country.
    config.orgCurrency = currencyOf(json, config.orgCountry);
    config.roomCheckinTime = text("room_checkin_time");
    config.roomCheckoutTime = text("room_checkout_time");
    config.roomStatus = intPairs("room_status");
    config.roomBoardStatus = intPairs("room_board_status");
    config.orgBookingEngineUrl = text("org_booking_engine_url");
    config.invoiceHeadRestaurant = text("invoice_head_restaurant");
    config.invoiceHeadRoom = text("invoice_head_room");
    config.invoiceHeadRoomPrint = flag("invoice_head_room_print");
    config.invoiceBottomRoom = text("invoice_bottom_room");
    config.invoiceBottomRestaurant = text("invoice_bottom_restaurant");
    config.invoiceAmountRoundOff = flag("invoice_amount_round_off");
    config.roomRateRoundOff = boolOr(json, QStringLiteral("room_rate_round_off"), false);
    config.invoiceGenerationAutomatic = flag("invoice_generation_automatic");
    config.mergedInvoicesByDefault = flag("merged_invoices_by_default");
    config.orgInvoiceNumPrefix = text("org_invoice_num_prefix");
    config.emailDailyReports = flag("email_daily_reports");
    config.automaticHousekeepingTasks = flag("automatic_housekeeping_tasks");
    config.housekeepingArrivalTasks = flag("housekeeping_arrival_tasks");
    config.housekeepingStayoverTasks = flag("housekeeping_stayover_tasks");
    config.housekeepingStayoverEveryNNights = integer("housekeeping_stayover_every_n_nights");
    config.housekeepingDepartureTasks = flag("housekeeping_departure_tasks");
    config.roomPriceMultiplierMonday = decimal("room_price_multiplier_monday");
    config.roomPriceMultiplierTuesday = decimal("room_price_multiplier_tuesday");
    config.roomPriceMultiplierWednesday = decimal("room_price_multiplier_wednesday");
    config.roomPriceMultiplierThursday = decimal("room_price_multiplier_thursday");
    config.roomPriceMultiplierFriday = decimal("room_price_multiplier_friday");
    config.roomPriceMultiplierSaturday = decimal("room_price_multiplier_saturday");
    config.roomPriceMultiplierSunday = decimal("room_price_multiplier_sunday");
    config.paypal = text("paypal");
    config.bookingEngineUserControlled = flag("booking_engine_user_controlled");
    // The one optional flag here that defaults to true: an answer without the key leaves deposit
    // collection on.
    config.bookingEngineCollectDeposit = boolOr(json, QStringLiteral("booking_engine_collect_deposit"), true);
    config.bookingEngineAdvance = integer("booking_engine_advance");
    config.bookingEngineMaxLengthOfStay = integer("booking_engine_max_length_of_stay");
    config.bookingEngineMinLengthOfStay = integer("booking_engine_min_length_of_stay");
    config.bookingEngineMaxBookingWindow = integer("booking_engine_max_booking_window");
    // A missing meal plan becomes 0, so it can't be told from a stored 0, whereas the star rating
    // below stays empty when it is missing.
    config.defaultMealPlan = optionalTruncated(json, QStringLiteral("default_meal_plan")).value_or(0);
    config.bookingEngineMessageSuffix = text("booking_engine_message_suffix");
    config.propertyDescription = stringOr(json, QStringLiteral("property_description"));
    config.hotelPolicy = stringOr(json, QStringLiteral("hotel_policy"));
    config.cancellationPolicy = stringOr(json, QStringLiteral("cancellation_policy"));
    config.starRating = optionalTruncated(json, QStringLiteral("star_rating"));
    config.facilities = strings("facilities");
    config.photos = strings("photos");
    config.logo = stringOr(json, QStringLiteral("logo"));
    config.idCards = intPairs("id_cards");
    config.countries = strPairs("countries");
    config.amenities = makeAmenityList(json.value(QStringLiteral("amenities")), QStringLiteral("amenities"));
    config.tagCategories = intPairs("tag_categories");
    config.otas = strPairs("otas");
    config.paymentModes = intPairs("payment_modes");
    config.expenseCategories = intPairs("expense_categories");
    config.invoiceTypes = intPairs("invoice_types");
    config.mealPlans = intPairs("meal_plans");
    config.units = strPairs("units");
    config.roles = intPairs("roles");
    config.inventoryLocations = intPairs("inventory_locations");
    config.inventoryTransactionTypes = intPairs("inventory_transaction_types");
    config.housekeepingTaskTypes = intPairs("housekeeping_task_types");
    config.housekeepingTaskStatus = intPairs("housekeeping_task_status");
    config.housekeepingTriggers = intPairs("housekeeping_triggers");
    config.loyaltyTiers = intPairs("loyalty_tiers");
    config.superAdmin =
        json::requireList<SuperAdmin>(json, QStringLiteral("super_admin"), &SuperAdmin::fromJson);
    config.productPricesIncludesTax = flag("product_prices_includes_tax");
    config.minimumAppVersion = text("minimum_app_version");
    config.channelManagerEnabled = boolOr(json, QStringLiteral("channel_manager_enabled"), false);
    config.auditLogEnabled = boolOr(json, QStringLiteral("audit_log_enabled"), false);
    config.hideBranding = boolOr(json, QStringLiteral("hide_branding"), false);
    config.requireStaffSignin = boolOr(json, QStringLiteral("require_staff_signin"), false);
    // Without these keys the session idles for 15 minutes and a PIN stays fresh for 120 seconds.
    config.staffSessionIdleMinutes = intOr(json, QStringLiteral("staff_session_idle_minutes"), 15);
    config.staffPinFreshnessSeconds = intOr(json, QStringLiteral("staff_pin_freshness_seconds"), 120);
    config.requireOpenShift = boolOr(json, QStringLiteral("require_open_shift"), false);
    config.staffSignedIn = boolOr(json, QStringLiteral("staff_signed_in"), false);
    config.staffName = json::optionalString(json, QStringLiteral("staff_name"));
    // Left empty rather than set to 0 when missing, because effectiveRole takes any value here, 0
    // included, as the role in effect.
    config.staffRole = optionalInt(json, QStringLiteral("staff_role"));
    config.openShiftLabel = stringOr(json, QStringLiteral("open_shift_label"));
    // Stores nothing, yet must stay before the return: a wrong shape in one of these keys rejects
    // the configuration although every stored field was read.
    checkUnstoredKeys(json);
    return config;
}

// A staff role replaces the account's role outright and is not capped. Without one, an account
// that requires staff sign-in is held to 50 at most: role 70 becomes 50 and role 30 stays 30. When
// sign-in is not required, the account's role applies unchanged.
int UserConfig::effectiveRole() const {
    if (staffRole) {
        return *staffRole;
    }
    return requireStaffSignin ? std::min(role, 50) : role;
}

// The same choice without the cap: with sign-in required, no staff role and account role 70, this
// gives 70 where effectiveRole gives 50.
int UserConfig::unclampedEffectiveRole() const {
    return staffRole.value_or(role);
}
