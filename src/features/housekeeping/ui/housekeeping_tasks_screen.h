/*
 * Declares a widget that keeps a date range, the tasks and staff lists, the filters and the
 * selection as plain members and offers them through read-only accessors. The filtered list and
 * the CSV text are not stored: they are worked out from the full task list and the filters at each
 * call, so they follow a change of either. Work that may wait is declared as coroutines returning
 * a QCoro task, which a caller can await.
 */
#pragma once

#include "features/housekeeping/housekeeping_models.h"
#include "features/housekeeping/task_board.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// Forward declarations are enough here because the class only holds pointers to these widgets; a
// file that uses their members needs the full headers.
class DateRangeTitle;
class QPushButton;
class BoardBody;
class QToolButton;
class ResponsiveButton;

// The housekeeping tasks of a range of days, grouped by service day: summary pills that count and filter,
// the CSV export, the task cards with their status dialog, multi-select with bulk status and assignment, and
// the task form.
class HousekeepingTasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit HousekeepingTasksScreen(QWidget* parent = nullptr);

    // Opens the task form for a task (none for a new one) and completes when it is closed. Tests replace it.
    using TaskFormOpener = std::function<QCoro::Task<>(QWidget* board, std::optional<HousekeepingTask>,
                                                       QList<HousekeepingStaff>)>;
    // Static, so it is called without a screen.
    static void setTaskFormOpener(TaskFormOpener opener);

    QDate rangeStart() const { return start_; }
    QDate rangeEnd() const { return end_; }
    // Returned by reference: copy the list if it must outlive the screen or stay unchanged while
    // the screen changes it.
    const QList<HousekeepingTask>& allTasks() const { return allTasks_; }
    QList<HousekeepingTask> filteredTasks() const { return filterTasks(allTasks_, filters_); }
    const TaskFilters& filters() const { return filters_; }
    bool mine() const { return mine_; }
    bool openOnly() const { return openOnly_; }
    bool isMultiSelect() const { return multiSelect_; }
    const QList<qint64>& selectedIds() const { return selected_; }
    const QList<HousekeepingStaff>& staff() const { return staff_; }
    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }
    TaskBoardLookups lookups() const;
    // Exports the filtered tasks, not all of them: with 10 tasks of which 3 pass the filters, the
    // text is built from those 3.
    QString tasksCsv() const { return housekeepingTasksToCsv(filteredTasks(), lookups()); }

    QCoro::Task<> fetchHousekeepingTasks();
    void setRange(QDate start, QDate end);
    QCoro::Task<> selectDates();
    void toggleOpenOnly();
    void toggleMine();
    void clearFilters();
    void setStatusFilter(qint64 code);
    void setTypeFilter(qint64 code);
    void toggleUnassignedOnly();
    void toggleMultiSelect();
    void tapTask(qint64 taskId);
    QCoro::Task<> download();
    // The task is taken by value so that the coroutine owns its copy while it is suspended; a
    // reference into the task list could dangle after a reload.
    QCoro::Task<> openStatusDialog(HousekeepingTask task);
    QCoro::Task<> openBulkDialog();
    QCoro::Task<> updateTaskStatus(QList<qint64> taskIds, qint64 status);
    QCoro::Task<> assignTasks(QList<qint64> taskIds, std::optional<qint64> staffId);
    QCoro::Task<> openForm(std::optional<HousekeepingTask> task);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> fetchStaff();
    void rebuild();
    QWidget* buildContent();
    QWidget* buildCard(const HousekeepingTask& task, const TaskBoardLookups& lookups);
    QWidget* buildDayHeader(const TaskDayGroup& group, const TaskBoardLookups& lookups);
    void followWidth();
    int windowWidth() const;
    void reload();

    QDate start_;
    QDate end_;
    // Starts true, so a new screen reports loading rather than an empty result.
    bool loading_ = true;
    bool failed_ = false;
    bool loadedOnce_ = false;
    bool openOnly_ = false;
    bool mine_ = false;
    TaskFilters filters_;
    bool multiSelect_ = false;
    QList<qint64> selected_;
    QList<HousekeepingTask> allTasks_;
    QList<HousekeepingStaff> staff_;
    int requestSeq_ = 0;
    int shownColumns_ = 0;

    DateRangeTitle* title_ = nullptr;
    BoardBody* body_ = nullptr;
    ResponsiveButton* refresh_ = nullptr;
    ResponsiveButton* download_ = nullptr;
    ResponsiveButton* incomplete_ = nullptr;
    ResponsiveButton* select_ = nullptr;
    QToolButton* more_ = nullptr;
    QPushButton* fab_ = nullptr;
};
