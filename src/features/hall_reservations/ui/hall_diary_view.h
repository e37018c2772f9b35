#pragma once

#include "features/hall_reservations/hall_rules.h"
#include "shared/models/hall.h"
#include "shared/models/hall_reservation.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QList>
#include <QRectF>

#include <functional>
#include <optional>

class GridHorizontalScrollbar;
class QPainter;

// The event-space diary: one row per hall, one 68-pixel column per day, each booking a bar across its days
// on the row of every hall it uses. The names column and the date header stay in place while the days
// scroll. Everything is painted from a layout computed once per set of inputs.
class HallDiaryView : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Inputs {
        QList<Hall> halls;                    // the rows, in this order
        QList<HallReservation> reservations;  // drawn in this order, later ones on top
        QDate start;                          // the first day
        QDate end;                            // the last day, shown in full
        std::function<void(const HallReservation&)> onReservationTap;
        std::function<void(const Hall&, const QDate&)> onEmptyCellTap;
    };

    explicit HallDiaryView(Inputs inputs, QWidget* parent = nullptr);

    // Keeps the scroll positions.
    void setInputs(Inputs inputs);

    // One painted bar, found from outside by its key "diary_booking_<id>".
    struct Bar {
        QString key;
        qsizetype reservation = 0;  // index into the reservations
        int row = 0;
        hall_rules::HallBarPlacement placement;
    };
    const QList<Bar>& bars() const { return bars_; }
    // Where a bar is drawn now, in viewport coordinates; none for an unknown key or a bar out of sight.
    std::optional<QRectF> barRect(const QString& key) const;
    // The viewport point x pixels into the day cells of a row, at the row's middle.
    QPoint rowPoint(int row, double x) const;
    int dayCount() const { return int(days_.size()); }
    const QList<QDate>& days() const { return days_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void layoutBars();
    void updateScrollRanges();
    void _scrollToToday();
    QRectF barGeometry(const Bar& bar) const;
    const Bar* barAt(const QPointF& point) const;
    std::optional<std::pair<int, int>> cellAt(const QPointF& point) const;
    QString _tooltip(const HallReservation& booking) const;

    void _dateHeaderCell(QPainter& painter, int column, const QRectF& rect) const;
    void _nameCell(QPainter& painter, int row, const QRectF& rect) const;
    void _hallRow(QPainter& painter, int row, double y, const QRectF& area) const;
    void _bookingBar(QPainter& painter, const Bar& bar, const QRectF& rect) const;

    Inputs inputs_;
    QList<QDate> days_;
    QList<Bar> bars_;
    QList<QList<int>> barsByRow_;
    QDate today_;
    bool scrolledToToday_ = false;
    GridHorizontalScrollbar* scrollbar_;
};
