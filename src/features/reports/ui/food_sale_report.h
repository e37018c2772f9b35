#pragma once

#include "features/reports/food_sale.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPair>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;
class ResponsiveButton;

// The "Kitchen" tab: the restaurant's sales by dish over up to 120 days, as a table with a total and a CSV.
class FoodSaleReport : public QWidget {
    Q_OBJECT
public:
    explicit FoodSaleReport(QPair<QDateTime, QDateTime> range, QWidget* parent = nullptr);

    // A range handed in by the reports home; an equal one changes nothing.
    void setInputRange(QPair<QDateTime, QDateTime> range);

    ReportRange range() const { return range_; }
    int rangeDays() const { return reportRangeDays(range_); }
    bool isLoading() const { return loading_; }
    std::optional<QString> errorText() const { return error_; }
    const QList<OrdersToKitchen>& rows() const { return rows_; }
    // Export is offered only for rows loaded for the range shown, with nothing failed since.
    bool canExport() const;

    void fetchFoodReport(bool showProgress = true);
    QCoro::Task<> selectDates();
    QCoro::Task<> exportCsv();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> load(ReportRange range, quint64 request);
    void showState();
    QWidget* buildBody();
    QWidget* buildTable();

    QPair<QDateTime, QDateTime> input_;
    ReportRange range_;
    std::optional<ReportRange> rowsRange_;
    bool loading_ = true;
    std::optional<QString> error_;
    QList<OrdersToKitchen> rows_;
    quint64 request_ = 0;
    QPushButton* dateButton_;
    ResponsiveButton* exportButton_;
    QVBoxLayout* bodyHolder_;
    QWidget* body_ = nullptr;
};
