#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A prepayment consumed by an invoice.
class AdvanceAdjustment {
public:
    qint64 advanceId = 0;
    QString docNoString;  // the prepayment's receipt number
    QDateTime date;
    Money amount;
    qint64 paymentMode = 0;

    static AdvanceAdjustment fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
