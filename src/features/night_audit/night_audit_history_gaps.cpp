/*
 * Lays the closed days a caller holds over an unbroken run of calendar days, by indexing the rows
 * by formatted date and then walking backwards one day at a time.
 */
#include "features/night_audit/night_audit_history_gaps.h"

#include "core/utilities.h"

#include <QHash>

#include <algorithm>

QList<NightAuditDayEntry> rowsWithGaps(const QList<NightAuditHistoryRow>& rows, QDate start, QDate end,
                                       QDate today) {
    QHash<QString, NightAuditHistoryRow> byDay;
    for (const NightAuditHistoryRow& row : rows) {
        byDay.insert(pythonDateFmt.format(row.date), row);
    }
    QList<NightAuditDayEntry> entries;
    // A range wholly in the future gives an empty list: with start on the 10th and today the 8th,
    // the walk begins below start and stops at once.
    const QDate first = std::min(end, today);
    for (QDate day = first; day >= start; day = day.addDays(-1)) {
        const auto found = byDay.constFind(pythonDateFmt.format(day));
        entries.append({day, found == byDay.cend() ? std::nullopt : std::optional(*found)});
    }
    return entries;
}

qint64 nightAuditRangeDays(QDate start, QDate end) {
    return start.daysTo(end) + 1;
}
