#pragma once

#include "features/cashier_shift/cashier_shift_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>

class DateRangeTitle;
class HistoryListView;
class QToolButton;
class ShiftPageFrame;

// The cash bags opened in a range of days: who held each, when it ran, what was counted and whether it
// balanced. A property administrator can close a bag a cashier left open.
class CashierShiftHistoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashierShiftHistoryScreen(QWidget* parent = nullptr);

    QCoro::Task<> fetch(QDate start, QDate end, bool silent);

private:
    void render();
    QWidget* list();
    QWidget* row(const CashierShift& shift, bool canForceClose);
    QCoro::Task<> pickRange();
    QCoro::Task<> forceClose(CashierShift shift);

    ShiftPageFrame* frame_;
    DateRangeTitle* title_;
    QToolButton* filter_;
    HistoryListView* view_;
    QDate start_;
    QDate end_;
    bool varianceOnly_ = false;
    QList<CashierShift> shifts_;
};
