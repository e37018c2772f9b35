#pragma once

#include "demo_folio_billing.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// What the demo's event spaces tell the invoices about a hall booking: only its extras are billed, less its
// prepayments; the rent agreed offline stays off the invoice.
struct DemoHallCharges {
    QString guestName;
    QJsonObject buyer;                // the booking's guest, as the booking holds it
    QString title;                    // the narration to print on the invoice, else the booking's halls
    QList<DemoFolioExtra> extras;     // its add-ons at the prices they were sold at
    QJsonArray advances;              // its prepayments, as its prepayments tab lists them
    std::optional<qint64> invoiceId;  // the invoice generated for the booking
};

// The booking's charges; none for a booking the demo does not know.
std::optional<DemoHallCharges> demoHallCharges(qint64 bookingId);

// The booking's invoice was generated: the booking carries it, and its extras and prepayments are locked.
void demoHallInvoiced(qint64 bookingId, qint64 invoiceId);
// The invoice was voided: the booking it billed has no invoice any more.
void demoHallInvoiceVoided(qint64 invoiceId);

// The bookings that carry an invoice, with its id.
QList<QPair<qint64, qint64>> demoHallInvoices();
