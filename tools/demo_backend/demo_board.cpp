/*
 * Answers the requests of the board and the folios from one list, `stays`, held in memory for the
 * run. A request enters at answer(), which tries the new-booking routes, then the folio routes,
 * then the plain lists, and passes on what it doesn't know. Writes change a stay in place, append
 * new ones or fill small side tables (folio headers, nightly prices, converted holds), and answers
 * are built afresh from the stays with those tables laid over them. The functions at the end let
 * other demo areas read the same list and mark a folio as invoiced.
 */
#include "demo_areas.h"
#include "demo_folio_billing.h"
#include "demo_guests.h"
#include "demo_money.h"
#include "demo_property.h"
#include "demo_room_guests.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <QMap>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

// The reservation board of the demo property: bookings around today in every state, a blocker, an agency
// hold and the stock issued to one booking (the rooms' housekeeping states are in demo_housekeeping.cpp).
namespace {

// Gives local time without a zone. Today is read on each call, so the same offset names a new date
// once the day changes: moment(-1, 9) is yesterday at nine.
QString moment(int dayOffset, int hour) {
    const QDate day = QDate::currentDate().addDays(dayOffset);
    return QDateTime(day, QTime(hour, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The party's id is derived from the guest's: id 3 gives party 503. The board passes the booking's
// id here, so bookings 3, 16 and 17 have three guest records with one name.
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

// `from` and `to` are days from today, and the last day is not a night: -3 to 2 is five nights.
// The two texts are plain pointers and must live as long as the list; literals do, and keptText()
// sees to the others. The struct is filled by position, so a new field goes last, with a default.
struct Stay {
    int id;
    const char* guest;
    int room;  // 0: not assigned yet
    int roomType;
    int from;
    int fromHour;
    int to;
    int toHour;
    // 1 is an open booking, 2 an invoiced one, 3 a cancelled one and 10 one whose payment still
    // needs confirming. Bookings with 3 or 20 don't take up a room.
    int status;
    int stage;  // 0 expected, 1 in house, 2 checked out
    int color;
    const char* ota;
    bool hourly;
    int folio = 0;       // 0: a folio of its own, 700 + id
    qint64 guestId = 0;  // a guest of the register (bookings made in the demo); 0: a guest of the board's own
    int adults = 2;
    int children = 0;
};

// The guest of a stay: the register's record for bookings made in the demo, else one made up for the board.
QJsonObject guestOf(const Stay& stay) {
    if (stay.guestId > 0) {
        // If the register gives back an empty record, the made-up guest below keeps the booking
        // from being sent without one.
        const QJsonObject registered = demoGuest(stay.guestId);
        if (!registered.isEmpty()) {
            return registered;
        }
    }
    return guest(stay.id, stay.guest);
}

// Bookings made in the demo are numbered from here on.
constexpr int firstNewBookingId = 100;

// Days are counted from today. The day list's quick actions change them for the rest of the run. Every third
// booking the demo starts with brings a child.
std::vector<Stay> stays = [] {
    // No room is given twice here, so the board starts without clashes; 9, 10 and 17 have room 0
    // and wait for one. New folios are numbered from 800, so seed ids must stay below 100 to keep
    // 700 + id apart from them.
    std::vector<Stay> seeded = {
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
        {15, "Ida Lang", 10, 1, -2, 14, 0, 11, 1, 1, 3, "", false},
        // Two more rooms on Mia Wagner's folio, one of them still without a room.
        {16, "Mia Wagner", 12, 2, 0, 14, 4, 11, 1, 0, 3, "", false, 703},
        {17, "Mia Wagner", 0, 1, 0, 14, 2, 11, 1, 0, 3, "", false, 703},
    };
    for (Stay& stay : seeded) {
        stay.children = stay.id % 3 == 0 ? 1 : 0;
    }
    return seeded;
}();

// Changes the folio screen made for the rest of the run: folio headers by folio id, nightly prices by
// "<booking id>__<yyyy-MM-dd>".
QHash<int, QJsonObject>& folioHeaderEdits() {
    // A static inside the function is built on the first call, so it is ready whoever asks first
    // during start-up. A new entry replaces the folio's earlier one as a whole.
    static QHash<int, QJsonObject> edits;
    return edits;
}

QHash<QString, QJsonValue>& nightEdits() {
    // A stored null and a missing key differ here: null says the price set by hand was taken away,
    // while a missing key lets priceGrid() fall back to the seeded override.
    static QHash<QString, QJsonValue> edits;
    return edits;
}

// The nightly prices a booking was made at (a rate plan's, say), by "<booking id>__<yyyy-MM-dd>".
QHash<QString, QString>& bookedPrices() {
    static QHash<QString, QString> prices;
    return prices;
}

// The agency holds still on the board: one converted into a booking leaves it.
QList<int>& convertedHolds() {
    static QList<int> converted;
    return converted;
}

// Housekeeping states by room; room 103 is still dirty for today's arrival.
const int roomCodes[] = {30, 40, 20, 20, 10, 50, 10, 60, 70, 10, 20, 10, 10, 30, 30, 10, 10, 10, 20, 40};

int boardCode(int room) {
    // Room ids start at 1 and the table at 0: room 3 reads entry 2, which is 20. A number outside
    // 1 to 20 gets 10 instead of a read past the table.
    return room >= 1 && room <= 20 ? roomCodes[room - 1] : 10;
}

int folioIdOf(const Stay& stay) {
    // Bookings share a folio by number: 16 and 17 carry 703, and booking 3 carries 0, which gives
    // 700 + 3 = 703 too. Compare folios through this function, since the bare field is 0 for a
    // folio of its own.
    return stay.folio ? stay.folio : 700 + stay.id;
}

// The folio's room invoice: the one generated in the demo, else a made-up one for a checked-out booking.
QJsonValue roomInvoiceOf(const Stay& stay) {
    if (const std::optional<qint64> generated = demoFolioInvoiceId(folioIdOf(stay))) {
        return *generated;
    }
    return stay.status == 2 ? QJsonValue(900 + stay.id) : QJsonValue();
}

QJsonObject booking(const Stay& stay) {
    const int folioOfStay = folioIdOf(stay);
    QJsonObject folio{{"id", folioOfStay},
                      {"display_id", demoFolioDisplayId(folioOfStay)},
                      {"invoice_by_hour", stay.hourly},
                      {"merged_invoice", false},
                      {"color_code", stay.color},
                      {"ota", QString::fromLatin1(stay.ota)},
                      {"notes", ""},
                      {"price_including_tax", true},
                      {"invoice_room_folio", roomInvoiceOf(stay)},
                      {"invoice_food_folio", QJsonValue()},
                      {"discount", "0.00"},
                      {"discount_food", "0.00"},
                      {"rate_plan", QJsonValue()}};
    // The edits come after the defaults so that they win. The ids and invoice links can't be among
    // them, because the PUT on the folio strips those and storeBookings() copies only three named
    // fields.
    const QJsonObject edited = folioHeaderEdits().value(folioOfStay);
    for (auto it = edited.begin(); it != edited.end(); ++it) {
        folio.insert(it.key(), it.value());
    }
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
                                    {"advance_deposit", "50.00"},
                                    {"reservation", stay.id},
                                    {"folio", folioOfStay},
                                    {"ip_address", ""},
                                    {"user_agent", ""}});
    }
    // `start` and `end` are the planned times; `checkin` and `checkout` are the actual ones, null
    // until the stage reaches 1 and 2. A check-out is shown an hour before the planned end:
    // booking 5, due at 11, left at 10. Without a room, `room` and `board_status` are null, not 0.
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
        {"adults", stay.adults},
        {"children", stay.children},
        {"notes", ""},
        {"kitchen_notes", stay.id == 3 ? "No gluten" : ""},
        {"skip_daily_service", false},
        {"board_status", stay.room ? QJsonValue(boardCode(stay.room)) : QJsonValue()},
        {"guest", guestOf(stay)},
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
    // roomTaken() has these rooms and days written out again; change both together, or the form
    // will offer a blocked room.
    return QJsonArray{QJsonObject{{"id", 1},
                                  {"start", moment(2, 0)},
                                  {"end", moment(5, 0)},
                                  {"rooms", QJsonArray{8, 9}},
                                  {"reason", "Bathroom renovation"}}};
}

// The agencies' holds: room 12 from tomorrow, room 18 later in the week.
struct DemoHold {
    int id;
    int room;
    const char* ota;
    int from;
    int to;
};
const DemoHold demoHolds[] = {{1, 12, "BDC", 1, 4}, {2, 18, "EXP", 5, 7}};

QJsonArray holds() {
    QJsonArray list;
    for (const DemoHold& hold : demoHolds) {
        if (convertedHolds().contains(hold.id)) {
            continue;
        }
        list.append(
            QJsonObject{{"id", hold.id},
                        {"uid", QStringLiteral("ota-hold-%1").arg(hold.id)},
                        {"source", QJsonObject{{"id", 2 + hold.id}, {"room", hold.room}, {"ota", hold.ota}}},
                        {"start", moment(hold.from, 0)},
                        {"end", moment(hold.to, 0)}});
    }
    return list;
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
// The nights of a stay with their prices; the second room of folio 703 has a price set by hand.
QJsonArray priceGrid(const Stay& stay) {
    QJsonArray nights;
    if (stay.hourly) {
        return nights;
    }
    for (int day = stay.from; day < stay.to; ++day) {
        const QString date = QDate::currentDate().addDays(day).toString(Qt::ISODate);
        // storeBookings() and the PUT of the prices build the same key; if one form changed alone,
        // stored prices would no longer be found. The date part is the bare day, without the time
        // that the answer adds.
        const QString key = QStringLiteral("%1__%2").arg(stay.id).arg(date);
        // Only the first night of booking 16 starts with an override. It serves as the default
        // below, so a stored edit of that night, null included, replaces it.
        const QJsonValue override = stay.id == 16 && day == stay.from ? QJsonValue("95.00") : QJsonValue();
        const QString usual = stay.roomType == 2 ? QStringLiteral("140.00") : QStringLiteral("110.00");
        nights.append(QJsonObject{{"date", QString(date + QStringLiteral("T00:00:00"))},
                                  {"calculated_price", bookedPrices().value(key, usual)},
                                  {"manual_override", nightEdits().value(key, override)}});
    }
    return nights;
}

// The folio of a stay with all its bookings and the security deposits its deposits tab lists.
QJsonObject folioDetail(const Stay& first) {
    // The header and the lead guest come from the stay passed in, the reservations from every stay
    // with the same folio id, cancelled ones included. For 703 that is 3, 16 and 17 at the start.
    QJsonObject folio = booking(first).value("folio").toObject();
    QJsonArray reservations;
    for (const Stay& stay : stays) {
        if (folioIdOf(stay) != folioIdOf(first)) {
            continue;
        }
        QJsonObject inside = booking(stay);
        inside.remove("folio");
        inside.insert("price_grid", priceGrid(stay));
        inside.insert("kitchen_order_tickets", QJsonArray{});
        reservations.append(inside);
    }
    folio.insert("reservations", reservations);
    folio.insert("tags", QJsonArray{});
    folio.insert("lead_guest", guestOf(first));
    folio.insert("security_deposits", demoFolioDeposits(folioIdOf(first)));
    return folio;
}

// The folio screen's bulk actions on every booking of the folio.
void applyBulkAction(int folioId, const QString& action) {
    for (Stay& stay : stays) {
        if (folioIdOf(stay) != folioId) {
            continue;
        }
        // Bookings that don't fit are skipped without an error. On the start board, checkInAll for
        // folio 703 takes in bookings 3 and 16 and leaves 17, which has no room yet; cancelAll
        // leaves guests who are already in house. An unknown action changes nothing.
        if (action == "checkInAll" && stay.room && stay.stage == 0 && stay.status == 1) {
            stay.stage = 1;
        } else if (action == "checkOutAll" && stay.stage == 1 && stay.status == 1) {
            stay.stage = 2;
        } else if (action == "cancelAll" && stay.status == 1 && stay.stage == 0) {
            stay.status = 3;
        }
    }
}

Stay* stayOfBooking(int folioId, qint64 bookingId) {
    // Both numbers must match, so a path with the wrong folio can't change another folio's
    // booking. The pointer leads into the vector and is good only until the next push_back.
    for (Stay& stay : stays) {
        if (stay.id == bookingId && folioIdOf(stay) == folioId) {
            return &stay;
        }
    }
    return nullptr;
}

Stay* stayOfFolio(qint64 folioId) {
    // Gives the folio's first booking in list order, for 703 booking 3, or null when no stay has
    // the folio.
    for (Stay& stay : stays) {
        if (folioIdOf(stay) == folioId) {
            return &stay;
        }
    }
    return nullptr;
}

// The folio's invoice draft with its totals.
QJsonObject invoice(const Stay& stay, const char* total, const char* paid, const char* due) {
    const QJsonObject party = guestOf(stay).value("party").toObject();
    return QJsonObject{{"lines", QJsonArray{}},
                       {"seller", party},
                       {"buyer", party},
                       {"payment_modes", QJsonArray{}},
                       {"tax_summery", QJsonArray{}},
                       {"deleted", false},
                       {"title", "Invoice"},
                       {"category", 3},
                       {"doc_date", moment(0, 11)},
                       {"doc_no", 0},
                       {"settled", false},
                       {"discount_rt", "0.00"},
                       {"val_tot_discount", "0.00"},
                       {"val_tot_tax", "0.00"},
                       {"val_round_off", "0.00"},
                       {"val_tot_invoice_amt", total},
                       {"val_tot_invoice_amt_whole", total},
                       {"pay_paid", paid},
                       {"pay_due", due}};
}

bool overlapping(const Stay& a, const Stay& b) {
    // The end day is free again, so a stay that ends on day 3 and one that starts on day 3 can
    // share a room.
    return a.from < b.to && b.from < a.to;
}

// Rooms by type, as the demo property lists them.
QList<int> roomsOfType(int type) {
    // The order counts: storeBookings() and the automatic assignment take the first room that
    // fits. A type outside 1 to 3 gets room 20.
    switch (type) {
        case 1:
            return {1, 2, 3, 6, 7, 8, 9, 10};
        case 2:
            return {4, 5, 11, 12, 13};
        case 3:
            return {14, 15, 16, 17, 18, 19};
        default:
            return {20};
    }
}

// The new-booking form's requests: availability with prices from the bookings, blockers and the hold, and
// new folios or added bookings stored with the others for the rest of the run.
const double demoPlanMultiplier = 1.2;  // the "Breakfast included" plan

int dayOffsetOf(const QDateTime& moment) {
    // Counts calendar days and ignores the hour: today at 23:00 is 0, tomorrow at 01:00 is 1. A
    // date that couldn't be read gives 0 as well, since daysTo returns 0 for an invalid date.
    return int(QDate::currentDate().daysTo(moment.date()));
}

bool roomTaken(int room, int from, int to, bool ignoreHold, int ignoredStay = 0) {
    // A booking, the blocker or a hold can take the room, each tested with the end day left free.
    // For days 6 to 8 the hold on room 18 (5 to 7) counts, as 5 < 8 and 6 < 7; for days 7 to 9 it
    // doesn't.
    for (const Stay& stay : stays) {
        if (stay.id != ignoredStay && stay.room == room && stay.status != 3 && stay.status != 20 &&
            stay.from < to && from < stay.to) {
            return true;
        }
    }
    if ((room == 8 || room == 9) && 2 < to && from < 5) {
        return true;  // the blocker
    }
    // This must come after the bookings and the blocker: the flag sets aside the agencies' holds
    // and nothing else.
    if (ignoreHold) {
        return false;
    }
    for (const DemoHold& hold : demoHolds) {
        if (!convertedHolds().contains(hold.id) && hold.room == room && hold.from < to && from < hold.to) {
            return true;  // an agency's hold
        }
    }
    return false;
}

QJsonArray availabilityAnswer(const RecordedRequest& request) {
    QMap<QString, QString> query;
    for (const auto& entry : request.query) {
        query.insert(entry.first, entry.second);
    }
    const QDateTime start = QDateTime::fromString(query.value("start"), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(query.value("end"), Qt::ISODate);
    const int from = dayOffsetOf(start);
    // At least one day is checked. A booking by the hour that starts and ends today asks for days
    // 0 to 1; the empty range 0 to 0 would miss the bookings that start today.
    const int to = std::max(from + 1, dayOffsetOf(end));
    const bool ignoreHold = query.value("ignore_ota_block") == QLatin1String("true");
    const double multiplier = query.contains("rate_plan") ? demoPlanMultiplier : 1.0;
    const QJsonObject essentials = demoEssentials();
    QJsonArray answer;
    for (const QJsonValue& typeValue : essentials.value("room_types").toArray()) {
        const QJsonObject type = typeValue.toObject();
        const int typeId = type.value("id").toInt();
        QJsonArray free;
        QJsonArray freeNames;
        int total = 0;
        for (const QJsonValue& roomValue : essentials.value("rooms").toArray()) {
            const QJsonObject room = roomValue.toObject();
            // A disabled room is neither on the board nor offered.
            if (room.value("room_type").toObject().value("id").toInt() != typeId ||
                room.value("deleted").toBool()) {
                continue;
            }
            // `total` counts the enabled rooms of the type, taken or not. Bookings still without a
            // room hold none of them back, since roomTaken() compares room numbers.
            ++total;
            if (!roomTaken(room.value("id").toInt(), from, to, ignoreHold)) {
                free.append(room.value("id").toInt());
                freeNames.append(room.value("name").toString());
            }
        }
        // The plan's factor goes on the single night, and the total sums the same value the nights
        // are printed from. With a base price of 110 the plan gives 132 a night, and three nights
        // come to 396.
        const double price = demoRoundedUnits(type.value("price").toString().toDouble() * multiplier);
        QJsonArray nights;
        double sum = 0;
        for (int day = 0; day < std::max(1, dayOffsetOf(end) - from); ++day) {
            nights.append(QJsonObject{{"date", start.date().addDays(day).toString(Qt::ISODate)},
                                      {"price", demoAmountText(price)}});
            sum += price;
        }
        answer.append(QJsonObject{
            {"desc", ""},
            {"room_type_id", typeId},
            {"room_type_name", type.value("name").toString()},
            {"total", total},
            {"available", free.size()},
            {"available_room_ids_including_unassigned", free},
            {"available_room_ids_including_unassigned_names", freeNames},
            {"blocked", 0},
            {"pricing", QJsonObject{{"nightly_prices", nights}, {"total", demoAmountText(sum)}}}});
    }
    return answer;
}

std::deque<QByteArray> demoTexts;  // the names and agencies of bookings made in this run

const char* keptText(const QString& text) {
    // A deque keeps its elements in place when it grows at the end, and none is removed or
    // changed, so the pointer handed out stays valid for the run.
    demoTexts.push_back(text.toUtf8());
    return demoTexts.back().constData();
}

// Stores the bookings of a new-folio or add-bookings body in the folio and answers the folio.
QJsonObject storeBookings(const QJsonObject& body, int folioId, const QString& guestName, const QString& ota,
                          qint64 guestId) {
    const QDateTime start = QDateTime::fromString(body.value("start").toString(), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(body.value("end").toString(), Qt::ISODate);
    QList<int> rooms;
    for (const QJsonValue& room : body.value("rooms").toArray()) {
        rooms.append(room.toInt());
    }
    // The next id is one past the highest and at least 100, so demoFolioIsNew() and
    // demoBookingsMadeInDemo() can tell new bookings from the seeds by number.
    int nextId = firstNewBookingId;
    for (const Stay& stay : stays) {
        nextId = std::max(nextId, stay.id + 1);
    }
    const int firstId = nextId;
    for (const QJsonValue& typeValue : body.value("room_types").toArray()) {
        const QJsonObject type = typeValue.toObject();
        const int typeId = type.value("room_type_id").toInt();
        for (int i = 0; i < type.value("count").toInt(); ++i) {
            // Stays 0 if the body names no room for this booking. With two bookings of type 1 and
            // only room 7 in `rooms`, the first gets 7, which then leaves the list, and the second
            // waits unassigned.
            int room = 0;
            for (int candidate : roomsOfType(typeId)) {
                if (rooms.contains(candidate)) {
                    room = candidate;
                    rooms.removeOne(candidate);
                    break;
                }
            }
            const int stayId = nextId;
            // Each booking of the type gets the same rates under its own id. The date is used as
            // it was sent and must be yyyy-MM-dd for priceGrid() to find it. A rate set by hand is
            // stored as an override as well.
            for (const QJsonValue& rateValue : type.value("nightly_rates").toArray()) {
                const QJsonObject rate = rateValue.toObject();
                const QString key = QStringLiteral("%1__%2").arg(stayId).arg(rate.value("date").toString());
                const QString price = demoAmountText(rate.value("price"));
                bookedPrices().insert(key, price);
                if (rate.value("manual_override").toBool()) {
                    nightEdits().insert(key, price);
                }
            }
            Stay stay{nextId++,
                      keptText(guestName),
                      room,
                      typeId,
                      dayOffsetOf(start),
                      start.time().hour(),
                      dayOffsetOf(end),
                      end.time().hour(),
                      1,
                      0,
                      body.value("color_code").toInt(1),
                      keptText(ota),
                      body.value("invoice_by_hour").toBool(),
                      folioId ? folioId : 0,
                      guestId};
            stays.push_back(stay);
        }
    }
    if (!folioId) {
        for (Stay& stay : stays) {
            if (stay.id >= firstId) {
                // Until now each new booking has folio 0, which stands for a folio of its own.
                // Three bookings from id 100 all get 800 here; without this they would be spread
                // over 800, 801 and 802.
                stay.folio = 700 + firstId;
            }
        }
        // A new folio keeps what its form set on it; a hold converted into it leaves the board.
        QJsonObject header;
        for (const char* key : {"notes", "rate_plan", "price_including_tax"}) {
            if (body.contains(QLatin1String(key))) {
                header.insert(QLatin1String(key), body.value(QLatin1String(key)));
            }
        }
        folioHeaderEdits().insert(700 + firstId, header);
        if (body.value("ota_block").isDouble()) {
            convertedHolds().append(body.value("ota_block").toInt());
        }
    }
    return folioDetail(stays.back());
}

std::optional<ScriptedReply> newBookingAnswer(const RecordedRequest& request) {
    if (request.method == "GET" && request.path == "/api/rooms/availability/") {
        return ScriptedReply::json(200, availabilityAnswer(request));
    }
    const QJsonObject body = request.json().toObject();
    if (request.method == "POST" && request.path == "/api/folio/") {
        const qint64 guestId = body.value("lead_guest").toInteger();
        QString guestName = demoGuestName(guestId);
        if (guestName.isEmpty()) {
            guestName = QStringLiteral("Guest %1").arg(guestId);
        }
        return ScriptedReply::json(201,
                                   storeBookings(body, 0, guestName, body.value("ota").toString(), guestId));
    }
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The four parts are api, folio, the id and reservation. The added bookings take the guest and
    // the agency of the folio's first booking.
    if (request.method == "PATCH" && parts.size() == 4 && parts[1] == "folio" && parts[3] == "reservation") {
        Stay* owner = stayOfFolio(parts[2].toInt());
        if (!owner) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "No such folio."}});
        }
        // What is needed is read out of `owner` before storeBookings() runs, because its push_back
        // may move the stays and leave the pointer dangling.
        const int folioId = folioIdOf(*owner);
        return ScriptedReply::json(200, storeBookings(body, folioId, QString::fromUtf8(owner->guest),
                                                      QString::fromUtf8(owner->ota), owner->guestId));
    }
    return std::nullopt;
}

