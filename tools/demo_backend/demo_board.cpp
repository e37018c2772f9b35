#include "demo_areas.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// The reservation board of the demo property: bookings around today in every state, a blocker, an agency
// hold and the stock issued to one booking (the rooms' housekeeping states are in demo_housekeeping.cpp).
namespace {

QString moment(int dayOffset, int hour) {
    const QDate day = QDate::currentDate().addDays(dayOffset);
    return QDateTime(day, QTime(hour, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonObject guest(int id, const char* name) {
    const QJsonObject party{{"id", 500 + id},
                            {"name", QString::fromUtf8(name)},
                            {"email", QString()},
                            {"contact_number_country_code", 49},
                            {"contact_number", 1701234000LL + id},
                            {"address", QString()},
                            {"city_district_town", QString()},
                            {"pincode", QString()},
                            {"state", QString()},
                            {"country", "DE"},
                            {"tax_number", QJsonValue()}};
    return QJsonObject{{"party", party},       {"id", id},
                       {"id_card_type", 1},    {"id_card_number", ""},
                       {"nationality", "DE"},  {"dob", QJsonValue()},
                       {"loyalty_tier", 1},    {"notes", ""},
                       {"food_allergies", ""}, {"special_requests", ""},
                       {"tags", QJsonArray{}}};
}

struct Stay {
    int id;
    const char* guest;
    int room;  // 0: not assigned yet
    int roomType;
    int from;
    int fromHour;
    int to;
    int toHour;
    int status;
    int stage;  // 0 expected, 1 in house, 2 checked out
    int color;
    const char* ota;
    bool hourly;
};

// Days are counted from today.
const Stay stays[] = {
    {1, "Lena Fischer", 1, 1, -3, 14, 2, 11, 1, 1, 1, "", false},
    {2, "Tom Becker", 2, 1, -1, 15, 3, 11, 1, 1, 2, "BDC", false},
    {3, "Mia Wagner", 3, 1, 0, 14, 4, 11, 1, 0, 3, "", false},
    {4, "Jonas Weber", 6, 1, 1, 14, 5, 11, 1, 0, 4, "EXP", false},
    {5, "Sara Klein", 4, 2, -5, 14, -1, 11, 1, 2, 5, "", false},
    {6, "Paul Hoffmann", 5, 2, -6, 14, -2, 11, 2, 2, 2, "", false},
    {7, "Emma Schulz", 11, 2, 2, 14, 6, 11, 10, 0, 1, "", false},
    {8, "Noah Braun", 14, 3, -2, 14, 1, 11, 3, 0, 1, "", false},
    {9, "Lea Zimmer", 0, 3, -1, 14, 2, 11, 20, 0, 1, "", false},
    {10, "Ben Krause", 0, 3, 1, 14, 3, 11, 1, 0, 3, "", false},
    {11, "Clara Wolf", 15, 3, 0, 10, 0, 16, 1, 1, 4, "", true},
    {12, "Finn Neumann", 20, 4, -2, 14, 3, 11, 1, 1, 5, "ABB", false},
    {13, "Hanna Roth", 16, 3, 3, 14, 8, 11, 1, 0, 2, "BDC", false},
    {14, "Luis Frank", 7, 1, 6, 14, 9, 11, 1, 0, 1, "", false},
};

QJsonObject booking(const Stay& stay) {
    QJsonObject folio{{"id", 700 + stay.id},
                      {"display_id", 1000 + stay.id},
                      {"invoice_by_hour", stay.hourly},
                      {"merged_invoice", false},
                      {"color_code", stay.color},
                      {"ota", QString::fromLatin1(stay.ota)},
                      {"notes", ""},
                      {"price_including_tax", true},
                      {"invoice_room_folio", stay.status == 2 ? QJsonValue(900 + stay.id) : QJsonValue()},
                      {"invoice_food_folio", QJsonValue()},
                      {"discount", "0.00"},
                      {"discount_food", "0.00"},
                      {"rate_plan", QJsonValue()}};
    QJsonArray sessions;
    if (stay.status == 10) {
        sessions.append(QJsonObject{{"id", 40},
                                    {"created", moment(-1, 9)},
                                    {"reference", "BE-4410"},
                                    {"token", "demo"},
                                    {"step", 5},
                                    {"expires_at", moment(-1, 10)},
                                    {"room_type", stay.roomType},
                                    {"check_in", moment(stay.from, stay.fromHour)},
                                    {"check_out", moment(stay.to, stay.toHour)},
                                    {"adults", 2},
                                    {"children", 0},
                                    {"guest_name", QString::fromUtf8(stay.guest)},
                                    {"guest_email", ""},
                                    {"calculated_total_price", "560.00"},
                                    {"advance_deposit", "150.00"},
                                    {"reservation", stay.id},
                                    {"folio", 700 + stay.id},
                                    {"ip_address", ""},
                                    {"user_agent", ""}});
    }
    return QJsonObject{
        {"id", stay.id},
        {"created", moment(-10, 9)},
        {"room", stay.room ? QJsonValue(stay.room) : QJsonValue()},
        {"room_type", stay.roomType},
        {"checkin", stay.stage >= 1 ? QJsonValue(moment(stay.from, stay.fromHour)) : QJsonValue()},
        {"checkout", stay.stage >= 2 ? QJsonValue(moment(stay.to, stay.toHour - 1)) : QJsonValue()},
        {"start", moment(stay.from, stay.fromHour)},
        {"end", moment(stay.to, stay.toHour)},
        {"meal_plan", 2},
        {"status_room", stay.status},
        {"status_food", 0},
        {"adults", 2},
        {"children", stay.id % 3 == 0 ? 1 : 0},
        {"notes", ""},
        {"kitchen_notes", stay.id == 3 ? "No gluten" : ""},
        {"skip_daily_service", false},
        {"board_status", QJsonValue()},
        {"guest", guest(stay.id, stay.guest)},
        {"folio", folio},
        {"tags", QJsonArray{}},
        {"booking_sessions", sessions}};
}

QJsonArray bookings() {
    QJsonArray list;
    for (const Stay& stay : stays) {
        list.append(booking(stay));
    }
    return list;
}

QJsonArray blockers() {
    return QJsonArray{QJsonObject{{"id", 1},
                                  {"start", moment(2, 0)},
                                  {"end", moment(5, 0)},
                                  {"rooms", QJsonArray{8, 9}},
                                  {"reason", "Bathroom renovation"}}};
}

QJsonArray holds() {
    return QJsonArray{QJsonObject{{"id", 1},
                                  {"uid", "ota-hold-1"},
                                  {"source", QJsonObject{{"id", 3}, {"room", 12}, {"ota", "BDC"}}},
                                  {"start", moment(1, 0)},
                                  {"end", moment(4, 0)}}};
}

QJsonObject transaction(int id, const char* notes) {
    return QJsonObject{{"id", id},
                       {"actor", "demo@dovrel.example"},
                       {"timestamp", moment(-1, 10 + id)},
                       {"transaction_type", 10},
                       {"item", 1},
                       {"quantity", "2.00"},
                       {"from_location", 1},
                       {"to_location", 15},
                       {"room_reservation", booking(stays[0])},
                       {"notes", QString::fromUtf8(notes)}};
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("GET /api/folio/reservations/")) {
        return ScriptedReply::json(200, bookings());
    }
    if (route == QLatin1String("GET /api/reservation-blocker/")) {
        return ScriptedReply::json(200, blockers());
    }
    if (route == QLatin1String("GET /api/ota/")) {
        return ScriptedReply::json(200, holds());
    }
    if (route == QLatin1String("GET /api/inventory/transaction/")) {
        return ScriptedReply::json(
            200, QJsonObject{{"items", QJsonArray{transaction(1, "Extra towels"), transaction(2, "")}},
                             {"count", 2}});
    }
    if (route == QLatin1String("POST /api/inventory/transaction/")) {
        return ScriptedReply::json(201, transaction(3, "Recorded"));
    }
    return std::nullopt;
}

const DemoArea board(&answer);

}  // namespace
