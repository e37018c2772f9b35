#pragma once

#include "core/money.h"
#include "shared/models/party.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// A company billed on account: its billing party and what it owes now (negative: it is in credit).
class CreditCompany {
public:
    Party party;
    Money balance;

    qint64 id() const { return party.id; }

    // The party's keys and "balance" in one object; the balance is read leniently.
    static CreditCompany fromJson(const QJsonObject& object);
    // The party alone: the balance is the backend's to compute.
    QJsonObject toJson() const;
};

// One line of a company's ledger. Charges (entry type 1) raise what the company owes; payments and other
// credits carry a negative amount.
class LedgerEntry {
public:
    static constexpr qint64 chargeType = 1;

    qint64 id = 0;
    qint64 entryType = 0;
    Money amount;
    QDateTime docDate;
    Money settledAmount;
    Money openAmount;
    std::optional<qint64> paymentMode;
    QString reference;
    QString narration;
    QString entryTypeLabel;
    QString invoiceDocNo;
    QString recordedByName;

    // Strict: a wrong JSON type or an unreadable number or date fails the whole answer.
    static LedgerEntry fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool isCharge() const { return entryType == chargeType; }
    // A charge with nothing left to pay; other kinds of entry are never closed.
    bool isClosed() const { return isCharge() && !openAmount.isPositive(); }
    bool isOpenCharge() const { return isCharge() && openAmount.isPositive(); }
    // Whole days elapsed from the document date to now, rounded toward zero: both read on the local clock
    // as if no clock change lay between them, so a summer-time change neither adds nor takes an hour;
    // negative for a date more than a day ahead.
    int ageInDays(const QDateTime& now) const;
    int ageInDays() const;
};

// A company's account as the ledger, payment and write-off requests answer it.
class CompanyLedger {
public:
    CreditCompany company;
    Money balance;
    Money openTotal;
    QList<LedgerEntry> entries;

    static CompanyLedger fromJson(const QJsonObject& object);

    // The charges with something still open, in ledger order.
    QList<LedgerEntry> openCharges() const;
};

// What one company owes, split into the backend's ageing buckets.
class ReceivablesRow {
public:
    qint64 partyId = 0;
    QString name;
    Money total;
    Money current;
    Money d1To30;
    Money d31To60;
    Money d60Plus;

    static ReceivablesRow fromJson(const QJsonObject& object);
    // The company a ledger page is opened for: the row's id and name, its total as balance.
    CreditCompany company() const;
};

class ReceivablesReport {
public:
    QList<ReceivablesRow> rows;
    Money total;
    Money current;
    Money d1To30;
    Money d31To60;
    Money d60Plus;

    static ReceivablesReport fromJson(const QJsonObject& object);
};

// The body of the company create and update requests, from the company form's values: every text key is
// sent, empty ones as "".
QJsonObject creditCompanyBody(const QVariantMap& formValues);
