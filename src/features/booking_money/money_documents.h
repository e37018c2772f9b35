#pragma once

#include "shared/models/advance_payment.h"
#include "shared/models/guest.h"
#include "shared/models/security_deposit.h"
#include "shared/pdf_content.h"
#include "shared/printable_document.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

struct UserConfig;

// The label of a payment mode by its code; the code itself when the configuration has no such mode.
QString moneyPaymentModeLabel(const UserConfig& config, qint64 code);

// The label of a deposit's status on its card; unknown statuses show as they are.
QString securityDepositStatusLabel(const QString& status);

// An amount with two decimals (a currency's own three where it has them), no currency and no grouping, as
// cards and dialogs show it.
QString moneyAmountText(Money amount);

// The two-column table of the receipts: labels plain, values as given (bold where asked).
struct ReceiptRow {
    QString label;
    QString value;
    bool bold = false;
};
PdfTable receiptTable(const QList<ReceiptRow>& rows);

// "advance-receipt-<id>", and the receipt's body below the document frame.
QString advanceReceiptName(const AdvancePayment& payment);
PdfContent advanceReceiptContent(const UserConfig& config, const AdvancePayment& payment, const Guest& guest);
QCoro::Task<PrintableDocument> printableAdvanceReceipt(UserConfig config, AdvancePayment payment,
                                                       Guest guest);

// "security-deposit-<id>", with "-return" for the return slip.
QString securityDepositDocumentName(const SecurityDeposit& deposit, bool isReturn);
// The closing note of the deposit documents.
QString securityDepositFootnote(const SecurityDeposit& deposit, bool isReturn);
// now stands in for the closing time of a closed deposit that carries none.
PdfContent securityDepositContent(const UserConfig& config, const SecurityDeposit& deposit,
                                  const Guest& guest, bool isReturn, const QDateTime& now);
QCoro::Task<PrintableDocument> printableSecurityDeposit(UserConfig config, SecurityDeposit deposit,
                                                        Guest guest, bool isReturn);
