#pragma once

#include "features/housekeeping/housekeeping_models.h"
#include "shared/models/py_tuple.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class AppLocalizations;

// The names the task board shows for the ids and codes of a task.
struct TaskBoardLookups {
    QHash<qint64, QString> rooms;
    QHash<qint64, QString> halls;
    QHash<qint64, QString> staff;
    QHash<qint64, QString> statuses;
    QHash<qint64, QString> types;
    // Shown for a task whose room or hall is unknown.
    QString unknownLocation;

    static QHash<qint64, QString> fromPairs(const QList<PyTupleIntStr>& pairs);
    // The label of the code, or "#" and the code when there is none.
    static QString label(const QHash<qint64, QString>& lookup, qint64 code);
    QString locationName(const HousekeepingTask& task) const;
    // None while unassigned.
    std::optional<QString> assigneeLabel(const std::optional<qint64>& staffId) const;
};

// The board's local filters, applied in this order.
struct TaskFilters {
    std::optional<qint64> status;
    std::optional<qint64> type;
    bool unassignedOnly = false;

    bool isEmpty() const { return !status && !type && !unassignedOnly; }
};

QList<HousekeepingTask> filterTasks(const QList<HousekeepingTask>& tasks, const TaskFilters& filters);

// The day a task belongs to: the date of its service date as the backend wrote it, else the local date of its
// creation.
QDate taskDay(const HousekeepingTask& task);

using TaskDayGroup = QPair<QDate, QList<HousekeepingTask>>;
// Days in the order their first task comes, tasks in their own order; nothing is sorted.
QList<TaskDayGroup> groupTasksByDay(const QList<HousekeepingTask>& tasks);

// "Today", "Tomorrow", "Yesterday" by calendar days, else the short date with its weekday.
QString taskDayLabel(const QDate& day, const QDate& today, const AppLocalizations& l10n);

// The export of the shown tasks: a fixed header, then one row per task.
QString housekeepingTasksToCsv(const QList<HousekeepingTask>& tasks, const TaskBoardLookups& lookups);
QString housekeepingCsvFileName(const QDate& start, const QDate& end);

// The task range shown first: the three calendar days before today, up to today.
QPair<QDate, QDate> defaultTaskRange(const QDate& today);
