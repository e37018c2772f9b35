#pragma once

#include "features/reports/cashflow_rules.h"

#include <QFrame>

// Money in as bars above zero, money out below, and the net as a line over them, by day, week or month.
class CashflowCard : public QFrame {
    Q_OBJECT
public:
    explicit CashflowCard(const QList<CashflowPoint>& trend, QWidget* parent = nullptr);

    CashflowGranularity granularity() const { return granularity_; }
    const QList<CashflowPoint>& points() const { return points_; }

private:
    QWidget* buildChart();

    CashflowGranularity granularity_;
    QList<CashflowPoint> points_;
};
