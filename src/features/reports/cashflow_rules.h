#pragma once

#include "features/reports/finance_data.h"

#include <QDate>
#include <QList>
#include <QString>

// The rules of the cashflow chart, apart from the drawing: how points are summed into weeks or months, the
// value scale, bar widths, which groups carry a label, and the short amount texts.

enum class CashflowGranularity { daily, weekly, monthly };

// Daily up to 31 points, weekly up to 130, monthly above.
CashflowGranularity cashflowGranularity(qsizetype pointCount);

// The date a point is summed under, in local time: the day, the Monday of its week, the first of its month.
QDate cashflowBucketKey(const QDateTime& date, CashflowGranularity granularity);

// Daily points as they are; otherwise one point per bucket, dates ascending, revenue and expense summed and
// net recomputed as revenue minus expense (the incoming nets are not used).
QList<CashflowPoint> cashflowBucketPoints(const QList<CashflowPoint>& points,
                                          CashflowGranularity granularity);

// The value axis: a top of at least 1, 12 % headroom both ways, and four grid intervals between the ends.
struct CashflowScale {
    double minY = 0;
    double maxY = 1.12;
    double interval = 0.28;
};
CashflowScale cashflowScale(const QList<CashflowPoint>& points);

// The values that carry a label on the value axis: the bottom, then the multiples of the interval counted
// from 0 inside the axis, the top left out.
QList<double> cashflowAxisLabelValues(const CashflowScale& scale);

// Bar width by group count: 12 up to 6 groups, 8 up to 12, 6 up to 20, 4 beyond.
int cashflowBarWidth(qsizetype groupCount);
// Every n-th group is labelled, n = ⌈count / 8⌉ clamped to 1 … count (1 for no groups).
int cashflowLabelStep(qsizetype groupCount);
// The net line needs two points; its dots are left off for long series.
inline bool cashflowShowsNetLine(qsizetype groupCount) {
    return groupCount >= 2;
}
inline bool cashflowShowsNetDots(qsizetype groupCount) {
    return groupCount <= 20;
}

// 950, 1.5k, 25k, -1.5k, 2.5M, 12M: no currency symbol.
QString cashflowCompactAxis(double amount);
// Whole amounts below 1,000, compact ones above.
QString cashflowTooltipMoney(double amount);
// "3/7" for daily and weekly buckets, "Mar" for monthly ones.
QString cashflowDomainLabel(const QDateTime& date, CashflowGranularity granularity);
