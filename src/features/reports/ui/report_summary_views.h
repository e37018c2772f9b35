#pragma once

#include "features/reports/report_models.h"

#include <QList>
#include <QTableWidget>
#include <QWidget>

#include <functional>

class QGridLayout;
class QVBoxLayout;

// Figures in groups, regrouped by the width of the view that holds them (not the window's): 2 to a row below
// 700, 3 from 700 up, 12 apart. A group's short last row keeps empty shares so its cells line up with those
// above.
class ReportCellGroups : public QWidget {
    Q_OBJECT
public:
    explicit ReportCellGroups(QList<QList<QWidget*>> groups, QWidget* parent = nullptr);

    int columns() const { return columns_; }
    // The grid position (row, column) of a cell, for checking the layout.
    QPair<int, int> positionOf(QWidget* cell) const;
    QList<QList<QWidget*>> groups() const { return groups_; }

    void setAvailableWidth(int width);

private:
    void relayout(int columns);

    QList<QList<QWidget*>> groups_;
    QGridLayout* grid_;
    int columns_ = 0;
};

// The room nights posted for a day: guest, room, booking and price, the overridden prices marked with " *".
// At least 520 wide: in less room it scrolls sideways.
class NightlyPostingsTable : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int minimumTableWidth = 520;

    explicit NightlyPostingsTable(const QList<NightlyPosting>& postings, QWidget* parent = nullptr);

    // The width the columns share: the room given, but at least 520.
    int contentWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sizeColumns();
    void fitHeight();
};

// A titled list of amounts by key, leaving out the zero ones; nothing at all when none is left.
class BreakdownTable : public QWidget {
    Q_OBJECT
public:
    BreakdownTable(const QString& title, const DecimalMap& map,
                   const std::function<QString(const QString&)>& label,
                   const std::function<QString(Money)>& money, QWidget* parent = nullptr);

    bool isEmpty() const { return empty_; }

private:
    bool empty_ = true;
};

// One day's occupancy figures; the daily reports screen adds the nightly postings, the night audit does not.
class OccupancySummaryView : public QWidget {
    Q_OBJECT
public:
    OccupancySummaryView(OccupancyReport report, bool showNightlyPostings, QWidget* parent = nullptr);

    const OccupancyReport& report() const { return report_; }
    ReportCellGroups* groups() const { return groups_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OccupancyReport report_;
    ReportCellGroups* groups_;
};

// One day's revenue figures with the tax and payment-mode breakdowns.
class RevenueSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit RevenueSummaryView(RevenueReport report, QWidget* parent = nullptr);

    const RevenueReport& report() const { return report_; }
    ReportCellGroups* groups() const { return groups_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RevenueReport report_;
    ReportCellGroups* groups_;
};
