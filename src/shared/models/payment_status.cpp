#include "shared/models/payment_status.h"

#include "core/json_read.h"

PaymentStatus PaymentStatus::fromJson(const QJsonObject& object) {
    PaymentStatus status;
    status.amount = json::requireDecimalMoney(object, QStringLiteral("amount"));
    status.paid = json::requireDecimalMoney(object, QStringLiteral("paid"));
    status.due = json::requireDecimalMoney(object, QStringLiteral("due"));
    return status;
}

QJsonObject PaymentStatus::toJson() const {
    return QJsonObject{{QStringLiteral("amount"), amount.toJsonNumber()},
                       {QStringLiteral("paid"), paid.toJsonNumber()},
                       {QStringLiteral("due"), due.toJsonNumber()}};
}
