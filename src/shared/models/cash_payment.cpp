/*
 * Converts an offline cash payment between its JSON object and the record, using the same five
 * keys both ways. Reading asks for each key through a require helper, so no field has a fallback
 * here.
 */
#include "shared/models/cash_payment.h"

#include "shared/json_record.h"

CashPayment CashPayment::fromJson(const QJsonObject& object) {
    CashPayment payment;
    payment.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    payment.created = json::requireDateTime(object, QStringLiteral("created"));
    payment.date = json::requireDateTime(object, QStringLiteral("date"));
    payment.description = json::requireString(object, QStringLiteral("description"));
    payment.amount = json::requireMoney(object, QStringLiteral("amount"));
    return payment;
}

OrderedJsonObject CashPayment::toJson() const {
    // The keys go out in the order listed, with the amount as a JSON number.
    return OrderedJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("created"), json::dateTimeText(created)},
        {QStringLiteral("date"), json::dateTimeText(date)},
        {QStringLiteral("description"), description},
        {QStringLiteral("amount"), amount.toJsonNumber()},
    };
}
