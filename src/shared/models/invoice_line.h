#pragma once

#include "core/money.h"
#include "shared/models/product.h"
#include "shared/models/tax.h"
#include "shared/models/tax_summery.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// One line of an invoice.
class Line {
public:
    Product product;
    QString desc;
    Tax tax;
    qint64 sl = 0;  // serial number
    QDateTime dt;   // the date the line belongs to; lines are grouped by it
    qint64 stockKeepingUnit = 0;
    QString hsnSac;  // tax classification code
    double qt = 0;   // quantity, a JSON number on the wire
    Money unitPrice;
    Money totalAmt;
    Money discount;
    QList<TaxSummery> taxSummery;

    static Line fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
