#pragma once

#include "core/money.h"
#include "shared/models/advance_payment.h"
#include "shared/models/invoice.h"
#include "shared/models/security_deposit.h"

#include <QList>
#include <QString>

#include <optional>

// Whether the invoice list shows an invoice: of the chosen category (none: all) and matching the search text
// in its number or in the shortest decimal text of its due or invoice amount (so "1500.0" finds 1500).
bool invoiceMatchesFilters(const Invoice& invoice, std::optional<qint64> category, const QString& search);
QList<Invoice> filteredInvoices(const QList<Invoice>& invoices, std::optional<qint64> category,
                                const QString& search);

struct InvoiceListTotals {
    Money tax;
    Money unsettled;  // what is due on invoices neither settled nor void
    Money total;      // void invoices included, like the tax
};
InvoiceListTotals invoiceListTotals(const QList<Invoice>& invoices);

struct PrepaymentTotals {
    Money adjusted;
    Money held;
};
PrepaymentTotals prepaymentTotals(const QList<AdvancePayment>& payments);

struct SecurityDepositTotals {
    Money returned;
    Money retained;
    Money held;  // money held; a card hold holds none
};
SecurityDepositTotals securityDepositTotals(const QList<SecurityDeposit>& deposits);
