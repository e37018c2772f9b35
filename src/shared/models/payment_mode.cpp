/*
 * Reads and writes one payment as JSON and prints it as method code and amount. The amount is
 * written as a JSON number, while toString uses the shortest decimal text, so 150.50 prints as
 * 150.5.
 */
#include "shared/models/payment_mode.h"

#include "core/json_read.h"
#include "shared/number_text.h"

PaymentMode PaymentMode::fromJson(const QJsonObject& object) {
    PaymentMode payment;
    payment.method = json::requireTruncatedInt(object, QStringLiteral("method"));
    payment.amount = json::requireMoney(object, QStringLiteral("amount"));
    return payment;
}

QJsonObject PaymentMode::toJson() const {
    return QJsonObject{{QStringLiteral("method"), method}, {QStringLiteral("amount"), amount.toJsonNumber()}};
}

QString PaymentMode::toString() const {
    return QString::number(method) + QStringLiteral(": ") + shortestDecimalText(amount);
}
