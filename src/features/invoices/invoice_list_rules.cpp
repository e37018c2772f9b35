/*
 * Decides which invoices the list shows and adds up totals for invoices, prepayments and deposits.
 * The functions hold no state and each works only on the list it is given. Totals therefore follow
 * a filter only when the caller passes in the result of filteredInvoices.
 */
#include "features/invoices/invoice_list_rules.h"

#include "features/invoices/invoice_payment_summary.h"
#include "shared/number_text.h"

bool invoiceMatchesFilters(const Invoice& invoice, std::optional<qint64> category, const QString& search) {
    if (category && invoice.category != *category) {
        return false;
    }
    const QString text = search.toLower();
    if (text.isEmpty()) {
        return true;
    }
    // Matches anywhere in the text, so "50" finds an amount of 1500; the number searched is docNo,
    // not docNoString.
    return QString::number(invoice.docNo).contains(text) ||
           shortestDecimalText(invoice.payDue).contains(text) ||
           shortestDecimalText(invoice.valTotInvoiceAmt).contains(text);
}

QList<Invoice> filteredInvoices(const QList<Invoice>& invoices, std::optional<qint64> category,
                                const QString& search) {
    QList<Invoice> shown;
    for (const Invoice& invoice : invoices) {
        if (invoiceMatchesFilters(invoice, category, search)) {
            shown.append(invoice);
        }
    }
    return shown;
}

InvoiceListTotals invoiceListTotals(const QList<Invoice>& invoices) {
    InvoiceListTotals totals;
    for (const Invoice& invoice : invoices) {
        totals.tax += invoice.valTotTax;
        totals.total += invoice.valTotInvoiceAmt;
        if (!invoice.settled && !invoice.deleted) {
            totals.unsettled += invoice.payDue;
        }
    }
    return totals;
}

PrepaymentTotals prepaymentTotals(const QList<AdvancePayment>& payments) {
    PrepaymentTotals totals;
    // A status other than "adjusted" counts as held, as in advanceToCsv.
    for (const AdvancePayment& payment : payments) {
        (payment.status == QStringLiteral("adjusted") ? totals.adjusted : totals.held) += payment.amount;
    }
    return totals;
}

SecurityDepositTotals securityDepositTotals(const QList<SecurityDeposit>& deposits) {
    SecurityDepositTotals totals;
    for (const SecurityDeposit& deposit : deposits) {
        // Added for every deposit, card holds included, whereas securityDepositsToCsv takes these
        // two sums only from closed deposits that aren't card holds.
        totals.returned += deposit.returnedAmount;
        totals.retained += deposit.forfeitedAmount;
        if (deposit.isHeld() && !deposit.isCardHold()) {
            totals.held += deposit.amount;
        }
    }
    return totals;
}
