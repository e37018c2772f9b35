/*
 * Builds the printable receipts for prepayments and security deposits. The content functions turn
 * a payment or deposit into label and value rows, choose the wording, and pass both to one shared
 * layout. The printable functions are coroutines that combine that content with a file name and
 * the print settings from the user's config. Rows for optional data are left out when the data is
 * missing, so the length of a receipt varies.
 */
#include "features/booking_money/money_documents.h"

#include "core/clock.h"
#include "core/currency.h"
#include "core/money.h"
#include "core/utilities.h"
#include "features/reports/report_labels.h"
#include "session/user_config.h"

namespace {

QString receiptCurrency(const UserConfig& config, Money amount) {
    // The format follows the organisation's country in the given config. Receipt amounts all go
    // through here, so they look alike within one document.
    return formatCurrency(config.orgCountry, false, std::nullopt, amount);
}

QString localDateTime(const QDateTime& moment) {
    return dateTimeFmt.format(moment.toLocalTime());
}

// Title, opening line, table and note: the shape every money receipt shares.
PdfContent receiptBody(const QString& title, const QString& opening, const QList<ReceiptRow>& rows,
                       const QString& note) {
    PdfContent content;
    content.text(title, PdfTextStyle().withSize(14).withBold());
    content.text(QString());
    content.text(opening + QStringLiteral("\n\n"));
    // The rows are turned into a table here, so callers only decide which rows exist, in what
    // order, and which are bold.
    content.table(receiptTable(rows));
    content.text(QString());
    content.text(note, PdfTextStyle().withSize(10));
    return content;
}

}  // namespace

QString moneyPaymentModeLabel(const UserConfig& config, qint64 code) {
    // The label lookup takes the code as text, so the number is converted first: code 3 is looked
    // up as "3".
    return paymentModeLabel(config, QString::number(code));
}

QString securityDepositStatusLabel(const QString& status) {
    // The wording differs from the stored status on purpose of display: "forfeited" reads as
    // "Retained" and "part_forfeited" as "Part retained", matching the "Retained" row on the
    // printed return.
    static const QList<QPair<QString, QString>> labels{
        {QStringLiteral("held"), QStringLiteral("Held")},
        {QStringLiteral("returned"), QStringLiteral("Returned")},
        {QStringLiteral("released"), QStringLiteral("Released")},
        {QStringLiteral("forfeited"), QStringLiteral("Retained")},
        {QStringLiteral("part_forfeited"), QStringLiteral("Part retained")},
    };
    for (const auto& [code, label] : labels) {
        if (code == status) {
            return label;
        }
    }
    // A status missing from the table is shown as it came, so a new one still appears on screen,
    // only without a friendly label.
    return status;
}

QString moneyAmountText(Money amount) {
    return propertyAmountText(amount);
}

PdfTable receiptTable(const QList<ReceiptRow>& rows) {
    PdfTable table = ruledGuestTable({PdfTableColumn{QString(), 3}, PdfTableColumn{QString(), 9}}, false);
    for (const ReceiptRow& row : rows) {
        if (row.bold) {
            // Must run before the row is appended, because the current size is then the index the
            // row will get. With two rows already in the table, a bold third row marks cell {2,
            // 1}, which is its value and not its label.
            table.boldCells.append({int(table.rows.size()), 1});
        }
        table.rows.append({row.label, row.value});
    }
    return table;
}

QString advanceReceiptName(const AdvancePayment& payment) {
    return QStringLiteral("advance-receipt-") + QString::number(payment.id);
}

PdfContent advanceReceiptContent(const UserConfig& config, const AdvancePayment& payment,
                                 const Guest& guest) {
    QList<ReceiptRow> rows;
    // A payment without a document number gets no receipt number row, rather than an empty one.
    if (!payment.docNoString.isEmpty()) {
        rows.append({QStringLiteral("Receipt No"), payment.docNoString, true});
    }
    rows.append({QStringLiteral("Date"), localDateTime(payment.created)});
    rows.append({QStringLiteral("Guest"), guest.party.name});
    // The display id is optional, and it is dereferenced only inside this check.
    if (payment.folioDisplayId) {
        rows.append({QStringLiteral("Booking"), QString::number(*payment.folioDisplayId)});
    }
    rows.append({QStringLiteral("Amount"), receiptCurrency(config, payment.amount), true});
    rows.append({QStringLiteral("Paid by"), moneyPaymentModeLabel(config, payment.paymentMode)});
    if (!payment.reference.isEmpty()) {
        rows.append({QStringLiteral("Reference"), payment.reference});
    }
    return receiptBody(QStringLiteral("PREPAYMENT RECEIPT"),
                       QStringLiteral("Received with thanks from ") + guest.party.name + QLatin1Char('.'),
                       rows,
                       QStringLiteral("This amount will be adjusted against your final bill. Taxes, where "
                                      "applicable, are charged on the final bill and are not shown here."));
}

QCoro::Task<PrintableDocument> printableAdvanceReceipt(UserConfig config, AdvancePayment payment,
                                                       Guest guest) {
    // The coroutine takes its arguments by value, so they stay valid in its frame while it is
    // suspended, whatever the caller does with its own copies. The content is a named local for
    // the same reason.
    const PdfContent content = advanceReceiptContent(config, payment, guest);
    co_return co_await printableDocument(PrintableSettings::fromConfig(config), advanceReceiptName(payment),
                                         content);
}

