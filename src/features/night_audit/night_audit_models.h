#pragma once

#include "core/money.h"
#include "features/reports/report_models.h"
#include "shared/json_key_order.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The records of the night audit: what is still open on a business day, the record of a closed day with the
// figures frozen at its close, and the closed days of a range. Readers are strict: amounts are decimal texts
// (a JSON number is refused), counts take any number and drop its fraction. The writers put amounts out as
// JSON numbers, as the daily report writers do, so nothing reads back what they wrote.

struct UnsettledInvoiceRow {
    qint64 invoiceId = 0;
    qint64 category = 0;
    Money total;
    Money due;

    static UnsettledInvoiceRow fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct UnfinishedFolioRow {
    qint64 folioId = 0;
    qint64 displayId = 0;
    QString leadGuestName;

    static UnfinishedFolioRow fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct NightAuditChecklist {
    QDate date;
    bool alreadyClosed = false;
    bool previousDayClosed = false;
    QList<ReservationRow> pendingArrivals;
    QList<ReservationRow> pendingDepartures;
    QList<UnfinishedFolioRow> unfinishedFolios;
    QList<UnsettledInvoiceRow> unsettledInvoices;
    QList<ReservationRow> missingNightlyPrices;

    // Rows of all five sections together.
    qsizetype openRowCount() const;

    static NightAuditChecklist fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// How many rows each checklist section still held when the day was closed.
struct ChecklistLeftovers {
    qint64 pendingArrivals = 0;
    qint64 pendingDepartures = 0;
    qint64 unfinishedFolios = 0;
    qint64 unsettledInvoices = 0;
    qint64 missingNightlyPrices = 0;

    static ChecklistLeftovers fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

// The figures the backend froze at a close, versioned. Only version 1 is understood: any other version
// (including a "version" that is not a JSON integer, read as 0) keeps its number and nothing else, so a
// snapshot of a later format still reads and the screen can say it cannot show it.
struct NightAuditSnapshot {
    qint64 version = 0;
    std::optional<OccupancyReport> occupancy;
    std::optional<RevenueReport> revenue;
    std::optional<ChecklistLeftovers> checklistLeftovers;

    // The key order orders the revenue's breakdowns.
    static NightAuditSnapshot fromJson(const QJsonObject& json, const JsonKeyOrder& order = {});
    OrderedJsonObject toJson() const;
};

struct NightAuditRecord {
    qint64 id = 0;
    QDate date;
    QDateTime closedAt;
    QString closedByEmail;
    std::optional<QString> notes;
    NightAuditSnapshot snapshot;

    static NightAuditRecord fromJson(const QJsonObject& json, const JsonKeyOrder& order = {});
    OrderedJsonObject toJson() const;
};

struct NightAuditHistoryRow {
    qint64 id = 0;
    QDate date;
    QDateTime closedAt;
    QString closedByEmail;
    std::optional<QString> notes;
    qint64 roomsOccupied = 0;
    double occupancyPercentage = 0;
    Money revenue;
    Money totalUnsettledAmount;

    static NightAuditHistoryRow fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
