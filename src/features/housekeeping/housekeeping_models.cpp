/*
 * Converts housekeeping records between JSON objects and plain structs, one fromJson and toJson
 * pair per record. Reading goes key by key through the json helpers, whose require and optional
 * variants decide whether a field has to be there, and small local wrappers add the fallbacks.
 * Writing puts down the full set of keys and turns an empty optional into an explicit null. The
 * functions share no state, so they can be called in any order, but each key string has to stay
 * the same in both directions of a pair.
 */
#include "features/housekeeping/housekeeping_models.h"

#include "core/json_read.h"

#include <QJsonValue>

namespace {

qint64 integer(const QJsonObject& json, const char* key) {
    return json::requireTruncatedInt(json, QString::fromLatin1(key));
}

std::optional<qint64> optionalInteger(const QJsonObject& json, const char* key) {
    return json::optionalTruncatedInt(json, QString::fromLatin1(key));
}

// An empty result from the optional read counts as false, so a row without the key still loads and
// the struct can hold a plain bool.
bool flag(const QJsonObject& json, const char* key) {
    return json::optionalBool(json, QString::fromLatin1(key)).value_or(false);
}

// The two branches are both spelled as QJsonValue because a conditional expression needs one
// common type; the null keeps the key in the object instead of dropping it.
QJsonValue orNull(const std::optional<qint64>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Milliseconds are kept in the text. The offset follows the value's time spec: a UTC time ends in
// Z, a local time has no suffix. An invalid QDateTime becomes an empty string, not null.
QJsonValue moment(const QDateTime& value) {
    return value.toString(Qt::ISODateWithMs);
}

QJsonValue orNull(const std::optional<QDateTime>& value) {
    return value ? moment(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

// Ids, names, condition and board status go through the require helpers, while guest, reservation,
// folio and the expected times may be absent, as for a room without a booking.
RoomBoardRow RoomBoardRow::fromJson(const QJsonObject& json) {
    RoomBoardRow row;
    row.roomId = integer(json, "room_id");
    row.roomName = json::requireString(json, "room_name");
    row.roomTypeName = json::requireString(json, "room_type_name");
    row.condition = integer(json, "condition");
    row.boardStatus = integer(json, "board_status");
    row.inHouse = flag(json, "in_house");
    row.arriving = flag(json, "arriving");
    row.departing = flag(json, "departing");
    row.guestName = json::optionalString(json, "guest_name");
    row.reservationId = optionalInteger(json, "reservation_id");
    row.folioId = optionalInteger(json, "folio_id");
    row.expectedArrival = json::optionalDateTime(json, "expected_arrival");
    row.expectedDeparture = json::optionalDateTime(json, "expected_departure");
    row.skipDailyService = flag(json, "skip_daily_service");
    // No count is read as no open tasks, so the field is a plain number and toJson writes 0 where
    // the source had nothing.
    row.openTaskCount = optionalInteger(json, "open_task_count").value_or(0);
    row.assignedStaffName = json::optionalString(json, "assigned_staff_name");
    row.outOfOrderReason = json::optionalString(json, "out_of_order_reason");
    return row;
}

// Keys and optional handling mirror fromJson; a field added to the struct has to be added in both
// places or it is lost on a round trip.
QJsonObject RoomBoardRow::toJson() const {
    return QJsonObject{{"room_id", roomId},
                       {"room_name", roomName},
                       {"room_type_name", roomTypeName},
                       {"condition", condition},
                       {"board_status", boardStatus},
                       {"in_house", inHouse},
                       {"arriving", arriving},
                       {"departing", departing},
                       {"guest_name", orNull(guestName)},
                       {"reservation_id", orNull(reservationId)},
                       {"folio_id", orNull(folioId)},
                       {"expected_arrival", orNull(expectedArrival)},
                       {"expected_departure", orNull(expectedDeparture)},
                       {"skip_daily_service", skipDailyService},
                       {"open_task_count", openTaskCount},
                       {"assigned_staff_name", orNull(assignedStaffName)},
                       {"out_of_order_reason", orNull(outOfOrderReason)}};
}

// Room and hall are read independently and nothing here checks that exactly one is set;
// TaskBoardLookups::locationName settles the case by looking at the room first.
HousekeepingTask HousekeepingTask::fromJson(const QJsonObject& json) {
    HousekeepingTask task;
    task.id = integer(json, "id");
    task.created = json::requireDateTime(json, "created");
    task.updated = json::requireDateTime(json, "updated");
    task.taskType = integer(json, "task_type");
    task.status = integer(json, "status");
    task.notes = json::requireString(json, "notes");
    task.completedAt = json::optionalDateTime(json, "completed_at");
    task.room = optionalInteger(json, "room");
    task.hall = optionalInteger(json, "hall");
    task.assignedStaff = optionalInteger(json, "assigned_staff");
    task.serviceDate = json::optionalDateTime(json, "service_date");
    // The fallback 1 equals the struct's own default, so a task read without a trigger and one
    // built in code carry the same value.
    task.trigger = optionalInteger(json, "trigger").value_or(1);
    task.reservation = optionalInteger(json, "reservation");
    return task;
}

// Writes the whole record, including id and both timestamps; createHousekeepingTask posts this
// object as it is.
QJsonObject HousekeepingTask::toJson() const {
    return QJsonObject{{"id", id},
                       {"created", moment(created)},
                       {"updated", moment(updated)},
                       {"task_type", taskType},
                       {"status", status},
                       {"notes", notes},
                       {"completed_at", orNull(completedAt)},
                       {"room", orNull(room)},
                       {"hall", orNull(hall)},
                       {"assigned_staff", orNull(assignedStaff)},
                       {"service_date", orNull(serviceDate)},
                       {"trigger", trigger},
                       {"reservation", orNull(reservation)}};
}

// The braces fill the members by position, in the order id, label, role. Since id and role are
// both qint64, swapping their declarations would still compile and exchange the values.
HousekeepingStaff HousekeepingStaff::fromJson(const QJsonObject& json) {
    return HousekeepingStaff{integer(json, "id"), json::requireString(json, "label"), integer(json, "role")};
}

QJsonObject HousekeepingStaff::toJson() const {
    return QJsonObject{{"id", id}, {"label", label}, {"role", role}};
}
