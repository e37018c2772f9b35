#pragma once

#include "features/night_audit/night_audit_models.h"

#include <QDate>
#include <QList>

#include <optional>

// One day of the history list: the day and its close, or none when the day was not closed.
struct NightAuditDayEntry {
    QDate day;
    std::optional<NightAuditHistoryRow> row;
};

// Every calendar day from the earlier of end and today back to start, newest first, each with the row of
// that day (a later row of the same day wins). Rows outside the range are left out; days after today never
// appear. Calendar days, so a daylight-saving change can neither skip nor repeat a day.
QList<NightAuditDayEntry> rowsWithGaps(const QList<NightAuditHistoryRow>& rows, QDate start, QDate end,
                                       QDate today);

// Days from start to end, both counted: 1 for a single day.
qint64 nightAuditRangeDays(QDate start, QDate end);
