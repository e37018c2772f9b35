#pragma once

#include "features/reports/finance_data.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPair>
#include <QWidget>

#include <optional>

enum class AppIcon;
class QButtonGroup;
class QPushButton;
class QShortcut;
class QVBoxLayout;

// The "Revenue" tab: a period (a preset or picked days, at most 100), and for it the net result, the cashflow
// chart, where money came from and went, the cash position, what is left to collect and a PDF download.
class ReportsFinanceOverview : public QWidget {
    Q_OBJECT
public:
    explicit ReportsFinanceOverview(QPair<QDateTime, QDateTime> range, QWidget* parent = nullptr);

    // A period handed in by the reports home; an equal one changes nothing.
    void setInputRange(QPair<QDateTime, QDateTime> range);

    ReportRange range() const { return range_; }
    RangePreset preset() const { return preset_; }
    int rangeDays() const { return reportRangeDays(range_); }
    bool isLoading() const { return loading_; }
    bool isDownloading() const { return downloading_; }
    std::optional<QString> errorText() const { return error_; }
    const std::optional<FinanceData>& data() const { return data_; }

    // Loads the figures of the period; without progress the figures on screen stay until the answer.
    void fetchFinanceReport(bool showProgress);
    void selectPreset(RangePreset preset);
    QCoro::Task<> selectCustomRange();
    QCoro::Task<> downloadFinanceReport();

    // Today by the clock, and the picker's bounds: 1,095 calendar days back to today.
    QDate today() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load(ReportRange range, quint64 request);
    void applyRange(ReportRange range, RangePreset preset);
    void showState();
    void updateSelector();
    QWidget* buildBody();
    QWidget* buildFigures();
    QWidget* inlineNotice(AppIcon icon, const QString& title, const QString& message);
    int layoutMode() const;

    QPair<QDateTime, QDateTime> input_;
    ReportRange range_;
    RangePreset preset_ = RangePreset::today;
    bool loading_ = true;
    bool downloading_ = false;
    std::optional<QString> error_;
    std::optional<FinanceData> data_;
    quint64 request_ = 0;
    int shownMode_ = -1;
    QButtonGroup* segments_;
    QPushButton* rangeLine_;
    QVBoxLayout* bodyHolder_;
    QWidget* body_ = nullptr;
    QPushButton* downloadButton_ = nullptr;
    QShortcut* f5_ = nullptr;
};