// A rate plan beside the base rate, so the form's plan chips have a choice.
const DemoEssentialsArea demoRatePlans([](QJsonObject& essentials) {
    // The factor sent here is the constant that availabilityAnswer() multiplies by, so the form
    // and the offered prices agree.
    essentials.insert("rate_plans", QJsonArray{QJsonObject{
                                        {"id", 1},
                                        {"name", "Breakfast included"},
                                        {"active", true},
                                        {"price_multiplier", QString::number(demoPlanMultiplier, 'f', 2)},
                                        {"absolute_amount", QJsonValue()},
                                        {"meal_plan", 2},
                                        {"room_types", QJsonArray{}},
                                        {"sell_online", false}}});
});

// Check-in, check-out, confirmation, assignment and the folio reads behind the day list's quick actions.
std::optional<ScriptedReply> folioAnswer(const RecordedRequest& request) {
    // Empty parts are skipped, so a closing slash doesn't count: /api/folio/703/prices/ has four
    // parts. The number of parts helps to tell the routes below apart.
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // api folio <id> reservation <id> <action> | api folio <id> auto-assign | api folio detail <id>
    if (parts.size() >= 3 && parts[0] == "api" && parts[1] == "folio" && parts[2] == "detail" &&
        parts.size() == 4) {
        // `detail` stands where the other routes have the folio id, so it is matched first; read
        // as a number it would be 0, which no folio has.
        if (Stay* stay = stayOfFolio(parts[3].toLongLong())) {
            return ScriptedReply::json(200, folioDetail(*stay));
        }
        return std::nullopt;
    }
    if (parts.size() == 5 && parts[0] == "api" && parts[1] == "invoice" && parts[2] == "kitchen") {
        Stay* stay = stayOfFolio(parts[4].toLongLong());
        return stay ? std::optional(ScriptedReply::json(200, invoice(*stay, "0.00", "0.00", "0.00")))
                    : std::nullopt;
    }
    if (parts.size() < 3 || parts[0] != "api" || parts[1] != "folio") {
        return std::nullopt;
    }
    Stay* folioStay = stayOfFolio(parts[2].toLongLong());
    if (!folioStay) {
        return std::nullopt;
    }
    Stay& stay = *folioStay;
    const int folioId = folioIdOf(stay);
    if (request.method == "POST" && parts.size() == 4 && parts[3] == "auto-assign") {
        // The booking screen and the day list send one booking, the folio screen all of them.
        bool assigned = false;
        for (const QJsonValue& id : request.json().toArray()) {
            Stay* wanted = stayOfBooking(folioId, id.toInteger());
            if (!wanted || wanted->room) {
                continue;
            }
            for (int room : roomsOfType(wanted->roomType)) {
                bool free = true;
                for (const Stay& other : stays) {
                    // On the start board booking 17 (type 1, days 0 to 2) finds rooms 1, 2, 3 and
                    // 6 taken, room 6 because booking 4 starts on day 1. Room 7 is booked only
                    // from day 6, so 17 goes there.
                    if (&other != wanted && other.room == room && other.status != 3 && other.status != 20 &&
                        overlapping(*wanted, other)) {
                        free = false;
                        break;
                    }
                }
                if (free) {
                    // Written at once, so the next id in the same request sees the room as taken.
                    wanted->room = room;
                    assigned = true;
                    break;
                }
            }
        }
        // An error only when no booking got a room; a part success answers 200 and leaves the rest
        // unassigned.
        if (!assigned) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "No free room of this type."}});
        }
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "POST" && parts.size() == 4 && parts[3] == "bulk-operation") {
        applyBulkAction(folioId, request.json().toObject().value("action").toString());
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "PUT" && parts.size() == 3) {
        QJsonObject header = request.json().toObject();
        // These are worked out for each answer. If they stayed in, booking() would lay the stored
        // copies over them, and an invoice generated later would not show.
        for (const char* key :
             {"id", "display_id", "invoice_room_folio", "invoice_food_folio", "lead_guest"}) {
            header.remove(QLatin1String(key));
        }
        for (const char* key : {"discount", "discount_food"}) {
            header.insert(QLatin1String(key),
                          QString::number(header.value(QLatin1String(key)).toDouble(), 'f', 2));
        }
        folioHeaderEdits().insert(folioId, header);
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "PUT" && parts.size() == 4 && parts[3] == "prices") {
        for (const QJsonValue& grid : request.json().toArray()) {
            const qint64 bookingId = grid.toObject().value("reservation_id").toInteger();
            for (const QJsonValue& night : grid.toObject().value("prices").toArray()) {
                const QJsonObject price = night.toObject();
                const QString key =
                    QStringLiteral("%1__%2").arg(bookingId).arg(price.value("date").toString());
                const QString amount = demoAmountText(price.value("price"));
                // Null is stored, not skipped, for a night that isn't set by hand: it also clears
                // the seeded 95.00 of booking 16, and the night falls back to its calculated
                // price.
                nightEdits().insert(
                    key, price.value("manual_override").toBool() ? QJsonValue(amount) : QJsonValue());
            }
        }
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "PUT" && parts.size() == 5 && parts[3] == "reservation") {
        Stay* edited = stayOfBooking(folioId, parts[4].toLongLong());
        if (!edited) {
            return std::nullopt;
        }
        const QJsonObject body = request.json().toObject();
        // A room that isn't a number, null or missing included, takes the booking out of its room.
        // The other three fields keep their value when the body lacks them.
        edited->room = body.value("room").isDouble() ? body.value("room").toInt() : 0;
        edited->roomType = body.value("room_type").toInt(edited->roomType);
        edited->adults = body.value("adults").toInt(edited->adults);
        edited->children = body.value("children").toInt(edited->children);
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "DELETE" && parts.size() == 5 && parts[3] == "reservation") {
        Stay* cancelled = stayOfBooking(folioId, parts[4].toLongLong());
        if (!cancelled) {
            return std::nullopt;
        }
        // An invoiced booking or one already cancelled is refused. A cancelled one keeps its place
        // in the list, but its room is free for others.
        if (cancelled->status != 1 && cancelled->status != 10) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "Only open bookings can be cancelled."}});
        }
        cancelled->status = 3;
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (parts.size() != 6 || parts[3] != "reservation") {
        return std::nullopt;
    }
    Stay* target = stayOfBooking(folioId, parts[4].toLongLong());
    if (!target) {
        return std::nullopt;
    }
    const QString action = parts[5];
    // Undo: a check-in can be taken back only before the check-out.
    if (request.method == "DELETE" && (action == "check-in" || action == "check-out")) {
        if (action == "check-in" && target->stage == 2) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "Revert the check-out first."}});
        }
        target->stage = action == "check-in" ? 0 : 1;
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "PUT" && action == "check-in") {
        target->stage = 1;
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "PUT" && action == "check-out") {
        target->stage = 2;
        return ScriptedReply::json(200, folioDetail(stay));
    }
    if (request.method == "POST" && action == "confirm-booking-engine-payment") {
        target->status = 1;
        return ScriptedReply::json(200, folioDetail(stay));
    }
    return std::nullopt;
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    if (std::optional<ScriptedReply> booked = newBookingAnswer(request)) {
        return booked;
    }
    if (std::optional<ScriptedReply> folio = folioAnswer(request)) {
        return folio;
    }
    // /api/folio/reservations/ also looks like a folio path, but folioAnswer() reads
    // `reservations` as number 0, finds no such folio and passes the request on to here.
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
    // The store's own demo answers every other inventory request; a booking's tab is answered here.
    const bool forBooking =
        std::any_of(request.query.cbegin(), request.query.cend(),
                    [](const auto& entry) { return entry.first == QLatin1String("room_reservation"); }) ||
        request.json().toObject().value(QStringLiteral("room_reservation")).isDouble();
    // The areas are asked in no fixed order, so this one has to leave requests without a booking
    // alone; otherwise it could answer in the store's place.
    if (!forBooking) {
        return std::nullopt;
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

// Registers this area at start-up. It stands below `stays` in the same file, so the list is built
// by then.
const DemoArea board(&answer);

}  // namespace

