#pragma once

#include "shared/models/folio_models.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// An article the property keeps in stock. Pickers recognise the current item among the session's list by
// value, so items compare over all their fields.
class StockItem {
public:
    qint64 id = 0;
    QString name;
    QString unit;         // a unit code of the configuration
    double parLevel = 0;  // reorder below this level; a JSON number on the wire

    static StockItem fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const StockItem&, const StockItem&) = default;
};

inline size_t qHash(const StockItem& item, size_t seed = 0) {
    return qHashMulti(seed, item.id, item.name, item.unit, item.parLevel);
}

// The quantity of one article at one location.
class Stock {
public:
    qint64 id = 0;
    double quantity = 0;
    qint64 item = 0;      // the StockItem id
    qint64 location = 0;  // a location code of the configuration

    static Stock fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};

// One movement of stock: a receipt, an issue, a transfer between locations, or a consumption charged to a
// room booking.
class InventoryTransaction {
public:
    qint64 id = 0;
    QString actor;  // who recorded the movement
    QDateTime timestamp;
    qint64 transactionType = 0;  // a code of the configuration's transaction types
    qint64 item = 0;             // the StockItem id
    double quantity = 0;
    std::optional<qint64> fromLocation;
    std::optional<qint64> toLocation;
    std::optional<RoomReservationRead> roomReservation;
    std::optional<QString> notes;

    static InventoryTransaction fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
