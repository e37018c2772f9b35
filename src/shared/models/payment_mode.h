#pragma once

#include "core/money.h"

#include <QJsonObject>
#include <QString>

// One payment recorded on an invoice.
class PaymentMode {
public:
    qint64 method = 0;  // payment-mode code of the configuration
    Money amount;

    static PaymentMode fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // "2: 150.5"
    QString toString() const;
};
