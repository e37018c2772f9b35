#pragma once

#include "features/night_audit/night_audit_models.h"

#include <QWidget>

#include <functional>

// The daily reports' occupancy and revenue views, shown as the closed day left them. The application hands
// them over at start; until then empty pages stand in.
struct NightAuditReportViews {
    std::function<QWidget*(const OccupancyReport& report)> occupancy;
    std::function<QWidget*(const RevenueReport& report)> revenue;
};
void setNightAuditReportViews(NightAuditReportViews views);

// One closed business day as the backend froze it: who closed it and when, what the checklist still held,
// and the day's occupancy and revenue as they stood then. Sends nothing of its own.
class NightAuditSnapshotScreen : public QWidget {
    Q_OBJECT
public:
    explicit NightAuditSnapshotScreen(NightAuditRecord record, QWidget* parent = nullptr);

    const NightAuditRecord& record() const { return record_; }

private:
    QWidget* closeDetails();
    QWidget* leftoversCard();

    NightAuditRecord record_;
};
