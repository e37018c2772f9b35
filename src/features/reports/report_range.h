#pragma once

#include <QDate>

// The days of a report, both ends included, without time of day.
struct ReportRange {
    QDate start;
    QDate end;

    friend bool operator==(const ReportRange&, const ReportRange&) = default;
};

// The days in the range, both ends counted: calendar days between the ends plus one, so a one-day range
// counts 1 and a daylight-saving change counts nothing.
int reportRangeDays(const ReportRange& range);