namespace {

QString roomName(int roomId) {
    for (const QJsonValue& room : demoEssentials().value("rooms").toArray()) {
        if (room.toObject().value("id").toInt() == roomId) {
            return room.toObject().value("name").toString();
        }
    }
    return QString::number(roomId);
}

}  // namespace

qint64 demoFolioDisplayId(qint64 folioId) {
    return 300 + folioId;
}

std::optional<DemoFolioCharges> demoFolioCharges(qint64 folioId) {
    // None means that no booking has the folio; a folio with only cancelled bookings still gives a
    // buyer, but no nights.
    std::optional<DemoFolioCharges> charges;
    for (const Stay& stay : stays) {
        if (folioIdOf(stay) != folioId) {
            continue;
        }
        // The folio's first booking supplies the buyer and the tax setting. This comes before the
        // check for cancelled bookings, so a cancelled one can supply them too.
        if (!charges) {
            charges = DemoFolioCharges{QString::fromUtf8(stay.guest), {}};
            charges->buyer = guestOf(stay).value("party").toObject();
            charges->pricesIncludeTax =
                booking(stay).value("folio").toObject().value("price_including_tax").toBool(true);
        }
        if (stay.status == 3 || stay.status == 20) {
            continue;
        }
        const QString room = stay.room ? QStringLiteral("Room %1").arg(roomName(stay.room))
                                       : QStringLiteral("Room to be assigned");
        charges->extras.append(demoBookingExtras(folioId, stay.id));
        for (const QJsonValue& night : priceGrid(stay)) {
            const QJsonObject price = night.toObject();
            // A price set by hand is a text and wins; null leaves the calculated one. Until
            // edited, booking 16 is charged 95.00 for its first night and 140.00 for each of the
            // other three.
            const QJsonValue override = price.value("manual_override");
            const QString text =
                override.isString() ? override.toString() : price.value("calculated_price").toString();
            charges->nights.append(
                DemoFolioNight{room, price.value("date").toString().left(10), demoMinor(text)});
        }
    }
    return charges;
}

