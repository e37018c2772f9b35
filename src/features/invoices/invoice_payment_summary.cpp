/*
 * Works out what an invoice shows as paid, as due and by which means. Payment methods are sorted
 * into kinds, and entries are merged into rows while two sums run along: received for money that
 * came in, allocated for what the rows cover. An unsettled invoice skips all this and reports its
 * stored prepaid and due amounts without rows.
 */
#include "features/invoices/invoice_payment_summary.h"

namespace {

constexpr qint64 onAccountCode = 2;
constexpr qint64 complimentaryCode = 7;
constexpr qint64 thirdPartyCode = 10;

InvoicePaymentKind kindOf(qint64 method) {
    switch (method) {
        case onAccountCode:
            return InvoicePaymentKind::credit;
        case complimentaryCode:
            return InvoicePaymentKind::complimentary;
        case thirdPartyCode:
            return InvoicePaymentKind::ota;
        default:
            return InvoicePaymentKind::checkout;
    }
}

}  // namespace

// A label from the list wins over the built-in English names. Codes 2, 7 and 10 don't reach this
// from paymentSummary, as kindOf gives them kinds of their own.
QString checkoutPaymentLabel(qint64 method, const QList<PyTupleIntStr>& paymentModeLabels) {
    for (const PyTupleIntStr& mode : paymentModeLabels) {
        if (mode.code == method) {
            return mode.label;
        }
    }
    switch (method) {
        case 1:
            return QStringLiteral("Cash");
        case 3:
            return QStringLiteral("Wire Transfer");
        case 4:
            return QStringLiteral("Credit/Debit Card");
        case 5:
            return QStringLiteral("QR - UPI, ThaiQR, etc.");
        default:
            return QStringLiteral("Other");
    }
}

InvoicePaymentSummary paymentSummary(const Invoice& invoice, const QList<PyTupleIntStr>& paymentModeLabels) {
    const Money prepaid = invoice.payPaid;
    const Money payDue = invoice.payDue;
    InvoicePaymentSummary summary;
    if (!invoice.settled) {
        summary.paid = prepaid;
        summary.due = payDue;
        return summary;
    }
    Money received;
    Money allocated;
    for (const PaymentMode& entry : invoice.paymentModes) {
        const Money amount = entry.amount;
        if (amount.isZero()) {
            continue;
        }
        const InvoicePaymentKind kind = kindOf(entry.method);
        // The other kinds get no label, so all entries of such a kind fall into one row.
        const QString label = kind == InvoicePaymentKind::checkout
                                  ? checkoutPaymentLabel(entry.method, paymentModeLabels)
                                  : QString();
        // Kind and label identify a row: cash of 20 and 30 gives one row of 50, and codes that
        // fall back to "Other" share one.
        auto row =
            std::find_if(summary.rows.begin(), summary.rows.end(), [&](const InvoicePaymentRow& existing) {
                return existing.kind == kind && existing.label == label;
            });
        if (row == summary.rows.end()) {
            summary.rows.append({kind, label, amount});
        } else {
            row->amount += amount;
        }
        allocated += amount;
        // Credit and complimentary amounts cover the bill without counting as paid. With 20
        // prepaid and 100 due, 60 cash and 40 credit give paid 80 and due 0.
        if (kind == InvoicePaymentKind::checkout || kind == InvoicePaymentKind::ota) {
            received += amount;
        }
    }
    // A settled invoice without a non-zero payment entry counts as paid in full, through one
    // unlabelled checkout row.
    if (summary.rows.isEmpty() && !payDue.isZero()) {
        summary.rows.append({InvoicePaymentKind::checkout, QString(), payDue});
        received = payDue;
        allocated = payDue;
    }
    summary.paid = prepaid + received;
    summary.due = payDue - allocated;
    return summary;
}
