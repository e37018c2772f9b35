#pragma once

#include "features/reports/report_models.h"
#include "session/user_config.h"
#include "shared/pdf_content.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <functional>

// The printed daily reports, in fixed English, inside the property's document frame. The manager briefing
// writes money with the currency symbol; the single reports write plain amounts with two decimals.

// Writes an amount for a report table or breakdown; plain two decimals ("1234.50"; a
// currency's own three where it has them) unless told otherwise.
using ReportMoneyFormat = std::function<QString(Money)>;
QString plainReportAmount(Money amount);

// The tables the briefing shares with the single reports.
PdfTable expenseCategoryTable(const QList<ExpenseCategoryRow>& rows,
                              const ReportMoneyFormat& money = plainReportAmount);
PdfTable channelRevenueTable(const QList<ChannelRevenueRow>& rows,
                             const ReportMoneyFormat& money = plainReportAmount);
PdfTable maintenanceRoomsTable(const QList<MaintenanceRoomRow>& rows);
// Entries of 0 are left out; with none left the breakdown is empty, title included.
PdfContent breakdownTable(const QString& title, const DecimalMap& map,
                          const std::function<QString(const QString&)>& label,
                          const ReportMoneyFormat& money = plainReportAmount);

// The bodies, without the frame.
PdfContent managerReportBody(const OccupancyReport& occupancy, const RevenueReport& revenue,
                             const FoliosReport& folios, const ExceptionsReport& exceptions,
                             const ExpensesReport& expenses, const HousekeepingReport& housekeeping,
                             const ChannelMixReport& channelMix, const UserConfig& config);
PdfContent revenueReportBody(const RevenueReport& report, const UserConfig& config);
PdfContent occupancyReportBody(const OccupancyReport& report);
PdfContent foliosReportBody(const FoliosReport& report);
PdfContent channelMixReportBody(const ChannelMixReport& report);
PdfContent housekeepingReportBody(const HousekeepingReport& report);
PdfContent expensesReportBody(const ExpensesReport& report);

// The finished documents as PDF bytes.
QCoro::Task<QByteArray> printableManagerReport(OccupancyReport occupancy, RevenueReport revenue,
                                               FoliosReport folios, ExceptionsReport exceptions,
                                               ExpensesReport expenses, HousekeepingReport housekeeping,
                                               ChannelMixReport channelMix, UserConfig config);
QCoro::Task<QByteArray> printableRevenueReport(RevenueReport report, UserConfig config);
QCoro::Task<QByteArray> printableOccupancyReport(OccupancyReport report, UserConfig config);
QCoro::Task<QByteArray> printableFoliosReport(FoliosReport report, UserConfig config);
QCoro::Task<QByteArray> printableChannelMixReport(ChannelMixReport report, UserConfig config);
QCoro::Task<QByteArray> printableHousekeepingReport(HousekeepingReport report, UserConfig config);
QCoro::Task<QByteArray> printableExpensesReport(ExpensesReport report, UserConfig config);
