#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The five sections of a search answer, in their fixed order. The same texts key the answer's "sections",
// name "primary" and the entries of "restricted", and are the "type" of a request for one section.
namespace searchkeys {
inline const QString bookings = QStringLiteral("bookings");
inline const QString tables = QStringLiteral("tables");
inline const QString invoices = QStringLiteral("invoices");
inline const QString receipts = QStringLiteral("receipts");
inline const QString guests = QStringLiteral("guests");
// bookings, tables, invoices, receipts, guests.
const QStringList& fixedOrder();
}  // namespace searchkeys

// The readers are strict: a missing, null or mistyped required key makes the whole answer unreadable
// (JsonReadError). Integers accept any number and truncate it; amounts come only as decimal texts.

// A booking, with its folio, that matched.
struct BookingHit {
    qint64 folioId = 0;
    qint64 folioDisplayId = 0;
    std::optional<qint64> reservationId;
    std::optional<qint64> guestId;
    QString guestName;
    QString rooms;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<qint64> status;
    QString statusLabel;
    QString otaCode;
    QString otaReservationCode;
    QString matchField;

    static BookingHit fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A restaurant table order; status 1 open, 2 invoiced, anything else cancelled.
struct TableHit {
    qint64 reservationId = 0;
    qint64 displayId = 0;
    qint64 tableId = 0;
    QString tableName;
    QString customerName;
    QString customerPhone;
    qint64 status = 0;
    QString statusLabel;
    QDateTime created;
    QString matchField;

    static TableHit fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct InvoiceHit {
    qint64 invoiceId = 0;
    qint64 docNo = 0;
    QString docNoString;
    qint64 category = 0;
    QString title;
    QDateTime docDate;
    Money total;
    bool settled = false;
    bool voided = false;
    std::optional<qint64> folioId;
    QString guestName;
    QString matchField;

    static InvoiceHit fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A prepayment receipt ("advance") or a security deposit or card hold (any other kind).
struct ReceiptHit {
    QString kind;
    qint64 receiptId = 0;
    QString docNoString;
    Money amount;
    QDateTime created;
    QString status;
    std::optional<qint64> folioId;
    std::optional<qint64> folioDisplayId;
    QString guestName;
    QString matchField;

    bool isAdvance() const { return kind == QLatin1String("advance"); }

    static ReceiptHit fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct GuestHit {
    qint64 guestId = 0;
    QString name;
    QString contactNumber;
    QString email;
    QString idCardNumber;
    QString matchField;

    static GuestHit fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One section: its hits in the backend's order, and whether the backend holds more than it sent.
template <typename Hit>
struct SearchSection {
    bool truncated = false;
    QList<Hit> results;

    static SearchSection fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

using BookingSection = SearchSection<BookingHit>;
using TableSection = SearchSection<TableHit>;
using InvoiceSection = SearchSection<InvoiceHit>;
using ReceiptSection = SearchSection<ReceiptHit>;
using GuestSection = SearchSection<GuestHit>;

struct SearchSections {
    BookingSection bookings;
    TableSection tables;
    InvoiceSection invoices;
    ReceiptSection receipts;
    GuestSection guests;

    // The number of hits held for a section key; 0 for an unknown key.
    int countOf(const QString& key) const;
    bool isTruncated(const QString& key) const;
    // Takes the section of the key from another answer (a fuller one fetched for that section alone).
    void replaceSection(const QString& key, const SearchSections& from);

    static SearchSections fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The whole answer of a search.
struct SearchResults {
    QString query;
    QString queryClass;
    QString primary;
    QStringList restricted;
    SearchSections sections;

    // The fixed order with the primary key put first, even one that is none of the five.
    QStringList orderedKeys() const;
    int totalCount() const;
    bool isEmpty() const { return totalCount() == 0; }

    static SearchResults fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
