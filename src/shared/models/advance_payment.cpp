/*
 * Reads and writes a prepayment record and builds its receipt message. The first five fields go
 * through require readers; the others have a fallback, so a shorter object still gives a usable
 * record.
 */
#include "shared/models/advance_payment.h"

#include "shared/json_record.h"
#include "shared/models/guest.h"
#include "shared/models/receipt_message.h"

AdvancePayment AdvancePayment::fromJson(const QJsonObject& object) {
    AdvancePayment payment;
    payment.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    payment.created = json::requireDateTime(object, QStringLiteral("created"));
    payment.amount = json::requireMoney(object, QStringLiteral("amount"));
    payment.paymentMode = json::requireTruncatedInt(object, QStringLiteral("payment_mode"));
    payment.reference = json::requireString(object, QStringLiteral("reference"));
    // An absent text becomes an empty one, so after reading the two can no longer be told apart.
    payment.docNoString = json::optionalString(object, QStringLiteral("doc_no_string")).value_or(QString());
    // The folio ids stay optional instead of falling back to 0, so "no folio" never looks like an
    // id.
    payment.folioId = json::optionalTruncatedInt(object, QStringLiteral("folio_id"));
    payment.folioDisplayId = json::optionalTruncatedInt(object, QStringLiteral("folio_display_id"));
    payment.guestName = json::optionalString(object, QStringLiteral("guest_name")).value_or(QString());
    payment.status = json::optionalString(object, QStringLiteral("status")).value_or(QStringLiteral("held"));
    payment.recordedByName =
        json::optionalString(object, QStringLiteral("recorded_by_name")).value_or(QString());
    return payment;
}

// Fallbacks are written out like real values: a record read without a status is written with
// "held", and a missing folio id as null.
OrderedJsonObject AdvancePayment::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("created"), json::dateTimeText(created)},
        {QStringLiteral("amount"), amount.toJsonNumber()},
        {QStringLiteral("payment_mode"), paymentMode},
        {QStringLiteral("reference"), reference},
        {QStringLiteral("doc_no_string"), docNoString},
        {QStringLiteral("folio_id"), json::valueOrNull(folioId)},
        {QStringLiteral("folio_display_id"), json::valueOrNull(folioDisplayId)},
        {QStringLiteral("guest_name"), guestName},
        {QStringLiteral("status"), status},
        {QStringLiteral("recorded_by_name"), recordedByName},
    };
}

// The record holds only the payment mode's number, so the caller passes its label. The receipt
// number is added after the payment sentence, and signedBy comes last because it returns the text
// to send.
QString AdvancePayment::waMessagePaymentReceipt(const Guest& guest, const QString& paymentModeLabel,
                                                const QString& propertyName) const {
    ReceiptMessage message(guest.party.name);
    message.add(QStringLiteral("We've received your advance payment of *") + receiptAmount(amount) +
                QStringLiteral("* via ") + paymentModeLabel + QStringLiteral(". Reference: ") + reference +
                QLatin1Char('.'));
    message.addReceiptNumber(docNoString);
    return message.signedBy(propertyName);
}