QString securityDepositDocumentName(const SecurityDeposit& deposit, bool isReturn) {
    // Deposit 42 gives "security-deposit-42" when taken and "security-deposit-42-return" when
    // closed, so the two documents of one deposit do not share a name.
    return QStringLiteral("security-deposit-") + QString::number(deposit.id) +
           (isReturn ? QStringLiteral("-return") : QString());
}

// While the deposit is open the note depends on whether it is a card hold. On a return it depends
// on whether the forfeited amount is above zero.
QString securityDepositFootnote(const SecurityDeposit& deposit, bool isReturn) {
    if (!isReturn) {
        return deposit.isCardHold()
                   ? QStringLiteral(
                         "This is a record of a hold, not a charge. No money has been taken and none "
                         "will be unless the hold is captured. It is not a payment towards your bill.")
                   : QStringLiteral(
                         "This deposit is refundable and is held on your behalf. It is not a payment "
                         "towards your bill and no tax is charged on it. Any amount retained at "
                         "check-out will appear as a charge on your invoice.");
    }
    return deposit.forfeitedAmount > Money()
               ? QStringLiteral(
                     "The retained amount has been charged to your bill, where any applicable taxes "
                     "are shown. The remainder has been returned to you in full.")
               : QStringLiteral(
                     "This deposit has been returned in full. Nothing has been charged against it.");
}

// Two flags, return or not and card hold or not, give four pairs of title and opening line, and
// they also decide which rows appear. The current time is passed in instead of read here, so the
// same arguments give the same content.
PdfContent securityDepositContent(const UserConfig& config, const SecurityDeposit& deposit,
                                  const Guest& guest, bool isReturn, const QDateTime& now) {
    const QString& name = guest.party.name;
    const bool hold = deposit.isCardHold();
    QString title;
    QString opening;
    if (!isReturn && hold) {
        title = QStringLiteral("CARD HOLD RECORD");
        opening = QStringLiteral("A refundable hold has been placed on ") + name +
                  QStringLiteral("'s card. No amount has been charged.");
    } else if (!isReturn) {
        title = QStringLiteral("SECURITY DEPOSIT RECEIPT");
        opening = QStringLiteral("Received from ") + name + QStringLiteral(" as a refundable deposit.");
    } else if (hold) {
        title = QStringLiteral("CARD HOLD RELEASED");
        opening = QStringLiteral("The hold placed on ") + name + QStringLiteral("'s card has been released.");
    } else {
        title = QStringLiteral("SECURITY DEPOSIT RETURN");
        opening = QStringLiteral("Returned to ") + name + QLatin1Char('.');
    }

    QList<ReceiptRow> rows;
    if (!deposit.docNoString.isEmpty()) {
        rows.append({QStringLiteral("Receipt No"), deposit.docNoString, true});
    }
    rows.append({QStringLiteral("Date"), localDateTime(deposit.created)});
    rows.append({QStringLiteral("Guest"), name});
    // The amount is bold only on the first receipt. On a return the emphasis moves to the returned
    // and retained rows below.
    rows.append({hold ? QStringLiteral("Amount held") : QStringLiteral("Deposit"),
                 receiptCurrency(config, deposit.amount), !isReturn});
    // A hold takes no payment, so the payment mode row is left out for it; the expiry row below is
    // its counterpart and appears only when a date is set.
    if (!hold) {
        rows.append({QStringLiteral("Taken by"), moneyPaymentModeLabel(config, deposit.paymentMode)});
    }
    if (hold && deposit.expiresOn) {
        rows.append(
            {QStringLiteral("Hold expires"), longDateFmt.format(deposit.expiresOn->toLocalTime().date())});
    }
    if (!deposit.reference.isEmpty()) {
        rows.append({QStringLiteral("Reference"), deposit.reference});
    }
    if (isReturn) {
        // The passed time stands in when the deposit carries no closing time.
        rows.append({QStringLiteral("Closed on"), localDateTime(deposit.closedAt.value_or(now))});
        // For a deposit of 100 with 70 returned and 30 forfeited, the return lists Deposit 100,
        // Returned 70 and Retained 30. A card hold skips the Returned row because no money was
        // taken.
        if (!hold) {
            rows.append({QStringLiteral("Returned"), receiptCurrency(config, deposit.returnedAmount), true});
        }
        if (deposit.forfeitedAmount > Money()) {
            rows.append({QStringLiteral("Retained"), receiptCurrency(config, deposit.forfeitedAmount), true});
        }
        // Checked separately from the amount: the row names the document under which the retained
        // part was charged, and appears only when that number exists.
        if (!deposit.forfeitedDocNoString.isEmpty()) {
            rows.append({QStringLiteral("Charged as"), deposit.forfeitedDocNoString});
        }
    }
    return receiptBody(title, opening, rows, securityDepositFootnote(deposit, isReturn));
}

QCoro::Task<PrintableDocument> printableSecurityDeposit(UserConfig config, SecurityDeposit deposit,
                                                        Guest guest, bool isReturn) {
    const PdfContent content =
        securityDepositContent(config, deposit, guest, isReturn, Clock::instance().now());
    co_return co_await printableDocument(PrintableSettings::fromConfig(config),
                                         securityDepositDocumentName(deposit, isReturn), content);
}
