/*
 * Reads and writes the three money figures of an invoice as JSON numbers under matching keys. Due
 * is read from its own key and not worked out from amount and paid, so changing one figure leaves
 * the others alone.
 */
#include "shared/models/payment_status.h"

#include "core/json_read.h"

PaymentStatus PaymentStatus::fromJson(const QJsonObject& object) {
    PaymentStatus status;
    status.amount = json::requireMoney(object, QStringLiteral("amount"));
    status.paid = json::requireMoney(object, QStringLiteral("paid"));
    status.due = json::requireMoney(object, QStringLiteral("due"));
    return status;
}

QJsonObject PaymentStatus::toJson() const {
    return QJsonObject{{QStringLiteral("amount"), amount.toJsonNumber()},
                       {QStringLiteral("paid"), paid.toJsonNumber()},
                       {QStringLiteral("due"), due.toJsonNumber()}};
}
