#pragma once

#include "features/night_audit/night_audit_history_gaps.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class FullScreenTransparentProgress;
class HistoryListView;
class NightAuditFrame;
class QPushButton;

// The business days of a range, newest first: a closed day with the figures of its close, a day without a
// close as not closed. A closed day opens its snapshot.
class NightAuditHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxRangeDays = 120;

    explicit NightAuditHistoryScreen(QWidget* parent = nullptr);

    QCoro::Task<> fetchHistory(bool quiet);

private:
    void render();
    QWidget* dayList();
    QWidget* closedRow(const NightAuditHistoryRow& row);
    QWidget* notClosedRow(QDate day);
    QCoro::Task<> selectRange();
    QCoro::Task<> openSnapshot(QDate day);
    void setOpening(bool opening);
    bool rangeTooLong() const;

    NightAuditFrame* frame_;
    QPushButton* rangeButton_;
    HistoryListView* view_;
    FullScreenTransparentProgress* overlay_;
    QDate start_;
    QDate end_;
    bool opening_ = false;
    QList<NightAuditHistoryRow> rows_;
};
