/*
 * Reads a tax summary row from JSON, where all four keys are required, writes it back with both
 * amounts as JSON numbers, and formats it as one line of text.
 */
#include "shared/models/tax_summery.h"

#include "core/json_read.h"
#include "shared/number_text.h"

TaxSummery TaxSummery::fromJson(const QJsonObject& object) {
    TaxSummery row;
    row.name = json::requireString(object, QStringLiteral("name"));
    row.rate = json::requireDecimalOrNumber(object, QStringLiteral("rate"));
    row.on = json::requireMoney(object, QStringLiteral("on"));
    row.amount = json::requireMoney(object, QStringLiteral("amount"));
    return row;
}

QJsonObject TaxSummery::toJson() const {
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("rate"), rate},
        {QStringLiteral("on"), on.toJsonNumber()},
        {QStringLiteral("amount"), amount.toJsonNumber()},
    };
}

QString TaxSummery::toString() const {
    return name + QLatin1Char('@') + shortestDecimalText(rate) + QStringLiteral(" on ") +
           shortestDecimalText(on) + QStringLiteral(" = ") + shortestDecimalText(amount);
}
