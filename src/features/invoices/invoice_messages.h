#pragma once

#include "shared/models/invoice.h"

#include <QString>
#include <QUrl>

// The invoice's online address: the service's origin followed by its share path.
QString onlineInvoiceLink(const QUrl& serviceOrigin, const Invoice& invoice);

// The chat text handed to the guest with the online invoice.
QString invoiceWhatsappText(const Invoice& invoice, const QString& link);

// A mail draft to the buyer (no recipient without an address) with the online invoice.
QUrl invoiceMailUrl(const Invoice& invoice, const QString& link);
