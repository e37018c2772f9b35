#pragma once

#include "session/user_config.h"
#include "shared/models/invoice.h"
#include "shared/pdf_content.h"
#include "shared/printable_document.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The printed invoice: restaurant and room-service invoices (categories 1 and 3) on an 80 mm receipt roll,
// every other category on A4. Documents are in fixed English, amounts with two decimals (a currency's own
// three where it has them).
QCoro::Task<QByteArray> getSavedPdf(UserConfig config, Invoice invoice);
QCoro::Task<PrintableDocument> invoiceDocument(UserConfig config, Invoice invoice);

// Whether an invoice prints on the receipt roll.
bool printsOnRoll(const Invoice& invoice);

// The receipt-roll content of one invoice, and the roll document holding such sections one after the other
// (one per day for a room-service invoice split by day).
PdfContent thermalPrinterTemplate(const Invoice& invoice, const UserConfig& config);
PrintableDocument thermalPrinterPwDocument(const QList<PdfContent>& sections);

QCoro::Task<PrintableDocument> invoiceA4Template1(Invoice invoice, UserConfig config);

// The label of a country code in the configuration's list; the code itself when it is not listed.
QString countryName(const QString& countryCode, const QList<PyTupleStrStr>& countries);

// "dovrel-R-2025-17-2025-03-03.pdf" for number R/2025/17 of 3 March 2025, reduced to a safe file name.
QString sharedInvoiceFileName(const Invoice& invoice);

// The parts of a room-service invoice split by day, renumbered "<number>-<n>" and dated by their first line.
QList<Invoice> renumberedDayParts(const Invoice& whole, QList<Invoice> parts);
