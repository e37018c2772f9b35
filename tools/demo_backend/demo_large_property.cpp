/*
 * Swaps the demo's answers for those of a property with many rooms and bookings. answerBody takes
 * a request and the demo's reply to it, and for five GET addresses returns a new body; the other
 * functions each build one of those lists. Nothing is stored: the lists come from loop counters
 * and a generator with a fixed seed, with dates counted from the first day of the requested
 * window. The lists fit together only through the room numbering, ids running from 1 through the
 * types in turn, so essentials, roomStates and bookingsAnswer must keep the same formula.
 */
#include "demo_large_property.h"

#include "demo_property.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <random>

namespace large_property {
namespace {

// Used for the blockers and for the holds. With 30 of each, the highest room id named is 295, so
// the property needs at least that many rooms.
constexpr int blockerCount = 30;

// The offset may be negative: bookings are created at day -20. The text carries no time zone.
QString moment(const QDate& firstDay, int dayOffset, int hour) {
    return QDateTime(firstDay.addDays(dayOffset), QTime(hour, 0))
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The id makes the name, email and phone number distinct: guest 7 gets the number 1701234007. The
// guest and its party share the id.
QJsonObject guestJson(int id) {
    const QJsonObject party{{"id", id},
                            {"name", QStringLiteral("Guest number %1 Example-Family").arg(id)},
                            {"email", QStringLiteral("guest%1@example.com").arg(id)},
                            {"contact_number_country_code", 49},
                            {"contact_number", 1701234000LL + id},
                            {"address", "12 Harbour Road"},
                            {"city_district_town", "Hamburg"},
                            {"pincode", "20095"},
                            {"state", "Hamburg"},
                            {"country", "DE"},
                            {"tax_number", QJsonValue()}};
    return QJsonObject{{"party", party},       {"id", id},
                       {"id_card_type", 1},    {"id_card_number", "X1"},
                       {"nationality", "DE"},  {"dob", QJsonValue()},
                       {"loyalty_tier", 1},    {"notes", ""},
                       {"food_allergies", ""}, {"special_requests", ""},
                       {"tags", QJsonArray{}}};
}

// The demo property's first room type and room, renamed and renumbered for the large property.
QJsonObject essentials(QJsonObject demo) {
    // Copying an existing entry keeps every field the demo gives a type or a room, so only the
    // ones that must differ are set below.
    const QJsonObject typeModel = demo.value(QStringLiteral("room_types")).toArray().first().toObject();
    const QJsonObject roomModel = demo.value(QStringLiteral("rooms")).toArray().first().toObject();
    QJsonArray types;
    QJsonArray rooms;
    for (int t = 1; t <= typeCount; ++t) {
        QJsonObject type = typeModel;
        type.insert(QStringLiteral("id"), t);
        type.insert(QStringLiteral("name"), QStringLiteral("Type %1").arg(t));
        types.append(type);
        for (int r = 0; r < roomsPerType; ++r) {
            QJsonObject room = roomModel;
            // Ids run on without gaps, so the first room of type 2 follows the last of type 1.
            // roomStates and bookingsAnswer work the type back out of this id.
            room.insert(QStringLiteral("id"), (t - 1) * roomsPerType + r + 1);
            // Type 3 with r = 4 gives room "304". Names stay unique as long as a type has no more
            // than 100 rooms.
            room.insert(QStringLiteral("name"), QString::number(100 * t + r));
            // The room holds its whole type, not just the id, so the type must be finished before
            // it is put in.
            room.insert(QStringLiteral("room_type"), type);
            rooms.append(room);
        }
    }
    // Inserting replaces the demo's two lists; the rest of the essentials passes through
    // unchanged.
    demo.insert(QStringLiteral("room_types"), types);
    demo.insert(QStringLiteral("rooms"), rooms);
    return demo;
}

// Staggers the blockers by a day and ten rooms each: i = 2 blocks rooms 21 and 22 from day 2 to
// day 5.
QJsonArray blockers(const QDate& firstDay) {
    QJsonArray list;
    for (int i = 0; i < blockerCount; ++i) {
        list.append(QJsonObject{{"id", i + 1},
                                {"start", moment(firstDay, i, 0)},
                                {"end", moment(firstDay, i + 3, 0)},
                                {"rooms", QJsonArray{i * 10 + 1, i * 10 + 2}},
                                {"reason", QStringLiteral("Maintenance work %1").arg(i)}});
    }
    return list;
}

// Uses the fifth room of each ten, which blockers never takes: i = 2 holds room 25 from day 4 to
// day 8.
QJsonArray holds(const QDate& firstDay) {
    QJsonArray list;
    for (int i = 0; i < blockerCount; ++i) {
        list.append(QJsonObject{{"id", i + 1},
                                {"uid", QStringLiteral("ota-hold-%1").arg(i + 1)},
                                {"source", QJsonObject{{"id", i + 1}, {"room", i * 10 + 5}, {"ota", "BDC"}}},
                                {"start", moment(firstDay, i + 2, 0)},
                                {"end", moment(firstDay, i + 6, 0)}});
    }
    return list;
}

// Every room's housekeeping state: nobody in the rooms, their states taking turns.
QJsonArray roomStates() {
    // Seven entries to match the id % 7 below. Room 1 gets 20, and room 7 starts again at the
    // first entry.
    const int codes[] = {10, 20, 30, 40, 10, 10, 30};
    QJsonArray list;
    for (int id = 1; id <= typeCount * roomsPerType; ++id) {
        // The reverse of the id formula in essentials. Taking 1 off first keeps the last room of a
        // type from counting as part of the next.
        const int type = (id - 1) / roomsPerType + 1;
        list.append(QJsonObject{{"room_id", id},
                                {"room_name", QString::number(100 * type + (id - 1) % roomsPerType)},
                                {"room_type_name", QStringLiteral("Type %1").arg(type)},
                                {"condition", 1},
                                {"board_status", codes[id % 7]},
                                {"in_house", false},
                                {"arriving", false},
                                {"departing", false},
                                {"skip_daily_service", false},
                                {"open_task_count", 0}});
    }
    return list;
}

// QJsonDocument takes an array or an object, so the two are told apart here. Any other value comes
// out as an empty object.
QByteArray compact(const QJsonValue& value) {
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The first day of the window a request names in its "start" query, as the board sends it.
QDate windowStart(const RecordedRequest& request) {
    // Only the first ten characters are read, so a date with a time after it works too. Without a
    // usable start the window begins today.
    const QDate start = QDate::fromString(request.queryValue(QStringLiteral("start")).left(10), Qt::ISODate);
    return start.isValid() ? start : QDate::currentDate();
}

int windowLength(const RecordedRequest& request) {
    const QDate end = QDate::fromString(request.queryValue(QStringLiteral("end")).left(10), Qt::ISODate);
    // Without a usable end the window is 28 days long.
    const qint64 days = end.isValid() ? windowStart(request).daysTo(end) : 28;
    // An end on or before the start still gives 1 day, and longer windows are cut to 70.
    return static_cast<int>(std::clamp<qint64>(days, 1, 70));
}

}  // namespace

// The same first day and length give the same bookings each time. windowDays must be at least -2,
// or the range of start days would be upside down; windowLength gives 1 or more.
QByteArray bookingsAnswer(QDate firstDay, int windowDays) {
    // The fixed seed makes the list repeatable. Each booking takes its draws in a fixed order, so
    // adding, removing or moving one changes all that follow.
    std::mt19937 random(20250301);
    std::uniform_int_distribution<int> roomOf(1, typeCount * roomsPerType);
    // Starting up to three days early lets some stays already be under way when the window opens.
    std::uniform_int_distribution<int> startOf(-3, windowDays - 1);
    std::uniform_int_distribution<int> nightsOf(1, 5);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> colorOf(1, 5);
    const char* const agencies[] = {"", "", "BDC", "EXP", "ABB"};
    QJsonArray list;
    for (int id = 1; id <= bookingCount; ++id) {
        const int room = roomOf(random);
        const int start = startOf(random);
        const int end = start + nightsOf(random);
        // About 5 in 100 bookings have no room. They still name a room type, taken from the room
        // that was drawn.
        const bool assigned = percent(random) < 95;
        // One draw decides the whole progress of a stay, so the states nest: below 40 the guest
        // has checked in, below 15 also checked out, and below 5 the room status is 2 as well. No
        // booking is checked out without being checked in.
        const int stage = percent(random);
        // Two more draws happen inside this list, the colour before the agency, since a braced
        // list is evaluated from left to right. Two of the five agency entries are empty. Booking
        // 7 gets folio 10007 with display id 20007.
        const QJsonObject folio{{"id", 10000 + id},
                                {"display_id", 20000 + id},
                                {"invoice_by_hour", false},
                                {"merged_invoice", false},
                                {"color_code", colorOf(random)},
                                {"ota", agencies[percent(random) % 5]},
                                {"notes", ""},
                                {"price_including_tax", true},
                                {"invoice_room_folio", QJsonValue()},
                                {"invoice_food_folio", QJsonValue()},
                                {"discount", "0.00"},
                                {"discount_food", "0.00"},
                                {"rate_plan", QJsonValue()}};
        list.append(
            QJsonObject{{"id", id},
                        {"created", moment(firstDay, -20, 9)},
                        {"room", assigned ? QJsonValue(room) : QJsonValue()},
                        {"room_type", (room - 1) / roomsPerType + 1},
                        {"checkin", stage < 40 ? QJsonValue(moment(firstDay, start, 15)) : QJsonValue()},
                        {"checkout", stage < 15 ? QJsonValue(moment(firstDay, end, 10)) : QJsonValue()},
                        {"start", moment(firstDay, start, 14)},
                        {"end", moment(firstDay, end, 11)},
                        {"meal_plan", 2},
                        {"status_room", stage < 5 ? 2 : 1},
                        {"status_food", 0},
                        {"adults", 2},
                        {"children", 0},
                        {"notes", ""},
                        {"kitchen_notes", ""},
                        {"skip_daily_service", false},
                        {"board_status", 10},
                        {"guest", guestJson(id)},
                        {"folio", folio},
                        {"tags", QJsonArray{}},
                        {"booking_sessions", QJsonArray{}}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Failed replies and requests other than GET are left alone. An empty result means there is no
// replacement body for this request.
std::optional<QByteArray> answerBody(const RecordedRequest& request, const ScriptedReply& demoReply) {
    if (request.method != QLatin1String("GET") || demoReply.status != 200) {
        return std::nullopt;
    }
    const QString& path = request.path;
    if (path == QLatin1String("/api/user/essentials/")) {
        // The only case that builds on the demo's own body; the others need just the request, or
        // nothing at all.
        return compact(essentials(QJsonDocument::fromJson(demoReply.body).object()));
    }
    if (path == QLatin1String("/api/folio/reservations/")) {
        return bookingsAnswer(windowStart(request), windowLength(request));
    }
    if (path == QLatin1String("/api/reservation-blocker/")) {
        return compact(blockers(windowStart(request)));
    }
    if (path == QLatin1String("/api/ota/")) {
        return compact(holds(windowStart(request)));
    }
    if (path == QLatin1String("/api/housekeeping/rooms/")) {
        // Covers every room whatever window was asked for.
        return compact(roomStates());
    }
    return std::nullopt;
}

}  // namespace large_property
