#pragma once

#include "core/money.h"
#include "core/ordered_json.h"
#include "shared/json_key_order.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The records of the backend's daily reports: one business day of revenue, occupancy, open folios,
// exceptions, expenses, housekeeping and channel mix. The readers are strict: amounts must be decimal texts
// (a JSON number is refused), counts accept any number and drop its fraction, dates without a zone are local
// time and dates with one are held in UTC. The night audit keeps a revenue and an occupancy report in the
// snapshot of a closed day, read and written by these same readers and writers.
//
// The writers put amounts out as JSON numbers, which the readers refuse: what toJson writes is for the
// backend and the snapshot, never to be fed back into fromJson. They keep every key in the order of the
// record's table and the breakdowns in the order they were read.

// Amounts by tax name or payment-mode code, in the order the answer listed them.
using DecimalMap = QList<QPair<QString, Money>>;

// A decimal text as an amount; any other JSON value fails, naming the key.
Money decimalFromJson(const QJsonValue& value, const QString& key);
// Absent and null give 0; otherwise as decimalFromJson.
Money decimalOrZeroFromJson(const QJsonValue& value, const QString& key = QStringLiteral("value"));
// Every value must be a decimal text; keys keep the answer's order as the key order knows it.
DecimalMap decimalMapFromJson(const QJsonObject& json, const JsonKeyOrder& order = {});
// Each amount as its shortest decimal text, "100.0" for a whole amount; the keys stay in the map's order.
OrderedJsonObject decimalMapToJson(const DecimalMap& map);
// The shortest decimal text of an amount with at least one decimal ("100.0", "12.5", "12.05").
QString decimalMapValueText(Money amount);

// "2025-03-01T00:00:00.000" for a local value, with "Z" after a UTC one.
QString reportDateText(const QDateTime& moment);

struct RevenueTrendPoint {
    QDateTime date;
    Money totalSell;

    static RevenueTrendPoint fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct RevenueReport {
    QDateTime date;
    qint64 totalInvoices = 0;
    Money revenue;
    Money taxes;
    DecimalMap taxBreakdown;
    Money discount;
    Money roomRevenue;
    Money roomServiceRevenue;
    Money restaurantRevenue;
    Money hallRevenue;
    qint64 totalUnsettledInvoices = 0;
    Money totalUnsettledAmount;
    qint64 totalAdvanceDeposits = 0;
    Money advanceAmount;
    qint64 advancesHeldCount = 0;
    Money advancesHeldAmount;
    qint64 securityDepositsHeldCount = 0;
    Money securityDepositsHeldAmount;
    Money totalMoneyReceived;
    DecimalMap paymentModesBreakdown;
    QList<RevenueTrendPoint> revenueTrend;

    // The key order gives the order of the two breakdowns; without it they follow the sorted keys.
    static RevenueReport fromJson(const QJsonObject& json, const JsonKeyOrder& order = {});
    OrderedJsonObject toJson() const;
};

struct NightlyPosting {
    qint64 reservationId = 0;
    std::optional<QString> roomName;
    QString guestName;
    Money effectivePrice;
    bool isOverridden = false;

    static NightlyPosting fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct OccupancyReport {
    QDateTime date;
    qint64 totalRooms = 0;
    qint64 roomsOccupied = 0;
    double occupancyPercentage = 0;
    qint64 totalCheckins = 0;
    qint64 totalCheckouts = 0;
    qint64 continuing = 0;
    qint64 totalGuestsInHouse = 0;
    qint64 totalReservationsCreated = 0;
    Money adr;
    Money revpar;
    QList<NightlyPosting> nightlyPostings;

    static OccupancyReport fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ReservationRow {
    qint64 folioId = 0;
    qint64 reservationId = 0;
    QString guestName;
    std::optional<QString> roomName;
    QDateTime start;
    QDateTime end;

    static ReservationRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ExpenseTrendPoint {
    QDateTime date;
    Money amount;

    static ExpenseTrendPoint fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ExpenseCategoryRow {
    QString category;
    Money amount;
    qint64 count = 0;

    static ExpenseCategoryRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ExpensesReport {
    QDateTime date;
    Money totalAmount;
    qint64 totalCount = 0;
    QList<ExpenseCategoryRow> byCategory;
    QList<ExpenseTrendPoint> expenseTrend;

    static ExpensesReport fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HousekeepingStatusCounts {
    qint64 pending = 0;
    qint64 assigned = 0;
    qint64 inProgress = 0;
    qint64 completed = 0;

    static HousekeepingStatusCounts fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HousekeepingTypeCounts {
    qint64 cleaning = 0;
    qint64 maintenance = 0;
    qint64 inspection = 0;

    static HousekeepingTypeCounts fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct StaffProductivityRow {
    qint64 staffId = 0;
    QString staffName;
    qint64 completedCount = 0;
    std::optional<double> avgTurnaroundMinutes;  // absent stays absent, never 0

    static StaffProductivityRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct MaintenanceRoomRow {
    qint64 roomId = 0;
    QString roomName;
    std::optional<QDateTime> stuckSince;

    static MaintenanceRoomRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct HousekeepingReport {
    QDateTime date;
    qint64 totalTasksCreated = 0;
    HousekeepingStatusCounts statusCounts;
    HousekeepingTypeCounts typeCounts;
    QList<StaffProductivityRow> staffProductivity;
    QList<MaintenanceRoomRow> roomsInMaintenance;
    qint64 openBacklogCount = 0;

    static HousekeepingReport fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ChannelRevenueRow {
    QString label;
    Money revenue;
    qint64 invoiceCount = 0;

    static ChannelRevenueRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ChannelMixReport {
    QDateTime date;
    QList<ChannelRevenueRow> bySource;
    QList<ChannelRevenueRow> byOta;

    static ChannelMixReport fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ActiveFolioRow {
    qint64 folioId = 0;
    qint64 displayId = 0;
    QString leadGuestName;
    QStringList roomNames;
    QString invoiceStatus;
    Money invoiceTotal;
    Money invoicePaid;
    Money invoiceDue;

    static ActiveFolioRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct BalanceSummary {
    qint64 count = 0;
    Money amount;

    static BalanceSummary fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct FoliosReport {
    QDateTime date;
    QList<ActiveFolioRow> activeFolios;
    BalanceSummary unsettledToday;
    BalanceSummary unsettledPriorDays;

    static FoliosReport fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct OverstayRow {
    qint64 reservationId = 0;
    QString guestName;
    std::optional<QString> roomName;
    QDateTime expectedCheckout;

    static OverstayRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct UnreturnedDepositRow {
    qint64 depositId = 0;
    qint64 folioId = 0;
    QString docNoString;
    QString guestName;
    qint64 kind = 0;
    Money amount;
    QDateTime takenOn;
    std::optional<QDateTime> expiresOn;

    static UnreturnedDepositRow fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

struct ExceptionsReport {
    QDateTime date;
    QList<ReservationRow> noShows;
    QList<ReservationRow> cancellations;
    QList<OverstayRow> overstays;
    QList<UnreturnedDepositRow> unreturnedDeposits;
    QList<UnreturnedDepositRow> expiringHolds;

    static ExceptionsReport fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};
