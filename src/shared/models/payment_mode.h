#pragma once

#include <QJsonObject>
#include <QString>

// One payment recorded on an invoice.
class PaymentMode {
public:
    qint64 method = 0;  // payment-mode code of the configuration
    double amount = 0;

    static PaymentMode fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // "2: 150.5"
    QString toString() const;
};
