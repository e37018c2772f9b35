/*
 * Plays the hotel's server for a test backend: sign-in by code, the user config, the essential
 * lists and the hand-over to other demo areas. Each request runs through answer in a fixed order:
 * sign-in routes, session check, staff check, built-in routes and then the registered areas. The
 * areas and patches register themselves through static objects in their own source files, and the
 * registries here keep them for the whole run. Config and essentials start from fixed data on each
 * request and get their current values from the patches, so lasting changes live in the areas and
 * not here.
 */
#include "demo_property.h"
#include "demo_booking_money.h"
#include "demo_guests.h"

#include "demo_areas.h"

#include "test_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// Any e-mail address asks for a code; "123456" signs in with this token.
const QByteArray demoToken = "demo-session";
// Given out when a code is requested and accepted only by the confirm route. It differs from the
// session token, so a client that has merely asked for a code does not pass signedIn.
const QByteArray pendingToken = "demo-pending";
const QString demoCode = QStringLiteral("123456");

// Starting point of the user config, a raw string so that quotes and brackets need no escaping.
// Most choice lists are pairs of a value and its label. Patches run over the parsed copy, so a
// value here shows only where no patch sets the same key, as the pricing patch does for the
// weekday multipliers. The staff fields here do not steer the staff check, because
// demoStaffSignInMissing looks at the patches alone.
const char* const userConfigJson = R"DEMO({
 "version": "2.14.0",
 "email": "demo@dovrel.example",
 "role": 100,
 "org_is_restricted": false,
 "org_restriction_message": "",
 "org_name_hotel": "Harbour View Demo",
 "org_name_restaurant": "Harbour Kitchen",
 "org_menu_url": "/menu/harbour-view/",
 "org_country": "DE",
 "org_currency": "EUR",
 "room_checkin_time": "14:00",
 "room_checkout_time": "11:00",
 "room_status": [
  [
   1,
   "Clean"
  ],
  [
   2,
   "Dirty"
  ],
  [
   3,
   "Out of order"
  ]
 ],
 "room_board_status": [
  [
   10,
   "Vacant clean"
  ],
  [
   20,
   "Vacant dirty"
  ],
  [
   30,
   "Occupied clean"
  ],
  [
   40,
   "Occupied dirty"
  ],
  [
   50,
   "Do not disturb"
  ],
  [
   60,
   "Out of service"
  ],
  [
   70,
   "Out of order"
  ]
 ],
 "room_board_actions": [
  [
   1,
   "Check in"
  ],
  [
   2,
   "Check out"
  ]
 ],
 "org_booking_engine_url": "/book/harbour-view/",
 "invoice_head_restaurant": "Harbour Kitchen",
 "invoice_head_room": "Harbour View Demo\n1 Quay Street",
 "invoice_head_room_print": true,
 "invoice_bottom_room": "Thank you for staying with us.",
 "invoice_bottom_restaurant": "Thank you, come again!",
 "invoice_amount_round_off": false,
 "room_rate_round_off": true,
 "invoice_generation_automatic": true,
 "merged_invoices_by_default": false,
 "org_invoice_num_prefix": "HVD-",
 "org_invoice_sequence": 1042,
 "email_daily_reports": true,
 "automatic_housekeeping_tasks": true,
 "housekeeping_arrival_tasks": true,
 "housekeeping_stayover_tasks": true,
 "housekeeping_stayover_every_n_nights": 2,
 "housekeeping_departure_tasks": true,
 "room_price_multiplier_monday": "1.00",
 "room_price_multiplier_tuesday": "1.00",
 "room_price_multiplier_wednesday": "1.00",
 "room_price_multiplier_thursday": "1.05",
 "room_price_multiplier_friday": "1.20",
 "room_price_multiplier_saturday": "1.25",
 "room_price_multiplier_sunday": "0.95",
 "paypal": "",
 "booking_engine_user_controlled": true,
 "booking_engine_collect_deposit": true,
 "booking_engine_advance": 30,
 "booking_engine_max_length_of_stay": 28,
 "booking_engine_min_length_of_stay": 1,
 "booking_engine_max_booking_window": 365,
 "booking_engine_message_suffix": "Free parking on site. Breakfast 7:00-10:30.",
 "default_meal_plan": 2,
 "default_price_mode": 1,
 "property_description": "A quiet inn on the lake shore with twelve rooms and a garden restaurant.",
 "hotel_policy": "No smoking in the rooms. Quiet hours 22:00-7:00.",
 "cancellation_policy": "Free cancellation up to 48 hours before arrival.",
 "star_rating": 3,
 "facilities": [
  "wifi",
  "parking",
  "breakfast"
 ],
 "photos": [],
 "logo": "",
 "id_cards": [
  [
   1,
   "Passport"
  ],
  [
   2,
   "National ID card"
  ],
  [
   3,
   "Driving licence"
  ]
 ],
 "countries": [
  [
   "AT",
   "Austria"
  ],
  [
   "CH",
   "Switzerland"
  ],
  [
   "DE",
   "Germany"
  ],
  [
   "FR",
   "France"
  ],
  [
   "IN",
   "India"
  ],
  [
   "IT",
   "Italy"
  ],
  [
   "KW",
   "Kuwait"
  ],
  [
   "US",
   "United States of America"
  ]
 ],
 "amenities": [
  [
   "wifi",
   "Free Wi-Fi"
  ],
  [
   "parking",
   "Parking"
  ],
  [
   "breakfast",
   "Breakfast"
  ],
  [
   "pool",
   "Swimming pool"
  ]
 ],
 "tag_categories": [
  [
   1,
   "Room"
  ],
  [
   2,
   "Booking"
  ],
  [
   3,
   "Guest"
  ]
 ],
 "otas": [
  [
   "BDC",
   "Booking.com"
  ],
  [
   "EXP",
   "Expedia"
  ],
  [
   "ABB",
   "Airbnb"
  ]
 ],
 "payment_modes": [
  [
   1,
   "Cash"
  ],
  [
   2,
   "Credit"
  ],
  [
   3,
   "Wire transfer"
  ],
  [
   4,
   "Card"
  ],
  [
   5,
   "UPI / QR"
  ],
  [
   7,
   "NC / Complimentary"
  ],
  [
   10,
   "OTA / Third party"
  ]
 ],
 "expense_categories": [
  [
   1,
   "Supplies"
  ],
  [
   2,
   "Utilities"
  ],
  [
   3,
   "Maintenance"
  ]
 ],
 "invoice_types": [
  [
   1,
   "Restaurant"
  ],
  [
   2,
   "Room"
  ],
  [
   3,
   "Room service"
  ],
  [
   4,
   "Event space"
  ],
  [
   5,
   "Inventory"
  ]
 ],
 "meal_plans": [
  [
   1,
   "Room only"
  ],
  [
   2,
   "Bed and breakfast"
  ],
  [
   3,
   "Half board"
  ]
 ],
 "units": [
  [
   "kg",
   "Kilogram"
  ],
  [
   "l",
   "Litre"
  ],
  [
   "pcs",
   "Pieces"
  ]
 ],
 "roles": [
  [
   20,
   "Housekeeping"
  ],
  [
   40,
   "Restaurant"
  ],
  [
   50,
   "Front desk"
  ],
  [
   60,
   "Manager"
  ],
  [
   80,
   "Store"
  ],
  [
   100,
   "Admin"
  ]
 ],
 "inventory_locations": [
  [
   1,
   "Main store"
  ],
  [
   2,
   "Kitchen"
  ],
  [
   15,
   "Guest room"
  ]
 ],
 "inventory_transaction_types": [
  [
   1,
   "Purchase"
  ],
  [
   2,
   "Consumption"
  ],
  [
   3,
   "Transfer"
  ],
  [
   10,
   "Issue to room"
  ]
 ],
 "housekeeping_task_types": [
  [
   1,
   "Cleaning"
  ],
  [
   2,
   "Inspection"
  ]
 ],
 "housekeeping_task_status": [
  [
   1,
   "Pending"
  ],
  [
   2,
   "In progress"
  ],
  [
   3,
   "Done"
  ]
 ],
 "housekeeping_triggers": [
  [
   1,
   "Arrival"
  ],
  [
   2,
   "Stay-over"
  ],
  [
   3,
   "Departure"
  ],
  [
   4,
   "Manual"
  ]
 ],
 "loyalty_tiers": [
  [
   1,
   "Regular"
  ],
  [
   2,
   "Silver"
  ],
  [
   3,
   "Gold"
  ]
 ],
 "feedbacks": [
  [
   1,
   "Good"
  ],
  [
   2,
   "Bad"
  ]
 ],
 "split_bill_choices": [
  [
   1,
   "Equally"
  ],
  [
   2,
   "By item"
  ]
 ],
 "reservation_status": [
  [
   1,
   "Confirmed"
  ],
  [
   2,
   "Checked in"
  ],
  [
   3,
   "Checked out"
  ],
  [
   4,
   "Cancelled"
  ],
  [
   5,
   "No-show"
  ]
 ],
 "kot_status": [
  [
   1,
   "New"
  ],
  [
   2,
   "Preparing"
  ],
  [
   3,
   "Served"
  ]
 ],
 "order_status": [
  [
   1,
   "Open"
  ],
  [
   2,
   "Billed"
  ]
 ],
 "guest_communication_types": [
  [
   1,
   "E-mail"
  ],
  [
   2,
   "WhatsApp"
  ]
 ],
 "kot_wait_warning": "00:15:00",
 "kot_wait_critical": "00:30:00",
 "super_admin": [
  {
   "id": 1,
   "name_hotel": "Harbour View Demo"
  }
 ],
 "product_prices_includes_tax": true,
 "minimum_app_version": "0.0.1",
 "channel_manager_enabled": false,
 "audit_log_enabled": true,
 "hide_branding": false,
 "require_staff_signin": false,
 "staff_session_idle_minutes": 20,
 "staff_pin_freshness_seconds": 90,
 "require_open_shift": false,
 "staff_signed_in": false,
 "staff_name": null,
 "staff_role": null,
 "staff_id": null,
 "open_shift_label": "",
 "messages": []
})DEMO";

