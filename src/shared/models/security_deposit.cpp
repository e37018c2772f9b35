/*
 * Reads and writes a security deposit record and words the two guest messages about it. The kind
 * field picks the wording: isCardHold() separates a hold on a card from money that was collected.
 * Neither message method looks at status, so the caller chooses the one that fits. Both build
 * their text with ReceiptMessage and greet the name on the Guest passed in, not the record's
 * guestName.
 */
#include "shared/models/security_deposit.h"

#include "shared/json_record.h"
#include "shared/models/guest.h"
#include "shared/models/receipt_message.h"

namespace {

// Turns an absent text into an empty one, so the QString members need no optional.
QString textOrEmpty(const QJsonObject& object, const QString& key) {
    return json::optionalString(object, key).value_or(QString());
}

}  // namespace

// Only id, created, kind, amount and payment_mode are required; the other fields fall back to an
// empty text, a default Money or no date.
SecurityDeposit SecurityDeposit::fromJson(const QJsonObject& object) {
    SecurityDeposit deposit;
    deposit.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    deposit.created = json::requireDateTime(object, QStringLiteral("created"));
    deposit.kind = json::requireTruncatedInt(object, QStringLiteral("kind"));
    deposit.amount = json::requireMoney(object, QStringLiteral("amount"));
    deposit.paymentMode = json::requireTruncatedInt(object, QStringLiteral("payment_mode"));
    deposit.reference = textOrEmpty(object, QStringLiteral("reference"));
    deposit.expiresOn = json::optionalDateTime(object, QStringLiteral("expires_on"));
    deposit.notes = textOrEmpty(object, QStringLiteral("notes"));
    deposit.docNoString = textOrEmpty(object, QStringLiteral("doc_no_string"));
    // A record without a status counts as held, so isHeld() is true for it.
    deposit.status = json::optionalString(object, QStringLiteral("status")).value_or(QStringLiteral("held"));
    deposit.returnedAmount = json::optionalMoney(object, QStringLiteral("returned_amount")).value_or(Money());
    deposit.forfeitedAmount =
        json::optionalMoney(object, QStringLiteral("forfeited_amount")).value_or(Money());
    deposit.closedAt = json::optionalDateTime(object, QStringLiteral("closed_at"));
    deposit.forfeitedDocNoString = textOrEmpty(object, QStringLiteral("forfeited_doc_no_string"));
    deposit.guestName = textOrEmpty(object, QStringLiteral("guest_name"));
    deposit.recordedByName = textOrEmpty(object, QStringLiteral("recorded_by_name"));
    deposit.closedByName = textOrEmpty(object, QStringLiteral("closed_by_name"));
    return deposit;
}

// A round trip isn't exact: a text missing from the input is written as an empty string, and a
// missing amount as a number.
OrderedJsonObject SecurityDeposit::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("created"), json::dateTimeText(created)},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("amount"), amount.toJsonNumber()},
        {QStringLiteral("payment_mode"), paymentMode},
        {QStringLiteral("reference"), reference},
        {QStringLiteral("expires_on"), json::dateTimeValue(expiresOn)},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("doc_no_string"), docNoString},
        {QStringLiteral("status"), status},
        {QStringLiteral("returned_amount"), returnedAmount.toJsonNumber()},
        {QStringLiteral("forfeited_amount"), forfeitedAmount.toJsonNumber()},
        {QStringLiteral("closed_at"), json::dateTimeValue(closedAt)},
        {QStringLiteral("forfeited_doc_no_string"), forfeitedDocNoString},
        {QStringLiteral("guest_name"), guestName},
        {QStringLiteral("recorded_by_name"), recordedByName},
        {QStringLiteral("closed_by_name"), closedByName},
    };
}

QString SecurityDeposit::waMessageDepositTaken(const Guest& guest, const QString& paymentModeLabel,
                                               const QString& propertyName) const {
    ReceiptMessage message(guest.party.name);
    // paymentModeLabel is used only for collected money; the card hold text leaves it out.
    if (isCardHold()) {
        message.add(
            QStringLiteral("We've placed a refundable hold of *") + receiptAmount(amount) +
            QStringLiteral("* on your card. No amount has been charged, and the hold will be released "
                           "when you check out."));
    } else {
        message.add(QStringLiteral("We've received a refundable security deposit of *") +
                    receiptAmount(amount) + QStringLiteral("* via ") + paymentModeLabel +
                    QStringLiteral(". It will be returned to you at check-out."));
    }
    message.add(QStringLiteral("This is not a payment towards your bill."));
    message.addReceiptNumber(docNoString);
    return message.signedBy(propertyName);
}

QString SecurityDeposit::waMessageDepositClosed(const Guest& guest, const QString& propertyName) const {
    ReceiptMessage message(guest.party.name);
    // A hold is reported with its full amount; returnedAmount is quoted only for collected money.
    if (isCardHold()) {
        message.add(QStringLiteral("The hold of *") + receiptAmount(amount) +
                    QStringLiteral("* on your card has been released."));
    } else {
        message.add(QStringLiteral("We've returned *") + receiptAmount(returnedAmount) +
                    QStringLiteral("* of your security deposit."));
    }
    // With 100 collected, 70 returned and 30 retained, the guest reads *70.00* returned and then
    // *30.00* retained, given two decimals. A zero forfeitedAmount adds no line.
    if (forfeitedAmount > Money()) {
        message.add(QLatin1Char('*') + receiptAmount(forfeitedAmount) +
                    QStringLiteral("* has been retained and charged to your bill."));
    }
    // Quotes the receipt number of the deposit itself; forfeitedDocNoString isn't used in the
    // message.
    message.addReceiptNumber(docNoString);
    return message.signedBy(propertyName);
}
