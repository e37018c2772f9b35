#pragma once

#include "shared/models/invoice_line.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// A line's moment as the update request carries it: UTC, "2025-03-14 18:30:00.000Z".
QString lineDateText(const QDateTime& moment);

// The changed values of one line: its quantity and unit price.
struct LineChange {
    double quantity = 0;
    Money unitPrice;
};

// The update request's body: title, date of issue in local time, discount rate and every line in the
// invoice's order with its product, tax, the product's discount flag and date; changes[i] belongs to
// lines[i].
QJsonObject invoiceUpdateBody(const QString& title, const QDateTime& docDate, double discountRate,
                              const QList<Line>& lines, const QList<LineChange>& changes);