// A typing error in the JSON does not raise an error but gives an empty object, so an empty user
// config points to the text above.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Both sign-in steps answer in this shape, the first with the pending token and the second with
// the session token.
QJsonObject withToken(const QByteArray& token) {
    return QJsonObject{
        {QStringLiteral("meta"), QJsonObject{{QStringLiteral("session_token"), QString::fromLatin1(token)}}}};
}

// The price stays decimal text, as in the rest of the demo data, and the pricing code turns it
// into a number itself. Its calendar also reads id, name and deleted, so these keys have to keep
// their names.
QJsonObject roomType(int id, const char* name, const char* price, int beds) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("unit"), QStringLiteral("UNT")},
                       {QStringLiteral("stock_keeping_unit"), 100},
                       {QStringLiteral("tax"), QJsonObject{{QStringLiteral("id"), 1},
                                                           {QStringLiteral("title"), QStringLiteral("VAT")}}},
                       {QStringLiteral("price"), QString::fromLatin1(price)},
                       {QStringLiteral("price_mode2"), QStringLiteral("0")},
                       {QStringLiteral("price_mode3"), QStringLiteral("0")},
                       {QStringLiteral("apply_discount"), false},
                       {QStringLiteral("levy_basis"), 0},
                       {QStringLiteral("deleted"), false},
                       {QStringLiteral("properties"), QJsonObject{{QStringLiteral("beds"), beds},
                                                                  {QStringLiteral("occ_children"), 1},
                                                                  {QStringLiteral("occ_infants"), 1}}},
                       {QStringLiteral("sync_channel_manager"), false},
                       {QStringLiteral("online_holdback"), 0},
                       {QStringLiteral("photo_url"), QString()}};
}