bool demoFolioIsNew(qint64 folioId) {
    for (const Stay& stay : stays) {
        if (folioIdOf(stay) == folioId) {
            // The first booking decides. One added to a seeded folio stands behind the seeds in
            // the list, so 703 stays an old folio even with booking 100 on it.
            return stay.id >= firstNewBookingId;
        }
    }
    return false;
}

void demoFolioInvoiced(qint64 folioId) {
    for (Stay& stay : stays) {
        // Only open bookings move on. With status 2 they can no longer be cancelled, and the bulk
        // actions skip them.
        if (folioIdOf(stay) == folioId && stay.status == 1) {
            stay.status = 2;
        }
    }
}

QJsonArray demoBookingsMadeInDemo() {
    QJsonArray list;
    for (const Stay& stay : stays) {
        if (stay.id >= firstNewBookingId) {
            list.append(booking(stay));
        }
    }
    return list;
}

std::optional<DemoRoomGuest> demoRoomGuest(int roomId) {
    // One room can have a guest in house and another who arrives today, so both are gathered into
    // one record, whichever comes first in the list. None is returned when nobody is in house and
    // nobody arrives today.
    std::optional<DemoRoomGuest> found;
    for (const Stay& stay : stays) {
        if (stay.room != roomId || stay.status == 3 || stay.status == 20) {
            continue;
        }
        if (stay.stage == 1) {
            // Starts from what was found so far, so an arrival seen earlier is kept, while the
            // name goes to the guest in house.
            DemoRoomGuest guest = found.value_or(DemoRoomGuest{});
            guest.name = QString::fromUtf8(stay.guest);
            guest.inHouse = true;
            guest.departing = stay.to == 0;
            guest.departure = guest.departing ? moment(stay.to, stay.toHour) : QString();
            found = guest;
        } else if (stay.stage == 0 && stay.from == 0) {
            DemoRoomGuest guest = found.value_or(DemoRoomGuest{});
            if (!guest.inHouse) {
                guest.name = QString::fromUtf8(stay.guest);
            }
            guest.arriving = true;
            guest.arrival = moment(stay.from, stay.fromHour);
            found = guest;
        }
    }
    return found;
}
