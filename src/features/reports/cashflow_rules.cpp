/*
 * Holds the calculations behind the cashflow chart as functions without stored state. The number
 * of points picks a granularity, the points are summed into buckets of that size, and the buckets
 * give the value scale from which the axis labels follow. The remaining functions turn group
 * counts into bar widths and label steps, and amounts and dates into short texts.
 */
#include "features/reports/cashflow_rules.h"

#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>

CashflowGranularity cashflowGranularity(qsizetype pointCount) {
    if (pointCount > 130) {
        return CashflowGranularity::monthly;
    }
    if (pointCount > 31) {
        return CashflowGranularity::weekly;
    }
    return CashflowGranularity::daily;
}

QDate cashflowBucketKey(const QDateTime& date, CashflowGranularity granularity) {
    // Converted to local time before the date is taken, since a moment late in the UTC day can
    // already belong to the next local day, and so to another week or month.
    const QDate day = date.toLocalTime().date();
    switch (granularity) {
        case CashflowGranularity::weekly:
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two
            // days and a Sunday six.
            return day.addDays(1 - day.dayOfWeek());
        case CashflowGranularity::monthly:
            return QDate(day.year(), day.month(), 1);
        case CashflowGranularity::daily:
            break;
    }
    return day;
}

QList<CashflowPoint> cashflowBucketPoints(const QList<CashflowPoint>& points,
                                          CashflowGranularity granularity) {
    if (granularity == CashflowGranularity::daily) {
        return points;
    }
    // Both maps receive a key for every point, so walking the revenue map alone reaches each
    // bucket. QMap keeps its keys sorted, which puts the buckets in date order.
    QMap<QDate, Money> revenue;
    QMap<QDate, Money> expense;
    for (const CashflowPoint& point : points) {
        const QDate key = cashflowBucketKey(point.date, granularity);
        revenue[key] += point.revenue;
        expense[key] += point.expense;
    }
    QList<CashflowPoint> buckets;
    for (auto it = revenue.cbegin(); it != revenue.cend(); ++it) {
        const Money out = expense.value(it.key());
        buckets.append({it.key().startOfDay(), it.value(), out, it.value() - out});
    }
    return buckets;
}

CashflowScale cashflowScale(const QList<CashflowPoint>& points) {
    // Starting both ends at 0 keeps the zero line on the axis. Expenses count downwards: revenue
    // 100, expense 50 and net 50 give a top of 112, a bottom of -56 and an interval of 42.
    double maxY = 0;
    double minY = 0;
    for (const CashflowPoint& point : points) {
        maxY = std::max({maxY, point.revenue.toDouble(), point.net.toDouble()});
        minY = std::min({minY, -point.expense.toDouble(), point.net.toDouble()});
    }
    // Without a positive value the axis would have no height above zero, and with no negative one
    // either the interval would be 0.
    if (maxY <= 0) {
        maxY = 1;
    }
    maxY *= 1.12;
    minY = minY < 0 ? minY * 1.12 : 0;
    return {minY, maxY, (maxY - minY) / 4};
}

QList<double> cashflowAxisLabelValues(const CashflowScale& scale) {
    QList<double> values{scale.minY};
    // Written as a negation so that NaN stops here too; the loop below needs a positive interval
    // to reach its end.
    if (!(scale.interval > 0)) {
        return values;
    }
    // A hair of tolerance so that 1.12 times a round figure still counts as reaching the top.
    const double epsilon = scale.interval * 1e-9;
    // Each value is a multiple of the interval, so rounding errors do not pile up. For -56 to 112
    // with interval 42, k starts at -1 and adds -42, 0, 42 and 84 after the bottom; 126 ends the
    // loop.
    for (double k = std::ceil(scale.minY / scale.interval - 1e-9);; ++k) {
        const double value = k * scale.interval;
        if (value >= scale.maxY - epsilon) {
            break;
        }
        if (value > scale.minY + epsilon) {
            values.append(value);
        }
    }
    return values;
}

int cashflowBarWidth(qsizetype groupCount) {
    if (groupCount <= 6) {
        return 12;
    }
    if (groupCount <= 12) {
        return 8;
    }
    if (groupCount <= 20) {
        return 6;
    }
    return 4;
}

int cashflowLabelStep(qsizetype groupCount) {
    if (groupCount <= 0) {
        return 1;
    }
    // Integer division rounded up: 17 groups give 24 / 8 = 3, so every third group is labelled.
    const qsizetype step = (groupCount + 7) / 8;
    return static_cast<int>(std::clamp<qsizetype>(step, 1, groupCount));
}

QString cashflowCompactAxis(double amount) {
    const double magnitude = std::abs(amount);
    // The magnitude picks the unit and the decimals, while the signed amount is what gets printed.
    if (magnitude >= 1'000'000) {
        return QString::number(amount / 1'000'000, 'f', magnitude < 10'000'000 ? 1 : 0) + QLatin1Char('M');
    }
    if (magnitude >= 1'000) {
        return QString::number(amount / 1'000, 'f', magnitude < 10'000 ? 1 : 0) + QLatin1Char('k');
    }
    return QString::number(amount, 'f', 0);
}

QString cashflowTooltipMoney(double amount) {
    return std::abs(amount) >= 1'000 ? cashflowCompactAxis(amount) : QString::number(amount, 'f', 0);
}

QString cashflowDomainLabel(const QDateTime& date, CashflowGranularity granularity) {
    static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = date.toLocalTime().date();
    if (granularity == CashflowGranularity::monthly) {
        return QString::fromLatin1(months.at(day.month() - 1));
    }
    return QStringLiteral("%1/%2").arg(day.month()).arg(day.day());
}