// The room carries a full copy of its type and not just the id. A patch that changes an entry in
// room_types does not reach the copies inside the rooms.
QJsonObject room(int id, const char* name, const QJsonObject& type) {
    return QJsonObject{{QStringLiteral("id"), id},         {QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("status"), 1},      {QStringLiteral("blocks"), QJsonArray()},
                       {QStringLiteral("deleted"), false}, {QStringLiteral("room_type"), type}};
}

// Shares most keys with roomType, but discounts apply and the properties describe a menu entry
// instead of beds.
QJsonObject dish(int id, const char* name, const char* price) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("unit"), QStringLiteral("UNT")},
                       {QStringLiteral("stock_keeping_unit"), 1},
                       {QStringLiteral("tax"), QJsonObject{{QStringLiteral("id"), 1},
                                                           {QStringLiteral("title"), QStringLiteral("VAT")}}},
                       {QStringLiteral("price"), QString::fromLatin1(price)},
                       {QStringLiteral("price_mode2"), QStringLiteral("0")},
                       {QStringLiteral("price_mode3"), QStringLiteral("0")},
                       {QStringLiteral("apply_discount"), true},
                       {QStringLiteral("deleted"), false},
                       {QStringLiteral("properties"), QJsonObject{{QStringLiteral("category"), 1},
                                                                  {QStringLiteral("priority"), 0},
                                                                  {QStringLiteral("best_seller"), false}}}};
}

