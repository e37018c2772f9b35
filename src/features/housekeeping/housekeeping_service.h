#pragma once

#include "features/housekeeping/housekeeping_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>

#include <optional>

// The room status actions of the housekeeping board.
enum class RoomStatusAction { markClean = 1, markDirty = 2, maintenance = 3, declinedService = 4 };

// The client of the backend's housekeeping requests under /api/housekeeping/. Every operation throws the
// client's HttpError or a JsonReadError; a list with one unreadable element fails as a whole.
class HousekeepingService {
public:
    static QCoro::Task<QList<RoomBoardRow>> fetchRoomBoard();
    static QCoro::Task<QJsonObject> setRoomStatus(QList<qint64> roomIds, RoomStatusAction action);
    static QCoro::Task<QList<HousekeepingStaff>> fetchStaff();
    // Flags that are false are left out of the query.
    static QCoro::Task<QList<HousekeepingTask>> fetchHousekeepingTasks(QDate start, QDate end, bool mine,
                                                                       bool openOnly);
    static QCoro::Task<HousekeepingTask> createHousekeepingTask(HousekeepingTask task);
    // Sends only what the task form edits; the status changes through the bulk operation alone.
    static QCoro::Task<HousekeepingTask> updateHousekeepingTask(HousekeepingTask task);
    static QCoro::Task<QJsonObject> updateHousekeepingTaskStatus(QList<qint64> taskIds, qint64 status);
    // No staff id unassigns the tasks.
    static QCoro::Task<QJsonObject> assignHousekeepingTasks(QList<qint64> taskIds,
                                                            std::optional<qint64> staffId);
};
