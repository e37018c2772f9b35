/*
 * Reads an invoice from JSON, writes it back and picks the ways to pay for the QR dialog. Totals,
 * tax and the due amount are taken as sent and not checked against the lines, so changing a line
 * in memory leaves them as they were. Reader and writer list the keys by hand, so a new field has
 * to be added to both.
 */
#include "shared/models/invoice.h"

#include "shared/json_record.h"

Invoice Invoice::fromJson(const QJsonObject& object) {
    Invoice invoice;
    invoice.lines = json::requireRecordList(object, QStringLiteral("lines"), &Line::fromJson);
    invoice.seller = json::requireRecord(object, QStringLiteral("seller"), &Party::fromJson);
    invoice.buyer = json::requireRecord(object, QStringLiteral("buyer"), &Party::fromJson);
    invoice.paymentModes =
        json::requireRecordList(object, QStringLiteral("payment_modes"), &PaymentMode::fromJson);
    // The key is spelled tax_summery on the wire, here and in Line, so the spelling has to stay
    // the same in reader and writer.
    invoice.taxSummery =
        json::requireRecordList(object, QStringLiteral("tax_summery"), &TaxSummery::fromJson);
    // The result is a plain list, so an absent key cannot be told from an empty list later on.
    invoice.advanceAdjustments =
        json::optionalRecordList(object, QStringLiteral("advance_adjustments"), &AdvanceAdjustment::fromJson);
    // A missing id becomes 0, and toJson then writes 0 rather than null or no key at all.
    invoice.id = json::optionalTruncatedInt(object, QStringLiteral("id")).value_or(0);
    invoice.deleted = json::requireBool(object, QStringLiteral("deleted"));
    invoice.title = json::requireString(object, QStringLiteral("title"));
    invoice.category = json::requireTruncatedInt(object, QStringLiteral("category"));
    invoice.docDate = json::requireDateTime(object, QStringLiteral("doc_date"));
    invoice.docNo = json::requireTruncatedInt(object, QStringLiteral("doc_no"));
    invoice.docNoString = json::optionalString(object, QStringLiteral("doc_no_string"));
    invoice.settled = json::requireBool(object, QStringLiteral("settled"));
    // The rate is a plain double, not Money, and has its own reader; 12.5 means 12.5 percent and
    // is written back as a JSON number.
    invoice.discountRt = json::requireDecimalOrNumber(object, QStringLiteral("discount_rt"));
    invoice.valTotDiscount = json::requireMoney(object, QStringLiteral("val_tot_discount"));
    invoice.valTotTax = json::requireMoney(object, QStringLiteral("val_tot_tax"));
    invoice.valRoundOff = json::requireMoney(object, QStringLiteral("val_round_off"));
    // This amount and the "whole" one below are separate keys; neither is derived from the other
    // here.
    invoice.valTotInvoiceAmt = json::requireMoney(object, QStringLiteral("val_tot_invoice_amt"));
    invoice.valTotInvoiceAmtWhole = json::requireMoney(object, QStringLiteral("val_tot_invoice_amt_whole"));
    invoice.payPaid = json::requireMoney(object, QStringLiteral("pay_paid"));
    invoice.payDue = json::requireMoney(object, QStringLiteral("pay_due"));
    invoice.shareInvoiceUrl = json::optionalString(object, QStringLiteral("share_invoice_url"));
    // The single payment data and the option list below are read independently, so an invoice may
    // hold both, one or neither. qrOptions settles which of them counts.
    invoice.paymentData =
        json::optionalRecord(object, QStringLiteral("payment_data"), &InstantPaymentData::fromJson);
    invoice.paymentOptions =
        json::optionalRecordList(object, QStringLiteral("payment_options"), &InstantPaymentOption::fromJson);
    return invoice;
}

QJsonObject Invoice::toJson() const {
    return QJsonObject{
        {QStringLiteral("lines"), json::recordListJson(lines)},
        {QStringLiteral("seller"), seller.toJson()},
        {QStringLiteral("buyer"), buyer.toJson()},
        {QStringLiteral("payment_modes"), json::recordListJson(paymentModes)},
        {QStringLiteral("tax_summery"), json::recordListJson(taxSummery)},
        {QStringLiteral("advance_adjustments"), json::recordListJson(advanceAdjustments)},
        {QStringLiteral("id"), id},
        {QStringLiteral("deleted"), deleted},
        {QStringLiteral("title"), title},
        {QStringLiteral("category"), category},
        {QStringLiteral("doc_date"), json::dateTimeText(docDate)},
        {QStringLiteral("doc_no"), docNo},
        {QStringLiteral("doc_no_string"), json::valueOrNull(docNoString)},
        {QStringLiteral("settled"), settled},
        {QStringLiteral("discount_rt"), discountRt},
        {QStringLiteral("val_tot_discount"), valTotDiscount.toJsonNumber()},
        {QStringLiteral("val_tot_tax"), valTotTax.toJsonNumber()},
        {QStringLiteral("val_round_off"), valRoundOff.toJsonNumber()},
        {QStringLiteral("val_tot_invoice_amt"), valTotInvoiceAmt.toJsonNumber()},
        {QStringLiteral("val_tot_invoice_amt_whole"), valTotInvoiceAmtWhole.toJsonNumber()},
        {QStringLiteral("pay_paid"), payPaid.toJsonNumber()},
        {QStringLiteral("pay_due"), payDue.toJsonNumber()},
        {QStringLiteral("share_invoice_url"), json::valueOrNull(shareInvoiceUrl)},
        {QStringLiteral("payment_data"), paymentData ? QJsonValue(paymentData->toJson()) : QJsonValue()},
        {QStringLiteral("payment_options"), json::recordListJson(paymentOptions)},
    };
}

// Tries the sources in a fixed order: the option list, then the single payment data, then nothing.
// With two options and payment data present, the result is just the two options; the payment data
// is not appended.
QList<InstantPaymentOption> Invoice::qrOptions() const {
    if (!paymentOptions.isEmpty()) {
        return paymentOptions;
    }
    if (paymentData) {
        // Wraps the single payment data as one option labelled with its button text, so "Pay now"
        // becomes the label and a missing text gives an empty one. The braces fill members in
        // declaration order, so label must stay ahead of payment in InstantPaymentOption.
        return {InstantPaymentOption{paymentData->buttonText.value_or(QString()), *paymentData}};
    }
    // An empty list means the invoice offers no way to pay at once, which callers must expect.
    return {};
}
