#pragma once

#include "core/money.h"
#include "shared/models/invoice.h"
#include "shared/models/py_tuple.h"

#include <QList>
#include <QString>

// How a part of an invoice was paid.
enum class InvoicePaymentKind { checkout, ota, credit, complimentary };

// One grouped payment line of a settled invoice; the label is the payment mode's for checkout, else empty.
struct InvoicePaymentRow {
    InvoicePaymentKind kind = InvoicePaymentKind::checkout;
    QString label;
    Money amount;

    bool operator==(const InvoicePaymentRow&) const = default;
};

struct InvoicePaymentSummary {
    QList<InvoicePaymentRow> rows;  // in order of first appearance
    Money paid;                     // what the guest has paid
    Money due;                      // what is still due
};

// The payments of an invoice grouped by kind and label. Credit and complimentary amounts lower what is due
// without counting as paid; a settled invoice without recorded payments counts its due amount as paid at
// checkout.
InvoicePaymentSummary paymentSummary(const Invoice& invoice, const QList<PyTupleIntStr>& paymentModeLabels);

// The label of a checkout payment code: the configuration's first mode with that code, else the usual name of
// the common codes, else "Other".
QString checkoutPaymentLabel(qint64 method, const QList<PyTupleIntStr>& paymentModeLabels);
