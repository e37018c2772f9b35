/*
 * Prepares housekeeping tasks for display and export without any requests or stored state. Lookup
 * tables turn codes and ids into labels, a filter narrows the task list, and grouping collects the
 * tasks under their day for headings. The CSV export uses the same lookups, so an unknown code
 * reads the same there as elsewhere. The functions leave their inputs unchanged and return new
 * values, and those that depend on the current day take it as an argument.
 */
#include "features/housekeeping/task_board.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "shared/csv_writer.h"

#include <QLocale>

QHash<qint64, QString> TaskBoardLookups::fromPairs(const QList<PyTupleIntStr>& pairs) {
    QHash<qint64, QString> lookup;
    for (const PyTupleIntStr& pair : pairs) {
        // The first label wins for a repeated code: (1, A) followed by (1, B) gives A. A plain
        // insert would let the last one replace it.
        if (!lookup.contains(pair.code)) {
            lookup.insert(pair.code, pair.label);
        }
    }
    return lookup;
}

// An unknown code stays visible as its number, so 7 without an entry becomes #7 instead of an
// empty label.
QString TaskBoardLookups::label(const QHash<qint64, QString>& lookup, qint64 code) {
    const auto found = lookup.constFind(code);
    return found != lookup.constEnd() ? *found : QStringLiteral("#%1").arg(code);
}

// A room takes precedence over a hall. An id missing from its table gives unknownLocation, not the
// number form that label uses; a room that is not found does not fall through to the hall.
QString TaskBoardLookups::locationName(const HousekeepingTask& task) const {
    if (task.room) {
        return rooms.value(*task.room, unknownLocation);
    }
    if (task.hall) {
        return halls.value(*task.hall, unknownLocation);
    }
    return unknownLocation;
}

// Empty means nobody is assigned, while an assigned id missing from the staff table still gives a
// text such as #12, so callers can tell the two apart.
std::optional<QString> TaskBoardLookups::assigneeLabel(const std::optional<qint64>& staffId) const {
    if (!staffId) {
        return std::nullopt;
    }
    return label(staff, *staffId);
}

// A task has to pass every filter that is set, and an unset one lets everything through. The input
// order is kept, which groupTasksByDay relies on for the order of its groups.
QList<HousekeepingTask> filterTasks(const QList<HousekeepingTask>& tasks, const TaskFilters& filters) {
    QList<HousekeepingTask> kept;
    for (const HousekeepingTask& task : tasks) {
        if (filters.status && task.status != *filters.status) {
            continue;
        }
        if (filters.type && task.taskType != *filters.type) {
            continue;
        }
        if (filters.unassignedOnly && task.assignedStaff) {
            continue;
        }
        kept.append(task);
    }
    return kept;
}

QDate taskDay(const HousekeepingTask& task) {
    // The service date is a day, not a moment: converting it could move it to the day before.
    if (task.serviceDate) {
        return task.serviceDate->date();
    }
    // The creation time is a real moment, so it is converted before the day is taken: 23:30 UTC
    // falls on the next day at UTC+2.
    return task.created.toLocalTime().date();
}

// Groups appear in the order their day is first met, not by date, and tasks of one day are joined
// even when they are not adjacent: days 5, 6, 5 give group 5 with two tasks, then group 6. Sort
// the input first if the days have to be in order.
QList<TaskDayGroup> groupTasksByDay(const QList<HousekeepingTask>& tasks) {
    QList<TaskDayGroup> groups;
    for (const HousekeepingTask& task : tasks) {
        const QDate day = taskDay(task);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&day](const TaskDayGroup& candidate) { return candidate.first == day; });
        if (group == groups.end()) {
            groups.append({day, {task}});
        } else {
            group->second.append(task);
        }
    }
    return groups;
}

QString taskDayLabel(const QDate& day, const QDate& today, const AppLocalizations& l10n) {
    // The argument order sets the sign: counted from today, the next day is 1 and the previous one
    // -1.
    switch (calendarDaysBetween(today, day)) {
        case 0:
            return l10n.housekeepingToday();
        case 1:
            return l10n.housekeepingTomorrow();
        case -1:
            return l10n.housekeepingYesterday();
        default:
            return shortDateFmtWithDay.format(day);
    }
}

QString housekeepingTasksToCsv(const QList<HousekeepingTask>& tasks, const TaskBoardLookups& lookups) {
    using enum CsvColumn;
    // Task types and statuses are the labels the property set up.
    CsvWriter writer({value, freeText, freeText, freeText, freeText, freeText});
    // The header, the column kinds above and each row have the same six positions, so a column has
    // to be added or moved in all three.
    writer.addHeader({"date", "task_type", "location", "notes", "assigned_staff", "status"});
    for (const HousekeepingTask& task : tasks) {
        // A task without a service date gets an empty date cell; unlike taskDay, the export does
        // not fall back to the creation day.
        writer.addRow({task.serviceDate ? pythonDateFmt.format(task.serviceDate->date()) : QString(),
                       TaskBoardLookups::label(lookups.types, task.taskType),
                       CsvCell::quoted(lookups.locationName(task)), CsvCell::quoted(task.notes),
                       lookups.assigneeLabel(task.assignedStaff).value_or(QString()),
                       TaskBoardLookups::label(lookups.statuses, task.status)});
    }
    return writer.toString();
}

QString housekeepingCsvFileName(const QDate& start, const QDate& end) {
    return QStringLiteral("dovrel_housekeeping_") + pythonDateFmt.format(start) + QLatin1Char('_') +
           pythonDateFmt.format(end) + QStringLiteral(".csv");
}

QPair<QDate, QDate> defaultTaskRange(const QDate& today) {
    // Covers four calendar days with both ends counted: for the 10th it gives the 7th to the 10th.
    return {today.addDays(-3), today};
}
