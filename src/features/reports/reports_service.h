#pragma once

#include "features/reports/report_models.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

// The seven daily reports of one business day, as the manager briefing needs them.
struct ManagerReportData {
    OccupancyReport occupancy;
    RevenueReport revenue;
    FoliosReport folios;
    ExceptionsReport exceptions;
    ExpensesReport expenses;
    HousekeepingReport housekeeping;
    ChannelMixReport channelMix;
};

// The client of the backend's daily report requests. Every operation sends its requests at once and returns
// the records it reads, or throws the client's HttpError or a JsonReadError (an answer with the wrong shape).
class ReportsService {
public:
    static QCoro::Task<OccupancyReport> fetchOccupancy(QDate date);
    static QCoro::Task<RevenueReport> fetchRevenue(QDate date);
    static QCoro::Task<FoliosReport> fetchFolios(QDate date);
    static QCoro::Task<ExceptionsReport> fetchExceptions(QDate date);
    static QCoro::Task<ExpensesReport> fetchExpenses(QDate date);
    static QCoro::Task<HousekeepingReport> fetchHousekeeping(QDate date);
    static QCoro::Task<ChannelMixReport> fetchChannelMix(QDate date);

    // The seven requests start together, in the order of the briefing's sections; when any fails, the first
    // failure in that order is thrown and the other answers are dropped.
    static QCoro::Task<ManagerReportData> fetchManagerReport(QDate date);

    // The guest register of the day as the backend writes it (CSV text), byte for byte.
    static QCoro::Task<QByteArray> fetchGuestRegister(QDate date);
};
