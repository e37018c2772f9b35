#pragma once

#include "features/bookings/board_window.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "shared/models/folio_models.h"
#include "shared/models/py_tuple.h"
#include "shared/models/rooms_models.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QRgb>
#include <QStaticText>
#include <QString>

#include <optional>
#include <vector>

// Sizes of the calendar grid, in logical pixels.
namespace grid_metrics {
inline constexpr double nameColumnWidth = 56;
inline constexpr double headerHeight = 56;
inline constexpr double rowHeight = 48;
inline constexpr double boxInset = 8;  // a box sits this far below the row's top and above its bottom
inline constexpr double boxHeight = rowHeight - 2 * boxInset;
inline constexpr double dayWidth = 64;
inline constexpr double zoomedDayWidth = 112;
inline constexpr double boxRadius = 3;
}  // namespace grid_metrics

// Where a stay lies on the window's day columns: left edge and width.
struct BoxPosition {
    double left = 0;
    double width = 0;
};

// The colours of a booking box; border and stripe may be absent.
struct BoxColors {
    QRgb background = 0;
    std::optional<QRgb> border;
    std::optional<QRgb> stripe;
    QRgb text = 0;

    friend bool operator==(const BoxColors&, const BoxColors&) = default;
};

// Invoiced, checked out and in house take the pale, middle and strong shades of the folio's colour slot; a
// booking not yet checked in is blue with a stripe in the folio's colour (none in the first slot).
BoxColors reservationBoxColors(const std::optional<QDateTime>& checkin,
                               const std::optional<QDateTime>& checkout, int colorCode, int statusRoom);

// Fractional day columns from the window's first day to the moment's local date, plus its local hour / 24
// (minutes play no part).
double columnOffset(const QDateTime& windowStart, const QDateTime& moment);
// The stay clipped to the window; none when it lies outside or only touches the window's edge.
std::optional<BoxPosition> boxPosition(const BookingRange& window, const QDateTime& start,
                                       const QDateTime& end, double dayWidth);

// What the grid is drawn from.
struct ReservationGridInput {
    BookingRange window;
    // The property's rooms in the essentials' order, deleted rooms included (they are left out here).
    QList<Room> rooms;
    // The board's bookings: cancelled and no-show bookings already left out.
    QList<RoomReservationRead> bookings;
    QList<BlockedRooms> blockers;
    QList<OTABlock> holds;
    QList<PyTupleStrStr> otas;
    double dayWidth = grid_metrics::dayWidth;
    QList<qint64> expandedTypeIds;
    // The face of box labels; the layout elides and prepares every label with it.
    QFont labelFont;
};

// One box on a room row, placed in the days area's coordinates (x from the first day, y from the first row).
struct GridBox {
    enum class Kind { hold, blocker, booking };

    Kind kind = Kind::booking;
    qint64 id = 0;
    int source = 0;  // index into the input list of its kind
    int row = 0;
    QRectF rect;
    bool roundLeft = true;
    bool roundRight = true;
    QRgb background = 0;
    std::optional<QRgb> hatch;
    std::optional<QRgb> border;
    std::optional<QRgb> stripe;
    QRgb text = 0;
    std::optional<QRgb> cornerFlag;  // the agency's colour of a booking's folio
    bool blockIcon = false;
    QString label;         // elided to the box
    QStaticText prepared;  // the elided label, laid out once
    QString tooltip;
    QString key;  // "calendar_reservation_<id>", "calendar_blocker_<id>"; holds have none
};

// One day of a group row.
struct GroupDayFigures {
    int free = 0;
    int booked = 0;
    int blocked = 0;
    double shade = 0;  // booked / rooms, kept within 0..1
};

struct GridRow {
    enum class Kind { group, room };

    Kind kind = Kind::room;
    qint64 roomTypeId = 0;
    QString roomTypeName;
    // Room rows only.
    std::optional<Room> room;
    bool indented = false;
    // Group rows only.
    bool expanded = false;
    int roomCount = 0;
    std::vector<GroupDayFigures> days;
    // Boxes of a room row in drawing order: holds, then blockers, then bookings.
    std::vector<int> boxes;
    QString key;  // "room_type_group_<id>" for a group row
};

// The grid's rows, boxes and figures, worked out once per load, zoom or expanded-set change; painting and hit
// testing only read it.
class ReservationGridLayout {
public:
    static ReservationGridLayout compute(const ReservationGridInput& input);

    // The input's blockers and holds replace those of the input the layout was worked out from (given): only
    // the rows of the rooms either list touches and the figures of their types' groups change. The result is
    // what compute gives for the new input.
    void replaceBlockersAndHolds(const ReservationGridInput& input, const QList<BlockedRooms>& oldBlockers,
                                 const QList<OTABlock>& oldHolds);
    // Takes over the labels another layout (the one before a reload) has already prepared for the same boxes
    // with the same text: a label is laid out for drawing only the first time it is painted.
    void adoptPreparedLabels(const ReservationGridLayout& previous);

    const BookingRange& window() const { return window_; }
    int dayCount() const { return dayCount_; }
    double dayWidth() const { return dayWidth_; }
    QDate day(int index) const { return firstDay_.addDays(index); }
    const std::vector<GridRow>& rows() const { return rows_; }
    const std::vector<GridBox>& boxes() const { return boxes_; }
    double contentWidth() const { return dayCount_ * dayWidth_; }
    double contentHeight() const { return rows_.size() * grid_metrics::rowHeight; }

    // The top-most box at a point of the days area, in drawing order (bookings over blockers over holds).
    const GridBox* boxAt(const QPointF& point) const;
    // The row at a height of the days area or name column; -1 outside.
    int rowAt(double y) const;
    // The day column at an x of the days area; -1 outside the window.
    int dayAt(double x) const;
    const GridBox* boxByKey(const QString& key) const;
    int rowByKey(const QString& key) const;

private:
    class BoxMaker;

    // Marks the days of the window a stay covers in a day table, for a room taking part.
    void markRoom(std::vector<char>& cells, qint64 roomId, const QDateTime& start,
                  const QDateTime& end) const;
    void markBlocked(const ReservationGridInput& input);
    void fillGroupFigures(GridRow& row) const;
    void addItemBoxes(GridRow& row, int rowIndex, const BoxMaker& maker, const QList<int>& holds,
                      const QList<int>& blockers, const QList<int>& bookings);
    // Puts the boxes in row order again and drops those no row holds any more.
    void compactBoxes();

    BookingRange window_;
    QDate firstDay_;
    int dayCount_ = 0;
    double dayWidth_ = grid_metrics::dayWidth;
    std::vector<GridRow> rows_;
    std::vector<GridBox> boxes_;

    // Kept for replaceBlockersAndHolds: the day tables the groups' figures are counted from (by day, then by
    // the slot of a room taking part), present while there are groups.
    QHash<qint64, int> roomSlots_;                // room id -> slot
    QHash<qint64, int> groupIndexes_;             // room type id -> its group's line in `unassigned_`
    QHash<qint64, std::vector<int>> groupSlots_;  // room type id -> the slots of its rooms
    size_t slotCount_ = 0;
    std::vector<char> occupied_;
    std::vector<char> blocked_;
    std::vector<int> unassigned_;  // by group, then day
};
