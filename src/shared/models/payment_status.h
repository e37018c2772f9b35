#pragma once

#include <QJsonObject>

// The amount, paid and due figures of a hall booking's invoice.
class PaymentStatus {
public:
    double amount = 0;
    double paid = 0;
    double due = 0;

    static PaymentStatus fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
