#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// What the demo restaurant tells the invoices about a table order, so the bill of an order is what its
// tickets hold.

// One dish served on the order (complimentary dishes at no charge).
struct DemoTableOrderLine {
    QString name;
    double quantity = 1;
    qint64 priceMinor = 0;  // in minor units of the property's currency, at the order's price mode
};

struct DemoTableOrderCharges {
    QString tableName;
    QString customerName;
    QList<DemoTableOrderLine> lines;  // the dishes of its tickets, cancelled ones left out
    double discountRate = 0;          // the order's food discount in percent
    std::optional<qint64> invoiceId;  // the food invoice generated for the order
    QDateTime created;                // when the order was opened
};

// The order's charges; none for an order the restaurant does not know.
std::optional<DemoTableOrderCharges> demoTableOrderCharges(qint64 orderId);

// The order's food invoice was generated: the order carries it and reads as invoiced.
void demoTableOrderInvoiced(qint64 orderId, qint64 invoiceId);

// The orders that carry a food invoice, with its id (the week of invoiced orders the demo starts with).
QList<QPair<qint64, qint64>> demoTableOrderInvoices();
