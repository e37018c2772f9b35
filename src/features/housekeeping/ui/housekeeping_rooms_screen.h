#pragma once

#include "features/housekeeping/housekeeping_models.h"
#include "features/housekeeping/housekeeping_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;
class BoardBody;
class ResponsiveButton;

// Today's rooms for the housekeeping team: counts per board status that also filter, the rooms grouped by
// room type, and the status actions for one room or a selection.
class HousekeepingRoomsScreen : public QWidget {
    Q_OBJECT
public:
    explicit HousekeepingRoomsScreen(QWidget* parent = nullptr);

    // The pills' status order.
    static const QList<qint64>& statusOrder();
    // The rows that pass the filter, in the answer's order.
    static QList<RoomBoardRow> filteredRows(const QList<RoomBoardRow>& rows, std::optional<qint64> filter);
    // The muted line of a tile: arrival (else departure) time and the open tasks, joined by " · ".
    static QString activityLine(const RoomBoardRow& row, const QWidget* context);

    const QList<RoomBoardRow>& rows() const { return rows_; }
    QList<RoomBoardRow> shownRows() const { return filteredRows(rows_, filter_); }
    std::optional<qint64> filter() const { return filter_; }
    bool isSelecting() const { return selecting_; }
    const QList<qint64>& selectedRoomIds() const { return selected_; }
    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }
    // A status change (its request and the reload after it) is running: the board shows its overlay and
    // takes no second change.
    bool isChangingStatus() const { return changing_; }

    QCoro::Task<> load();
    void setFilter(std::optional<qint64> code);
    void toggleSelecting();
    void tapRoom(qint64 roomId);
    QCoro::Task<> openActions(QList<qint64> roomIds);
    QCoro::Task<> changeStatus(QList<qint64> roomIds, RoomStatusAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildContent();
    QWidget* buildTile(const RoomBoardRow& row);
    int windowWidth() const;

    QList<RoomBoardRow> rows_;
    std::optional<qint64> filter_;
    bool selecting_ = false;
    QList<qint64> selected_;
    bool loading_ = true;
    bool failed_ = false;
    bool changing_ = false;
    int requestSeq_ = 0;
    int shownColumns_ = 0;

    BoardBody* body_ = nullptr;
    ResponsiveButton* select_ = nullptr;
    QPushButton* fab_ = nullptr;
};
