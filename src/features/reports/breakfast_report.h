#pragma once

#include "features/reports/report_range.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// One day of the breakfast counts. Counts are JSON integers; a fraction, a text or null is refused.
struct BreakfastDayRow {
    QDateTime date;
    qint64 roomNights = 0;
    qint64 adults = 0;
    qint64 children = 0;
    qint64 guestCovers = 0;

    static BreakfastDayRow fromJson(const QJsonObject& object);
};

// The breakfast counts of a range (GET /api/report/breakfast): totals and the days, in the answer's order.
// Elements of by_day that are not objects are skipped; an absent by_day gives no days.
struct BreakfastReport {
    QList<BreakfastDayRow> byDay;
    QDateTime start;
    QDateTime end;
    qint64 totalRoomNights = 0;
    qint64 totalAdults = 0;
    qint64 totalChildren = 0;
    qint64 totalGuestCovers = 0;

    static BreakfastReport fromJson(const QJsonObject& object);
};

// The breakfast report asks for at most this many days at a time.
inline constexpr int breakfastMaxRangeDays = 120;

// The calendar month of the day: its first to its last day.
ReportRange breakfastMonthRange(QDate today);

// The CSV: a header, the days in the answer's order, and the answer's totals on a last "Total" line.
QString breakfastReportCsv(const BreakfastReport& report);
// "dovrel_breakfast_report_<start>_<end>.csv".
QString breakfastCsvFileName(const ReportRange& range);
