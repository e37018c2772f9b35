/*
 * Maps an adjustment to and from JSON under the same five keys, each read through a require
 * reader.
 */
#include "shared/models/advance_adjustment.h"

#include "shared/json_record.h"

AdvanceAdjustment AdvanceAdjustment::fromJson(const QJsonObject& object) {
    AdvanceAdjustment adjustment;
    adjustment.advanceId = json::requireTruncatedInt(object, QStringLiteral("advance_id"));
    adjustment.docNoString = json::requireString(object, QStringLiteral("doc_no_string"));
    // Date and amount become typed values here and go back through dateTimeText and toJsonNumber
    // when written.
    adjustment.date = json::requireDateTime(object, QStringLiteral("date"));
    adjustment.amount = json::requireMoney(object, QStringLiteral("amount"));
    adjustment.paymentMode = json::requireTruncatedInt(object, QStringLiteral("payment_mode"));
    return adjustment;
}

// QJsonObject sorts its keys, so the order of the entries below does not affect the output.
QJsonObject AdvanceAdjustment::toJson() const {
    return QJsonObject{
        {QStringLiteral("advance_id"), advanceId},          {QStringLiteral("doc_no_string"), docNoString},
        {QStringLiteral("date"), json::dateTimeText(date)}, {QStringLiteral("amount"), amount.toJsonNumber()},
        {QStringLiteral("payment_mode"), paymentMode},
    };
}
