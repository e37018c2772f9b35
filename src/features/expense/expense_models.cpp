/*
 * Maps an expense between the backend's JSON and the Expense type. fromJson reads what the backend
 * answers and toJson builds what is sent, and the two are not mirrors: the vendor's name is read
 * but not written. Both carry the amount as text rather than as a JSON number.
 */
#include "features/expense/expense_models.h"

#include "core/currency.h"
#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/json_record.h"
#include "shared/number_text.h"

Expense Expense::fromJson(const QJsonObject& object) {
    Expense expense;
    expense.id = json::optionalTruncatedInt(object, QStringLiteral("id"));
    expense.vendor = json::optionalTruncatedInt(object, QStringLiteral("vendor"));
    expense.vendorName = json::optionalString(object, QStringLiteral("vendor_name"));
    expense.category = json::requireTruncatedInt(object, QStringLiteral("category"));
    // The amount travels as a decimal text; a bare number is a malformed answer.
    const QString amountKey = QStringLiteral("amount");
    expense.amount = Money::fromJson(QJsonValue(json::requireString(object, amountKey)), amountKey);
    expense.date = json::requireDate(object, QStringLiteral("date"));
    // An answer without a payment mode counts as mode 1, the same default the field has.
    expense.paymentMode = json::optionalTruncatedInt(object, QStringLiteral("payment_mode")).value_or(1);
    expense.notes = json::optionalString(object, QStringLiteral("notes"));
    json::optionalTruncatedInt(object, QStringLiteral("recorded_by"));
    json::optionalDateTime(object, QStringLiteral("created"));
    return expense;
}

// The id, vendor and notes keep their keys when unset, with null as the value, so the body has the
// same seven keys for a create and an update.
QJsonObject Expense::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), json::valueOrNull(id)},
        {QStringLiteral("vendor"), json::valueOrNull(vendor)},
        {QStringLiteral("category"), category},
        {QStringLiteral("amount"), propertyAmountText(amount)},
        {QStringLiteral("date"), pythonDateFmt.format(date)},
        {QStringLiteral("payment_mode"), paymentMode},
        {QStringLiteral("notes"), json::valueOrNull(notes)},
    };
}

QString Expense::toString() const {
    return QStringLiteral("Expense (%1)").arg(shortestDecimalText(amount));
}
