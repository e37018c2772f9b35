/*
 * Answers the housekeeping requests of the demo backend from two stores, roomStates() and tasks(),
 * which fill on first use and are then changed in place through the references they return.
 * answer() compares method plus path and gives nullopt for a route it doesn't know. The room board
 * joins three sources by room id: the room list from demoEssentials(), the status held here and
 * the guest from demoRoomGuest(). Task edits go into the same list that the task listing filters,
 * so they show in the next listing.
 */
#include "demo_areas.h"
#include "demo_property.h"
#include "demo_room_guests.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

// Housekeeping of the demo property, kept in memory while the demo runs: the room board with every status,
// the room status action, the staff and the tasks of the last days with create, edit, bulk status and bulk
// assignment.
namespace {

// Text in local time with no zone mark, counted from today: on 10 May, moment(-1, 7, 6) gives 9
// May at 07:06:00. Hour and minute must form a valid QTime.
QString moment(int dayOffset, int hour, int minute = 0) {
    const QDate day = QDate::currentDate().addDays(dayOffset);
    return QDateTime(day, QTime(hour, minute)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A room's own housekeeping; who is in it, arriving or leaving comes from the board's bookings.
struct RoomState {
    int boardStatus;
    // Not owned: it points at a string literal, and null means the board row carries no reason at
    // all.
    const char* outOfOrderReason;
    int openTasks;
    bool skipDailyService;
};

std::map<int, RoomState>& roomStates() {
    // Built once, on the first call. Callers get a reference, so a status set by one request is
    // what the next one reads, until the process ends.
    static std::map<int, RoomState> states = [] {
        std::map<int, RoomState> initial;
        // One code for each room id, read at room - 1, so the list must stay as long as the loop:
        // room 9 takes codes[8], which is 70.
        const int codes[] = {30, 40, 10, 20, 10, 50, 10, 60, 70, 10, 20, 10, 10, 30, 30, 10, 10, 10, 20, 40};
        for (int room = 1; room <= 20; ++room) {
            initial[room] = RoomState{codes[room - 1], nullptr, 0, false};
        }
        // These whole records replace the ones from the loop, so a new status for rooms 1 to 4 or
        // 9 has to be set here, not just in codes.
        initial[1] = RoomState{30, nullptr, 0, true};
        initial[2] = RoomState{40, nullptr, 1, false};
        initial[3] = RoomState{10, nullptr, 0, false};
        initial[4] = RoomState{20, nullptr, 2, false};
        initial[9] = RoomState{70, "Water leak in the bathroom", 1, false};
        return initial;
    }();
    return states;
}

QJsonArray roomBoard() {
    const QJsonArray rooms = demoEssentials().value(QStringLiteral("rooms")).toArray();
    QJsonArray rows;
    for (const QJsonValue& value : rooms) {
        const QJsonObject room = value.toObject();
        const int id = room.value(QStringLiteral("id")).toInt();
        // operator[] adds a zeroed record for an id outside 1 to 20, so such a room shows status 0
        // with no tasks. References into a std::map survive later inserts, which keeps state valid
        // for the rest of the pass.
        const RoomState& state = roomStates()[id];
        const std::optional<DemoRoomGuest> guest = demoRoomGuest(id);
        const bool inHouse = guest ? guest->inHouse : false;
        const bool arriving = guest && guest->arriving;
        const bool departing = guest && guest->departing;
        QJsonObject row{{"room_id", id},
                        {"room_name", room.value(QStringLiteral("name"))},
                        {"room_type_name", room.value(QStringLiteral("room_type")).toObject().value("name")},
                        {"condition", 1},
                        {"board_status", state.boardStatus},
                        {"in_house", inHouse},
                        {"arriving", arriving},
                        {"departing", departing},
                        {"skip_daily_service", state.skipDailyService},
                        {"open_task_count", state.openTasks}};
        // Guest name, arrival, departure and reason are left out of the row when they don't apply,
        // rather than sent as null, so a reader has to test for the key.
        if (guest) {
            row.insert("guest_name", guest->name);
        }
        if (arriving) {
            row.insert("expected_arrival", guest->arrival);
        }
        if (departing) {
            row.insert("expected_departure", guest->departure);
        }
        if (state.outOfOrderReason) {
            row.insert("out_of_order_reason", QString::fromUtf8(state.outOfOrderReason));
        }
        rows.append(row);
    }
    return rows;
}

// The status a room action leaves: clean and dirty keep whether the room is occupied.
int statusAfter(int current, int action) {
    // Occupancy is told from the old code alone. Action 1 turns 40 into 30 but 20 into 10; a room
    // at 60 or 70 counts as unoccupied, so action 2 takes it to 20.
    const bool occupied = current == 30 || current == 40 || current == 50;
    switch (action) {
        case 1:
            return occupied ? 30 : 10;
        case 2:
            return occupied ? 40 : 20;
        case 3:
            return 60;
        case 4:
            return 50;
        default:
            return current;
    }
}

QJsonArray staff() {
    return QJsonArray{QJsonObject{{"id", 1}, {"label", "Priya Nair"}, {"role", 20}},
                      QJsonObject{{"id", 2}, {"label", "Tom Weber"}, {"role", 20}},
                      QJsonObject{{"id", 3}, {"label", "Lina Haddad"}, {"role", 20}}};
}

// room, hall and assigned are ids or JSON null. Only status 4 gets a completion time, noon of that
// day. The id supplies the creation minute, so task 2 is created at 07:02, and the remainder keeps
// larger ids within the hour.
QJsonObject task(int id, int dayOffset, int type, int status, const char* notes, QJsonValue room,
                 QJsonValue hall, QJsonValue assigned, int trigger, bool withServiceDate = true) {
    return QJsonObject{{"id", id},
                       {"created", moment(dayOffset, 7, id % 60)},
                       {"updated", moment(dayOffset, 8)},
                       {"task_type", type},
                       {"status", status},
                       {"notes", QString::fromUtf8(notes)},
                       {"completed_at", status == 4 ? QJsonValue(moment(dayOffset, 12)) : QJsonValue()},
                       {"room", room},
                       {"hall", hall},
                       {"assigned_staff", assigned},
                       {"service_date", withServiceDate ? QJsonValue(moment(dayOffset, 0)) : QJsonValue()},
                       {"trigger", trigger},
                       {"reservation", QJsonValue()}};
}

// The dates are worked out once, at the first call, and stay put if the demo runs past midnight.
// Loops that take QJsonObject& from this list edit the stored task itself.
QList<QJsonObject>& tasks() {
    static QList<QJsonObject> list{
        task(1, 0, 1, 1, "Departure clean, check the minibar", 1, QJsonValue(), 1, 30),
        task(2, 0, 1, 2, "", 2, QJsonValue(), 2, 20),
        task(3, 0, 3, 1, "Inspect before the 15:00 arrival", 3, QJsonValue(), QJsonValue(), 10),
        task(4, 0, 2, 3, "Leak under the sink, plumber called", 9, QJsonValue(), 3, 1),
        task(5, 0, 1, 1, "Set up 40 chairs, \"theatre\" style", QJsonValue(), 1, QJsonValue(), 1),
        task(6, -1, 1, 4, "", 4, QJsonValue(), 1, 20),
        task(7, -1, 1, 4, "Extra towels", 5, QJsonValue(), 2, 40),
        task(8, -1, 2, 1, "Air conditioning noisy", 8, QJsonValue(), QJsonValue(), 1, false),
        task(9, -2, 1, 4, "", 6, QJsonValue(), 3, 30),
        task(10, -3, 3, 4, "", 7, QJsonValue(), 1, 10),
    };
    return list;
}

int nextTaskId() {
    // One above the highest id in use: 11 after the ten seeded tasks, 1 for an empty list.
    int next = 1;
    for (const QJsonObject& stored : tasks()) {
        next = std::max(next, stored.value("id").toInt() + 1);
    }
    return next;
}

QJsonObject body(const RecordedRequest& request) {
    // Text that isn't a JSON object comes out as an empty object, so the handlers then see no ids.
    return QJsonDocument::fromJson(request.body).object();
}

QList<int> ids(const QJsonValue& value) {
    QList<int> list;
    for (const QJsonValue& id : value.toArray()) {
        list.append(id.toInt());
    }
    return list;
}

bool mine(const QJsonObject& stored) {
    // Staff id 1 stands for the person asking. A null or missing assignee reads as 0 and so isn't
    // a match.
    return stored.value("assigned_staff").toInt() == 1;
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("GET /api/housekeeping/rooms/")) {
        return ScriptedReply::json(200, roomBoard());
    }
    if (route == QLatin1String("POST /api/housekeeping/rooms/status/")) {
        const QJsonObject sent = body(request);
        const int action = sent.value("action").toInt();
        for (int room : ids(sent.value("room_ids"))) {
            RoomState& state = roomStates()[room];
            state.boardStatus = statusAfter(state.boardStatus, action);
        }
        return ScriptedReply::json(200, QJsonObject{{"updated", sent.value("room_ids").toArray().size()}});
    }
    if (route == QLatin1String("GET /api/housekeeping/staff/")) {
        return ScriptedReply::json(200, staff());
    }
    if (route == QLatin1String("GET /api/rooms/")) {
        return ScriptedReply::json(200, demoEssentials().value(QStringLiteral("rooms")));
    }
    if (route == QLatin1String("GET /api/hall/")) {
        return ScriptedReply::json(200, demoEssentials().value(QStringLiteral("halls")));
    }
    if (route == QLatin1String("GET /api/housekeeping/")) {
        const QDate start = QDate::fromString(request.queryValue("start"), Qt::ISODate);
        const QDate end = QDate::fromString(request.queryValue("end"), Qt::ISODate);
        QJsonArray answer;
        for (const QJsonObject& stored : tasks()) {
            // A task without a service date is placed by its creation day: task 8 has none, so it
            // is listed under the day before the seeding.
            const QString when = stored.value("service_date").isString()
                                     ? stored.value("service_date").toString()
                                     : stored.value("created").toString();
            const QDate day = QDateTime::fromString(when, Qt::ISODate).date();
            if (day < start || day > end) {
                continue;
            }
            if (request.queryValue("open_only") == QLatin1String("true") &&
                stored.value("status").toInt() == 4) {
                continue;
            }
            if (request.queryValue("mine") == QLatin1String("true") && !mine(stored)) {
                continue;
            }
            answer.append(stored);
        }
        return ScriptedReply::json(200, answer);
    }
    if (route == QLatin1String("POST /api/housekeeping/")) {
        QJsonObject created = body(request);
        // These inserts come after the body is read, so an id or service date sent by the client
        // is overwritten; the rest is stored as sent.
        created.insert("id", nextTaskId());
        created.insert("service_date", moment(0, 0));
        tasks().prepend(created);
        return ScriptedReply::json(201, created);
    }
    if (request.method == QLatin1String("PUT") &&
        request.path.startsWith(QLatin1String("/api/housekeeping/"))) {
        // The path starts with a slash, so part 0 is empty and /api/housekeeping/7/ has its id in
        // part 3. Text there that isn't a number gives 0 and ends in the 404.
        const int id = request.path.section(QLatin1Char('/'), 3, 3).toInt();
        const QJsonObject sent = body(request);
        for (QJsonObject& stored : tasks()) {
            if (stored.value("id").toInt() == id) {
                // A merge, not a replacement: keys absent from the body keep their stored values.
                for (auto key = sent.begin(); key != sent.end(); ++key) {
                    stored.insert(key.key(), key.value());
                }
                stored.insert("updated", moment(0, QTime::currentTime().hour()));
                return ScriptedReply::json(200, stored);
            }
        }
        return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
    }
    if (route == QLatin1String("POST /api/housekeeping/bulk-update-status/") ||
        route == QLatin1String("POST /api/housekeeping/bulk-assign/")) {
        const QJsonObject sent = body(request);
        const QList<int> chosen = ids(sent.value("task_ids"));
        const bool status = route.contains(QLatin1String("status"));
        for (QJsonObject& stored : tasks()) {
            if (chosen.contains(stored.value("id").toInt())) {
                if (status) {
                    stored.insert("status", sent.value("status"));
                } else {
                    // JSON null clears the assignee. If the body lacks the key, value() gives
                    // Undefined and insert() removes the field; mine() reads both as 0.
                    stored.insert("assigned_staff", sent.value("assigned_staff"));
                }
            }
        }
        return ScriptedReply::json(200, QJsonObject{{"updated", chosen.size()}});
    }
    return std::nullopt;
}

const DemoArea housekeeping(&answer);

// The codes the housekeeping boards key on.
const DemoConfigArea housekeepingConfig([](QJsonObject& config) {
    // Builds an array of [code, label] pairs rather than an object, whose keys would be text and
    // sorted, so codes stay numbers in the order given.
    auto pairs = [](std::initializer_list<std::pair<int, const char*>> entries) {
        QJsonArray list;
        for (const auto& [code, label] : entries) {
            list.append(QJsonArray{code, QString::fromUtf8(label)});
        }
        return list;
    };
    config.insert("housekeeping_task_types", pairs({{1, "Cleaning"}, {2, "Maintenance"}, {3, "Inspection"}}));
    // Code 4 is also written into task() and the open_only filter, so renumbering it means
    // changing all three.
    config.insert("housekeeping_task_status",
                  pairs({{1, "Pending"}, {2, "In progress"}, {3, "On hold"}, {4, "Done"}}));
    config.insert(
        "housekeeping_triggers",
        pairs({{1, "Manual"}, {10, "Arrival"}, {20, "Stay-over"}, {30, "Departure"}, {40, "Guest request"}}));
});

}  // namespace
