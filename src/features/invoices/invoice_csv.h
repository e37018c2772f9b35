#pragma once

#include "shared/models/advance_payment.h"
#include "shared/models/invoice.h"
#include "shared/models/py_tuple.h"
#include "shared/models/security_deposit.h"

#include <QDate>
#include <QList>
#include <QString>

// The invoice list's downloads in fixed English. A code missing from the configuration's lists writes the
// code itself, never another code's label.
QString invoicesToCsv(const QList<Invoice>& invoices, const QList<PyTupleIntStr>& paymentModeLabels,
                      const QList<PyTupleIntStr>& invoiceTypeLabels);
QString advanceToCsv(const QList<AdvancePayment>& advances, const QList<PyTupleIntStr>& paymentModeLabels);
QString securityDepositsToCsv(const QList<SecurityDeposit>& deposits,
                              const QList<PyTupleIntStr>& paymentModeLabels);

// "invoices_2025-03-01_2025-03-31.csv" for the prefix "invoices" and that range.
QString invoiceCsvFileName(const QString& prefix, const QDate& start, const QDate& end);
