/*
 * Sends the housekeeping requests and turns the answers into typed records. Each operation builds
 * a query or JSON body, awaits the shared HttpClient and passes the response to an answer helper:
 * lists and single tasks are decoded with the model's fromJson, while the bulk operations return
 * the answer as a JSON object. The class keeps no state of its own, so a caller that needs fresh
 * tasks after a bulk change has to fetch them again.
 */
#include "features/housekeeping/housekeeping_service.h"

#include "core/http_client.h"
#include "core/utilities.h"
#include "shared/service_support.h"

#include <QJsonArray>

namespace {

// Keeps order and duplicates as given. An empty list gives an empty array, and the callers still
// send the request.
QJsonArray idArray(const QList<qint64>& ids) {
    QJsonArray array;
    for (qint64 id : ids) {
        array.append(id);
    }
    return array;
}

// A missing id is sent as an explicit null, so the key is present in the body even when there is
// no value.
QJsonValue idOrNull(const std::optional<qint64>& id) {
    return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

}  // namespace

QCoro::Task<QList<RoomBoardRow>> HousekeepingService::fetchRoomBoard() {
    co_return listAnswer<RoomBoardRow>(
        co_await HttpClient::instance().get(QStringLiteral("/api/housekeeping/rooms/")),
        &RoomBoardRow::fromJson);
}

// The list is taken by value because a coroutine copies such parameters into its frame; a
// reference could dangle once the caller's list is gone.
QCoro::Task<QJsonObject> HousekeepingService::setRoomStatus(QList<qint64> roomIds, RoomStatusAction action) {
    // The enum's numbers are the wire values, for example markDirty goes out as 2, so renumbering
    // RoomStatusAction changes the request.
    const QJsonObject body{{"room_ids", idArray(roomIds)}, {"action", static_cast<int>(action)}};
    co_return mapAnswer(
        co_await HttpClient::instance().post(QStringLiteral("/api/housekeeping/rooms/status/"), body));
}

QCoro::Task<QList<HousekeepingStaff>> HousekeepingService::fetchStaff() {
    co_return listAnswer<HousekeepingStaff>(
        co_await HttpClient::instance().get(QStringLiteral("/api/housekeeping/staff/")),
        &HousekeepingStaff::fromJson);
}

QCoro::Task<QList<HousekeepingTask>> HousekeepingService::fetchHousekeepingTasks(QDate start, QDate end,
                                                                                 bool mine, bool openOnly) {
    // Both dates are always sent, formatted as days without a time; start and end are neither
    // compared nor swapped here.
    QueryParams query{{QStringLiteral("start"), pythonDateFmt.format(start)},
                      {QStringLiteral("end"), pythonDateFmt.format(end)}};
    if (openOnly) {
        query.append({QStringLiteral("open_only"), QStringLiteral("true")});
    }
    if (mine) {
        query.append({QStringLiteral("mine"), QStringLiteral("true")});
    }
    co_return listAnswer<HousekeepingTask>(
        co_await HttpClient::instance().get(QStringLiteral("/api/housekeeping/"), query),
        &HousekeepingTask::fromJson);
}

// Returns the task decoded from the answer, not the one passed in, so callers should go on with
// the returned record and its id.
QCoro::Task<HousekeepingTask> HousekeepingService::createHousekeepingTask(HousekeepingTask task) {
    co_return recordAnswer<HousekeepingTask>(
        co_await HttpClient::instance().post(QStringLiteral("/api/housekeeping/"), task.toJson()),
        &HousekeepingTask::fromJson);
}

QCoro::Task<HousekeepingTask> HousekeepingService::updateHousekeepingTask(HousekeepingTask task) {
    // Exactly these five keys, in this order.
    const OrderedJsonObject body{{"task_type", task.taskType},
                                 {"notes", task.notes},
                                 {"room", idOrNull(task.room)},
                                 {"hall", idOrNull(task.hall)},
                                 {"assigned_staff", idOrNull(task.assignedStaff)}};
    // The id travels in the path only, since the body does not contain it.
    co_return recordAnswer<HousekeepingTask>(
        co_await HttpClient::instance().put(pathWithId(QStringLiteral("/api/housekeeping/"), task.id), body),
        &HousekeepingTask::fromJson);
}

// One status is applied to all the listed tasks in a single request, so a single task is changed
// by passing a list of one id.
QCoro::Task<QJsonObject> HousekeepingService::updateHousekeepingTaskStatus(QList<qint64> taskIds,
                                                                           qint64 status) {
    const QJsonObject body{{"status", status}, {"task_ids", idArray(taskIds)}};
    co_return mapAnswer(
        co_await HttpClient::instance().post(QStringLiteral("/api/housekeeping/bulk-update-status/"), body));
}

QCoro::Task<QJsonObject> HousekeepingService::assignHousekeepingTasks(QList<qint64> taskIds,
                                                                      std::optional<qint64> staffId) {
    // Without a staff id the body holds assigned_staff as null, which is what tells unassigning
    // apart from naming a person.
    const QJsonObject body{{"assigned_staff", idOrNull(staffId)}, {"task_ids", idArray(taskIds)}};
    co_return mapAnswer(
        co_await HttpClient::instance().post(QStringLiteral("/api/housekeeping/bulk-assign/"), body));
}