// Builds the fixed lists anew on each call, without the areas' changes; demoEssentials adds those,
// so other code should go through that function.
QJsonObject essentials() {
    const QJsonObject twin = roomType(1, "Twin", "80.00", 2);
    const QJsonObject suite = roomType(2, "Sea View Suite", "140.00", 3);
    const QJsonObject family = roomType(3, "Family", "120.00", 4);
    const QJsonObject penthouse = roomType(4, "Penthouse", "320.00", 4);
    QJsonObject answer;
    // Gives every listed key at least an empty array, so a client finds the key even if nothing
    // fills it. Inserting the same key again below, or in a patch, replaces the empty array.
    for (const char* key : {"menu_categories", "menu_items", "room_addons", "inventory_stock_items", "halls",
                            "tags", "rate_plans", "taxes"}) {
        answer.insert(QString::fromLatin1(key), QJsonArray());
    }
    answer.insert(QStringLiteral("tags"), demoTags());
    answer.insert(QStringLiteral("room_addons"), demoRoomAddons());
    answer.insert(QStringLiteral("menu_items"),
                  QJsonArray{dish(501, "Masala Dosa", "6.50"), dish(502, "Club Sandwich", "9.00"),
                             dish(503, "Caesar Salad", "8.50"), dish(504, "Espresso", "2.80"),
                             dish(505, "Fresh Orange Juice", "4.20")});
    answer.insert(QStringLiteral("room_types"), QJsonArray{twin, suite, family, penthouse});
    QJsonArray rooms{room(1, "101", twin), room(2, "102", twin), room(3, "103", twin), room(4, "201", suite),
                     room(5, "202", suite)};
    // Rooms 6 to 20: more twins and suites, the family rooms and the one penthouse.
    const char* const names[] = {"104", "105", "106", "107", "108", "203", "204", "205",
                                 "301", "302", "303", "304", "305", "306", "401"};
    // The index picks the type by position in names: 0 to 4 are twins, 5 to 7 suites, 8 to 13
    // family rooms and 14 the penthouse. Ids follow as 6 + i, so "203" at index 5 gets id 11 and
    // "401" gets id 20. The bound 15 and these limits must change together with the names.
    for (int i = 0; i < 15; ++i) {
        const QJsonObject& type = i < 5 ? twin : i < 8 ? suite : i < 14 ? family : penthouse;
        rooms.append(room(6 + i, names[i], type));
    }
    answer.insert(QStringLiteral("rooms"), rooms);
    answer.insert(QStringLiteral("halls"),
                  QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                         {QStringLiteral("name"), QStringLiteral("Garden Hall")},
                                         {QStringLiteral("deleted"), false}}});
    return answer;
}

// The session is nothing but this fixed token in the header; no record of signed-in clients is
// kept.
bool signedIn(const RecordedRequest& request) {
    return request.header("X-Session-Token") == demoToken;
}

