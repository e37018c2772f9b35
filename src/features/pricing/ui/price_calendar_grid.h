#pragma once

#include "features/pricing/price_calendar_rules.h"
#include "shared/models/price_calendar_models.h"

#include <QAbstractScrollArea>
#include <QDate>

// The painted grid of the price calendar: a fixed name column at the left, a date header that follows the
// prices sideways only, and one line of price cells per price row of every room type.
class PriceCalendarGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 700;
    static constexpr int kHeaderHeight = 48;

    explicit PriceCalendarGrid(QWidget* parent = nullptr);

    // The calendar and the edits shown over it; the grid keeps copies.
    void setData(const PriceCalendar& calendar, const price_calendar::PendingEdits& edits, QDate today);
    void setEditable(bool editable) { editable_ = editable; }

    bool isWide() const;
    int nameColumnWidth() const;
    int dateColumnWidth() const;
    int rowHeight() const;
    QList<QDate> dates() const { return dates_; }

    // The cell under a point of the viewport: (room type, row, night) indexes.
    struct CellIndex {
        int roomType = -1;
        int row = -1;
        int night = -1;
    };
    std::optional<CellIndex> cellAt(const QPoint& point) const;
    QRect cellRect(int flatRow, int night) const;

Q_SIGNALS:
    void cellClicked(int roomType, int row, int night);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct FlatRow {
        int roomType;
        int row;
    };
    // The names' width before the room the nights leave is added to it.
    int baseNameColumnWidth() const;
    void updateScrollBars();
    void paintHeader(QPainter& painter, int xOffset);
    void paintRows(QPainter& painter, int xOffset, int yOffset);

    PriceCalendar calendar_;
    price_calendar::PendingEdits edits_;
    QList<QDate> dates_;
    QList<FlatRow> rows_;
    QDate today_;
    bool editable_ = true;
};
