#pragma once

#include "core/money.h"

#include <QJsonObject>

// The amount, paid and due figures of a hall booking's invoice.
class PaymentStatus {
public:
    Money amount;
    Money paid;
    Money due;

    static PaymentStatus fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
