#pragma once

#include "features/reports/breakfast_report.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

// The "Breakfast" tab: breakfast counts of up to 120 days (the current month at first), in total and by day,
// with a CSV.
class BreakfastReportView : public QWidget {
    Q_OBJECT
public:
    explicit BreakfastReportView(QWidget* parent = nullptr);

    ReportRange range() const { return range_; }
    int rangeDays() const { return reportRangeDays(range_); }
    bool isLoading() const { return loading_; }
    std::optional<QString> errorText() const { return error_; }
    const std::optional<BreakfastReport>& report() const { return report_; }

    // The picker's bounds: 1,095 calendar days back to 365 ahead.
    QDate firstSelectableDate() const;
    QDate lastSelectableDate() const;

    void fetchReport(bool showProgress);
    QCoro::Task<> selectDates();
    QCoro::Task<> exportCsv();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load(ReportRange range, quint64 request);
    void showState();
    QWidget* buildBody();
    QWidget* buildData();

    ReportRange range_;
    bool loading_ = true;
    bool refreshing_ = false;
    std::optional<QString> error_;
    std::optional<BreakfastReport> report_;
    quint64 request_ = 0;
    int shownColumns_ = 0;
    QPushButton* dateButton_;
    QVBoxLayout* bodyHolder_;
    QWidget* body_ = nullptr;
};
