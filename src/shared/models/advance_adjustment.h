#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A prepayment consumed by an invoice.
class AdvanceAdjustment {
public:
    qint64 advanceId = 0;
    QString docNoString;  // the prepayment's receipt number
    QDateTime date;
    double amount = 0;
    qint64 paymentMode = 0;

    static AdvanceAdjustment fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
