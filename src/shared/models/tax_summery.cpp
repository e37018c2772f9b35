#include "shared/models/tax_summery.h"

#include "core/json_read.h"
#include "shared/number_text.h"

TaxSummery TaxSummery::fromJson(const QJsonObject& object) {
    TaxSummery row;
    row.name = json::requireString(object, QStringLiteral("name"));
    row.rate = json::requireDecimal(object, QStringLiteral("rate"));
    row.on = json::requireDecimalMoney(object, QStringLiteral("on"));
    row.amount = json::requireDecimalMoney(object, QStringLiteral("amount"));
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
