#include "shared/models/payment_status.h"

#include "core/json_read.h"

PaymentStatus PaymentStatus::fromJson(const QJsonObject& object) {
    PaymentStatus status;
    status.amount = json::requireDecimal(object, QStringLiteral("amount"));
    status.paid = json::requireDecimal(object, QStringLiteral("paid"));
    status.due = json::requireDecimal(object, QStringLiteral("due"));
    return status;
}

QJsonObject PaymentStatus::toJson() const {
    return QJsonObject{
        {QStringLiteral("amount"), amount}, {QStringLiteral("paid"), paid}, {QStringLiteral("due"), due}};
}
