#pragma once

#include "features/board/reservation_grid_layout.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStaticText>

#include <array>
#include <memory>
#include <vector>

class BoxShellCache;

// The calendar grid of the board: a frozen name column and day header around rows of rooms (folded under
// their room types) with booking, blocker and hold boxes. Everything is painted from one layout, worked out
// when the data, the zoom or the expanded room types change; only what is visible is drawn.
class ReservationGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReservationGridView(QWidget* parent = nullptr);
    ~ReservationGridView() override;

    // The expanded room types and the label face are the view's own; those of the input are replaced. Lists
    // shared with the last input count as unchanged: nothing new is laid out, and when only the blockers or
    // holds are new, only the rows they touch are.
    void setData(ReservationGridInput input, QDate selectedDate);
    void setSelectedDate(const QDate& date);

    const ReservationGridLayout& layout() const { return layout_; }
    bool hasLayout() const { return fullLayouts_ > 0; }
    // How often the whole grid has been laid out (each load should cost one).
    int fullLayouts() const { return fullLayouts_; }
    const QList<qint64>& expandedTypeIds() const { return expandedTypeIds_; }
    double dayWidth() const { return input_.dayWidth; }

    // Where a box or group row is on the widget (its viewport), found by its key; empty when not laid out.
    QRect rectForKey(const QString& key) const;
    // Where a day of a room row is on the viewport.
    QRect cellRect(qint64 roomId, int dayIndex) const;
    QRect headerCellRect(int dayIndex) const;

    void toggleType(qint64 roomTypeId);

    // Boxes are drawn from parts drawn once and copied; off, every box is drawn outright (to compare the
    // two).
    void setBoxPartsCopied(bool copied);
    // Room under the last row, so that the floating buttons over the grid's corner never hide a row for good:
    // scrolled to its end, the last row clears them.
    void setEndSpace(int pixels);

    // The stored expanded set, read once; the one-type default applies when nothing was stored.
    static QList<qint64> loadExpandedTypeIds(bool* hadStored);

Q_SIGNALS:
    void bookingTapped(const RoomReservationRead& booking);
    void blockerTapped(const BlockedRooms& blocker);
    void holdTapped(const OTABlock& hold);
    void emptyCellTapped(const Room& room, const QDate& day);
    void dateSelected(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();
    void updateScrollBars();
    void applySingleTypeDefault();
    void persistExpandedTypeIds() const;
    // A point of the viewport in days-area coordinates.
    QPointF toContent(const QPoint& point) const;
    QString tooltipAt(const QPoint& point) const;

    void prepareTexts();
    const QStaticText& figureText(int value) const;
    void paintHeader(QPainter& painter, int firstDay, int lastDay) const;
    void paintNameColumn(QPainter& painter, int firstRow, int lastRow) const;
    void paintRows(QPainter& painter, int firstRow, int lastRow, int firstDay, int lastDay) const;
    void paintBox(QPainter& painter, const GridBox& box) const;
    void paintBoxDirectly(QPainter& painter, const GridBox& box) const;
    // The label in the label face, which the caller has set.
    void paintBoxLabel(QPainter& painter, const GridBox& box) const;

    ReservationGridInput input_;
    QDate selectedDate_;
    ReservationGridLayout layout_;
    QList<qint64> expandedTypeIds_;
    bool hadStoredExpanded_ = false;
    bool singleTypeDefaultApplied_ = false;
    QFont labelFont_;
    double labelLineHeight_ = 0;
    QFont figureFont_;
    QFont badgeFont_;
    QFont nameFont_;
    QFont groupNameFont_;
    QFont weekdayFont_;
    QFont dayFont_;
    QFont monthFont_;
    QFont arrowFont_;
    // Texts laid out once per layout: the day header, the row names and the group figures.
    std::vector<std::array<QStaticText, 3>> headerTexts_;
    std::vector<QStaticText> nameTexts_;
    // What the texts were prepared for: a layout with the same days and row names keeps them.
    QDate headerFirstDay_;
    int headerDayCount_ = -1;
    QStringList preparedNames_;
    int fullLayouts_ = 0;
    mutable QHash<int, QStaticText> figureTexts_;
    // Box edges, corner flags and hatched boxes, drawn once and then copied (see paintBox).
    std::unique_ptr<BoxShellCache> shellCache_;
    bool boxPartsCopied_ = true;
    int endSpace_ = 0;
};
