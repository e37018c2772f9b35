/*
 * Checks the rules behind the task board without any screen or backend: day labels, the default
 * range, grouping, filtering and the CSV export. Tasks are built in memory and handed straight to
 * the functions. The fixture pins the Berlin time zone and the English locale, since both the day
 * a task falls on and the label text depend on them.
 */
#include "features/housekeeping/task_board.h"
#include "app_localizations.h"
#include "berlin_time_test.h"

#include <QTimeZone>

namespace {

// Without a creation time the task gets 1 March, 09:00 local time. Room 12 is preset, so a test
// for a hall task has to clear it first.
HousekeepingTask task(qint64 id, std::optional<QDateTime> serviceDate, QDateTime created = {}) {
    HousekeepingTask task;
    task.id = id;
    task.created = created.isValid() ? created : QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    task.updated = task.created;
    task.taskType = 1;
    task.status = 1;
    task.room = 12;
    task.serviceDate = serviceDate;
    return task;
}

// The locale is shared by the whole process, so it is put back after each test, before the base
// class undoes its own setup.
class TaskBoardRulesTest : public BerlinTimeTest {
protected:
    void SetUp() override {
        BerlinTimeTest::SetUp();
        AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    }
    void TearDown() override {
        AppLocalizations::setCurrentLocale(QString());
        BerlinTimeTest::TearDown();
    }
};

TEST_F(TaskBoardRulesTest, DayLabelsCountCalendarDays) {
    const AppLocalizations& l10n = AppLocalizations::of(nullptr);
    struct Case {
        QDate today;
        QDate day;
        QString label;
    };
    const QList<Case> cases{
        {QDate(2025, 6, 3), QDate(2025, 6, 3), "Today"},
        {QDate(2025, 6, 3), QDate(2025, 6, 4), "Tomorrow"},
        {QDate(2025, 6, 3), QDate(2025, 6, 2), "Yesterday"},
        {QDate(2025, 6, 3), QDate(2025, 6, 5), "Thu, Jun 5"},
        // The night of 29 to 30 March lasts 23 hours in Berlin: still tomorrow.
        {QDate(2025, 3, 29), QDate(2025, 3, 30), "Tomorrow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(taskDayLabel(c.day, c.today, l10n), c.label) << c.day.toString().toStdString();
    }
    // The range covers today and the three days before it: 31 March gives 28 to 31 March.
    EXPECT_EQ(defaultTaskRange(QDate(2025, 3, 31)), qMakePair(QDate(2025, 3, 28), QDate(2025, 3, 31)));
}

TEST_F(TaskBoardRulesTest, GroupsByDayInAnswerOrder) {
    // Berlin is one hour ahead of UTC in winter, so 23:30 becomes 00:30 on the next day.
    const QDateTime utcLate(QDate(2025, 3, 1), QTime(23, 30), QTimeZone::utc());  // 2 March in Berlin
    const QList<HousekeepingTask> tasks{
        task(1, QDateTime(QDate(2025, 3, 5), QTime(0, 0))),
        task(2, QDateTime(QDate(2025, 3, 3), QTime(0, 0))),
        task(3, std::nullopt, utcLate),
        task(4, QDateTime(QDate(2025, 3, 5), QTime(0, 0))),
    };
    // Task 4 joins the group task 1 opened, although two other days stand between them. Task 3 has
    // no service date and is grouped by its creation time, converted to local time first.
    const QList<TaskDayGroup> groups = groupTasksByDay(tasks);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].first, QDate(2025, 3, 5));
    EXPECT_EQ(groups[0].second.size(), 2);
    EXPECT_EQ(groups[0].second[1].id, 4);
    EXPECT_EQ(groups[1].first, QDate(2025, 3, 3));
    EXPECT_EQ(groups[2].first, QDate(2025, 3, 2));

    TaskFilters filters;
    filters.unassignedOnly = true;
    HousekeepingTask assigned = task(5, std::nullopt);
    assigned.assignedStaff = 1;
    // Task 1 has no assignee and stays; the assigned one is dropped.
    EXPECT_EQ(filterTasks({tasks[0], assigned}, filters).size(), 1);
}

TEST_F(TaskBoardRulesTest, CsvQuotesLocationAndNotesAndLabelsUnknownCodes) {
    TaskBoardLookups lookups;
    lookups.rooms = {{12, "101"}};
    lookups.halls = {{3, "Garden, East"}};
    lookups.staff = {{1, "Priya"}};
    lookups.statuses = {{1, "Pending"}};
    lookups.types = {{1, "Cleaning"}};
    lookups.unknownLocation = QStringLiteral("Deleted room");
    HousekeepingTask unassigned = task(1, QDateTime(QDate(2025, 3, 4), QTime(0, 0)));
    HousekeepingTask unknownStaff = task(2, std::nullopt);
    unknownStaff.assignedStaff = 9;
    // Neither staff 9 nor status 4 is in the lookups, so the export writes "#9" and "#4" to keep
    // the codes readable.
    unknownStaff.status = 4;
    unknownStaff.notes = QStringLiteral("Say \"hi\", then\nleave");
    unknownStaff.room.reset();
    unknownStaff.hall = 3;
    HousekeepingTask gone = task(3, std::nullopt);
    // Room 99 is not in the lookup and takes the unknownLocation text instead of a number.
    gone.room = 99;
    gone.assignedStaff = 1;
    // Location and notes are quoted even when plain or empty, inner quotes are doubled and a line
    // break stays inside its quotes. A missing service date leaves the date blank, unlike
    // grouping, which falls back to the creation time. The last row has no line break after it.
    EXPECT_EQ(housekeepingTasksToCsv({unassigned, unknownStaff, gone}, lookups),
              QStringLiteral("date,task_type,location,notes,assigned_staff,status\n"
                             "2025-03-04,Cleaning,\"101\",\"\",,Pending\n"
                             ",Cleaning,\"Garden, East\",\"Say \"\"hi\"\", then\nleave\",#9,#4\n"
                             ",Cleaning,\"Deleted room\",\"\",Priya,Pending"));
    EXPECT_EQ(housekeepingCsvFileName(QDate(2025, 3, 1), QDate(2025, 3, 4)),
              QStringLiteral("dovrel_housekeeping_2025-03-01_2025-03-04.csv"));
}

}  // namespace