// Requests that change something but need no staff member: signing a member in or out (and the PIN of the
// member signed in), and choosing which of the account's properties the session works on.
bool allowedWithoutStaff(const RecordedRequest& request) {
    // These paths are compared as a whole, closing slash included, while change-org is compared by
    // its beginning, so whatever follows that prefix is accepted too.
    static const QStringList staffSignIn{
        QStringLiteral("/api/staff/sign-in/"), QStringLiteral("/api/staff/sign-out/"),
        QStringLiteral("/api/staff/verify-pin/"), QStringLiteral("/api/staff/pin/")};
    return staffSignIn.contains(request.path) ||
           request.path.startsWith(QLatin1String("/api/user/change-org/"));
}

// The property lets anyone look; a change waits for a staff member while the property asks for one.
bool needsStaffFirst(const RecordedRequest& request) {
    // The staff lookup stands last in the condition below because it runs all config patches;
    // reads and the exempt paths are decided without it.
    const bool looks = request.method == QLatin1String("GET") || request.method == QLatin1String("HEAD");
    return !looks && !allowedWithoutStaff(request) && demoStaffSignInMissing();
}

// The order of the steps is part of the behaviour: sign-in has to work without a session, and both
// checks must come before anything that can change data. No value at the end means that nothing
// here knows the request.
std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    const QJsonObject noSession{
        {QStringLiteral("detail"), QStringLiteral("Authentication credentials were not provided.")}};
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("POST /authentication/app/v1/auth/code/request")) {
        // The 401 is the expected reply at this step and not a refusal: it says that sign-in is
        // still unfinished and carries the token for the confirm step.
        return ScriptedReply::json(401, withToken(pendingToken));
    }
    if (route == QLatin1String("POST /authentication/app/v1/auth/code/confirm")) {
        // The token is checked before the code, so a confirm without a preceding code request gets
        // 401, and only a wrong code gets 400.
        if (request.header("X-Session-Token") != pendingToken) {
            return ScriptedReply::json(401, noSession);
        }
        if (request.json().toObject().value(QStringLiteral("code")).toString() != demoCode) {
            return ScriptedReply::json(
                400, QJsonObject{{QStringLiteral("errors"),
                                  QJsonArray{QJsonObject{
                                      {QStringLiteral("message"), QStringLiteral("Incorrect code.")}}}}});
        }
        return ScriptedReply::json(200, withToken(demoToken));
    }
    if (route == QLatin1String("DELETE /authentication/app/v1/auth/session/")) {
        // Signing out also answers 401, the status of a client without a session. It stands before
        // the session check, so it gives the same reply with or without a token.
        return ScriptedReply::json(401, QJsonObject{});
    }
    // Storage addresses carry their own permission, like the real storage: no session.
    const bool storage = request.path.startsWith(QLatin1String("/demo-files/"));
    if (!signedIn(request) && !storage) {
        return ScriptedReply::json(401, noSession);
    }
    // Comes after the session check, so a client without a session sees 401 and not 428, and
    // before the routes, so a change that is held back reaches no area and leaves its state
    // untouched.
    if (!storage && needsStaffFirst(request)) {
        return ScriptedReply::json(
            428,
            QJsonObject{{QStringLiteral("code"), QStringLiteral("STAFF_SIGN_IN_REQUIRED")},
                        {QStringLiteral("detail"), QStringLiteral("A staff member must sign in first.")}});
    }
    if (route == QLatin1String("GET /api/user/")) {
        // Parsed again for each request, so the patches always start from the same base and a
        // value set last time does not linger. They run in order of registration, and the last one
        // to set a key wins.
        QJsonObject config = parse(userConfigJson);
        for (const DemoConfigPatch& patch : demoConfigPatches()) {
            patch(config);
        }
        return ScriptedReply::json(200, config);
    }
    if (route == QLatin1String("GET /api/user/essentials/")) {
        return ScriptedReply::json(200, demoEssentials());
    }
    if (route == QLatin1String("GET /api/user/checklist/")) {
        return ScriptedReply::json(200,
                                   QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("rooms")},
                                                          {QStringLiteral("done"), true}},
                                              QJsonObject{{QStringLiteral("key"), QStringLiteral("bookings")},
                                                          {QStringLiteral("done"), false}}});
    }
    // The first area that returns a reply ends the search, so an area must return no value for
    // paths that are not its own. The routes above come first and cannot be replaced by an area.
    for (const DemoAnswer& area : demoAreas()) {
        if (std::optional<ScriptedReply> reply = area(request)) {
            return reply;
        }
    }
    // Stands after the areas, so that one of them can handle the switch itself; this empty reply
    // is the fallback.
    if (request.path.startsWith(QLatin1String("/api/user/change-org/"))) {
        return ScriptedReply::json(200, QJsonObject{});
    }
    return std::nullopt;
}

