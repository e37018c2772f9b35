#pragma once

#include "core/money.h"

#include <QJsonObject>
#include <QString>

// One row of a tax summary, of an invoice or of one of its lines.
class TaxSummery {
public:
    QString name;
    double rate = 0;  // percent
    Money on;         // the taxable amount
    Money amount;

    static TaxSummery fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // "GST@18.0 on 100.0 = 18.0"
    QString toString() const;
};
