#pragma once

#include "shared/models/kitchen_order_ticket.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// A table order: an open bill at one table that collects kitchen order tickets until it is invoiced, moved to
// a room bill or cancelled.
class RestaurantReservation {
public:
    static constexpr qint64 openStatus = 1;
    static constexpr qint64 invoicedStatus = 2;

    QList<KitchenOrderTicket> kitchenOrderTickets;
    qint64 id = 0;
    qint64 displayId = 0;
    qint64 table = 0;
    qint64 priceMode = 1;            // which of a dish's three prices applies: 1, 2 or 3
    qint64 statusFood = openStatus;  // 1 open, 2 invoiced, anything else cancelled
    std::optional<qint64> invoiceFood;
    QDateTime created;
    QString customerName;
    QString customerPhone;
    double discountFood = 0;  // percent
    qint64 splitBill = 1;
    QString kitchenNotes;

    bool isOpen() const { return statusFood == openStatus; }
    bool isInvoiced() const { return statusFood == invoicedStatus; }

    static RestaurantReservation fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    QString toString() const;
};

Q_DECLARE_METATYPE(RestaurantReservation)