// Kept inside a function because other source files register during static initialization, and the
// language does not fix the order between files. A function-local static is created on the first
// call, so the vector exists however early an area registers.
std::vector<DemoAnswer>& registeredAreas() {
    static std::vector<DemoAnswer> areas;
    return areas;
}

// A local static for the same reason as the list of areas.
std::vector<DemoConfigPatch>& registeredConfigPatches() {
    static std::vector<DemoConfigPatch> patches;
    return patches;
}

// The patches have the same type as those for the config but work on a different object, so a
// patch put in the wrong list would compile and write its keys into the wrong reply.
std::vector<DemoConfigPatch>& registeredEssentialsPatches() {
    static std::vector<DemoConfigPatch> patches;
    return patches;
}

}  // namespace

// Runs every patch on each call, and patches may do more than fill in lists: the pricing patch
// also stores the room types for its calendar. Calling this therefore refreshes that state as
// well.
QJsonObject demoEssentials() {
    // As the session loads them, with the areas' own lists (rooms added in the settings, stock items ...).
    QJsonObject lists = essentials();
    // Patches from different source files run in an order that the language leaves open, so one
    // should not rely on another having run before it.
    for (const DemoConfigPatch& patch : demoEssentialsPatches()) {
        patch(lists);
    }
    return lists;
}

// Only adds the handler to the registry. Nothing takes entries out again, so the handler stays
// active even after the DemoArea object is gone, and whatever it refers to has to live as long.
DemoArea::DemoArea(DemoAnswer answer) {
    registeredAreas().push_back(std::move(answer));
}

// Gives out the live vector. Registering another area while a caller loops over it could move the
// elements, so registration belongs before the first request.
const std::vector<DemoAnswer>& demoAreas() {
    return registeredAreas();
}

// Patches run for each config request and again for each staff check, so they should be quick and
// give the same result when repeated.
DemoConfigArea::DemoConfigArea(DemoConfigPatch patch) {
    registeredConfigPatches().push_back(std::move(patch));
}

const std::vector<DemoConfigPatch>& demoConfigPatches() {
    return registeredConfigPatches();
}

// Runs the patches over an empty object and not over the config text, so only what an area sets
// counts. If no patch sets require_staff_signin it reads as false, and changes pass without a
// staff member. If a patch sets it to true, changes wait until staff_signed_in is true as well. A
// config patch must therefore cope with an object that lacks the usual keys.
bool demoStaffSignInMissing() {
    QJsonObject config;
    for (const DemoConfigPatch& patch : demoConfigPatches()) {
        patch(config);
    }
    return config.value(QStringLiteral("require_staff_signin")).toBool() &&
           !config.value(QStringLiteral("staff_signed_in")).toBool();
}

// Registers for the essentials only; a patch that should also change the user config needs a
// DemoConfigArea of its own.
DemoEssentialsArea::DemoEssentialsArea(DemoConfigPatch patch) {
    registeredEssentialsPatches().push_back(std::move(patch));
}

const std::vector<DemoConfigPatch>& demoEssentialsPatches() {
    return registeredEssentialsPatches();
}

// Makes the handler in the unnamed namespace callable from other source files, with the same
// checks as a request that comes through the backend.
std::optional<ScriptedReply> demoAnswer(const RecordedRequest& request) {
    return answer(request);
}

// The handler is a plain function and its data sits in statics, so all backends set up this way in
// one process share the same demo state, and changes made through one show in the others.
void installDemoProperty(TestBackend& backend) {
    backend.setHandler(&answer);
}
