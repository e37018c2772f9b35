/*
 * Turns lists of invoices, prepayment receipts and security deposits into CSV text, and names the
 * download. Each export gives the writer one kind per column, then a header, then one row per
 * record; kinds, titles and cells are matched by position, so a new column must go in at the same
 * place in all three. The receipt and deposit exports add up money while writing rows and end with
 * summary lines and a note. The helpers at the top turn codes, dates and nested lists into the
 * text of one cell.
 */
#include "features/invoices/invoice_csv.h"

#include "core/currency.h"
#include "core/utilities.h"
#include "features/invoices/invoice_payment_summary.h"
#include "shared/csv_writer.h"
#include "shared/number_text.h"

namespace {

QString labelOf(qint64 code, const QList<PyTupleIntStr>& labels) {
    for (const PyTupleIntStr& pair : labels) {
        if (pair.code == code) {
            return pair.label;
        }
    }
    return QString::number(code);
}

// Swaps each line feed for one space, so a title typed on two lines becomes one line.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Two decimals, or a currency's own three where it has them: a cell never drops a fils.
QString amountCell(Money amount) {
    return propertyAmountText(amount);
}

// Uses the machine's local time zone, so the same moment can show another date elsewhere.
QString dateTimeText(const QDateTime& moment) {
    return dateTimeFmt.format(moment.toLocalTime());
}

QString taxDetails(const Invoice& invoice) {
    QStringList entries;
    for (const TaxSummery& tax : invoice.taxSummery) {
        // All four texts go into one arg call, so a "%2" inside a tax name is kept as it is and
        // not filled in.
        entries.append(QStringLiteral("%1@%2 on %3 = %4")
                           .arg(tax.name, shortestDecimalText(tax.rate), shortestDecimalText(tax.on),
                                shortestDecimalText(tax.amount)));
    }
    return entries.join(QStringLiteral(", "));
}

// Receipts without a number are left out, so the cell can name fewer receipts than the invoice has
// adjustments.
QString adjustedPrepayments(const Invoice& invoice) {
    QStringList numbers;
    for (const AdvanceAdjustment& adjustment : invoice.advanceAdjustments) {
        if (!adjustment.docNoString.isEmpty()) {
            numbers.append(adjustment.docNoString);
        }
    }
    return numbers.join(QStringLiteral("; "));
}

// Keeps one entry per payment in the invoice's order, as in "Cash: 20.5; Card: 10.25"; two cash
// payments are not merged, unlike the rows of paymentSummary.
QString paymentModes(const Invoice& invoice, const QList<PyTupleIntStr>& labels) {
    QStringList entries;
    for (const PaymentMode& payment : invoice.paymentModes) {
        entries.append(labelOf(payment.method, labels) + QStringLiteral(": ") +
                       shortestDecimalText(payment.amount));
    }
    return entries.join(QStringLiteral("; "));
}

// The forfeited states read as retained, the word used by the Retained column and the closing
// lines.
QString depositStatus(const QString& status) {
    if (status == QLatin1String("held")) {
        return QStringLiteral("Held");
    }
    if (status == QLatin1String("returned")) {
        return QStringLiteral("Returned");
    }
    if (status == QLatin1String("released")) {
        return QStringLiteral("Released");
    }
    if (status == QLatin1String("forfeited")) {
        return QStringLiteral("Retained");
    }
    if (status == QLatin1String("part_forfeited")) {
        return QStringLiteral("Part retained");
    }
    return status;
}

}  // namespace

QString invoicesToCsv(const QList<Invoice>& invoices, const QList<PyTupleIntStr>& paymentModeLabels,
                      const QList<PyTupleIntStr>& invoiceTypeLabels) {
    // Only amounts, counts and dates come from the client's own formatting; the number follows the editable
    // prefix and the tax ID is typed on the guest form. The contact ("+49 301234") stays as it is while it
    // holds only digits after its "+": no spreadsheet runs it, and a "'" would spoil every number.
    using enum CsvColumn;
    CsvWriter writer({freeText, freeText,    freeText, freeText, value, freeText, value,    freeText,
                      freeText, phoneNumber, freeText, value,    value, value,    freeText, value,
                      value,    freeText,    value,    value,    value, freeText, value});
    writer.addHeader({"Number",
                      "Void",
                      "Description",
                      "Type",
                      "Date",
                      "Settled",
                      "Total items",
                      "Customer Name",
                      "Customer Address",
                      "Customer Contact",
                      "Customer Tax ID",
                      "Discount Rate (%)",
                      "Discount Amount",
                      "Total Amount",
                      "Tax Details",
                      "Tax Amount",
                      "Prepaid",
                      "Prepayments Adjusted",
                      "Net Amount",
                      "Round Off",
                      "Amount Payable",
                      "Payment Modes",
                      "DovrelID"});
    for (const Invoice& invoice : invoices) {
        const Party& buyer = invoice.buyer;
        // Void invoices keep their row and are only marked in the second column. Two titles differ
        // from their fields: Net Amount holds payDue, and Amount Payable holds
        // valTotInvoiceAmtWhole.
        writer.addRow({invoice.docNoString.value_or(QStringLiteral("N/A")),
                       invoice.deleted ? QStringLiteral("void") : QString(),
                       CsvCell::quoted(oneLine(invoice.title)),
                       labelOf(invoice.category, invoiceTypeLabels),
                       CsvCell::quoted(dateTimeText(invoice.docDate)),
                       invoice.settled ? QStringLiteral("true") : QStringLiteral("false"),
                       QString::number(invoice.lines.size()),
                       buyer.name,
                       CsvCell::quoted(buyer.fullAddress()),
                       QStringLiteral("+%1 %2").arg(buyer.contactNumberCountryCode).arg(buyer.contactNumber),
                       buyer.taxNumber.value_or(QStringLiteral("N/A")),
                       QString::number(invoice.discountRt, 'f', 2),
                       amountCell(invoice.valTotDiscount),
                       amountCell(invoice.valTotInvoiceAmt),
                       CsvCell::quoted(taxDetails(invoice)),
                       amountCell(invoice.valTotTax),
                       amountCell(invoice.payPaid),
                       CsvCell::quoted(adjustedPrepayments(invoice)),
                       amountCell(invoice.payDue),
                       amountCell(invoice.valRoundOff),
                       amountCell(invoice.valTotInvoiceAmtWhole),
                       CsvCell::quoted(paymentModes(invoice, paymentModeLabels)),
                       QString::number(invoice.id)});
    }
    return writer.toString();
}

// Every receipt falls in exactly one of two sums, so together they make the amount issued. An
// adjusted receipt of 100 and another of 50 close the file with 150 issued, 100 adjusted, 50 held
// and "2 receipts".
QString advanceToCsv(const QList<AdvancePayment>& advances, const QList<PyTupleIntStr>& paymentModeLabels) {
    using enum CsvColumn;
    CsvWriter writer(
        {freeText, value, freeText, value, value, freeText, freeText, freeText, freeText, value});
    writer.addHeader({"Receipt No", "Date", "Guest", "Booking", "Amount", "Paid with", "Reference", "Status",
                      "Recorded By", "DovrelID"});
    Money adjusted;
    Money held;
    for (const AdvancePayment& advance : advances) {
        // A status other than "adjusted" counts as held, in the sums and in the Status cell alike,
        // so a status added later would be reported as held.
        const bool isAdjusted = advance.status == QLatin1String("adjusted");
        (isAdjusted ? adjusted : held) += advance.amount;
        writer.addRow(
            {advance.docNoString.isEmpty() ? QStringLiteral("unnumbered") : advance.docNoString,
             CsvCell::quoted(dateTimeText(advance.created)), CsvCell::quoted(oneLine(advance.guestName)),
             advance.folioDisplayId ? QString::number(*advance.folioDisplayId) : QString(),
             amountCell(advance.amount), CsvCell::quoted(labelOf(advance.paymentMode, paymentModeLabels)),
             CsvCell::quoted(oneLine(advance.reference)),
             isAdjusted ? QStringLiteral("Adjusted") : QStringLiteral("Held"),
             CsvCell::quoted(advance.recordedByName), QString::number(advance.id)});
    }
    // A row with one empty cell sets the summary apart from the records; the rows after it are
    // shorter than the header.
    writer.addRow({""});
    writer.addRow({"Receipts issued in period", amountCell(held + adjusted),
                   QStringLiteral("%1 receipts").arg(advances.size())});
    writer.addRow({"Already adjusted against a bill", amountCell(adjusted), ""});
    writer.addRow({"Still held at period end", amountCell(held), ""});
    writer.addRow({""});
    // The note has a line break inside it, so it needs quotes to remain one cell.
    writer.addRow({CsvCell::quoted(
        QStringLiteral("Note: prepayment receipts are not revenue. Revenue is in the invoice file; the\n"
                       "Prepayments Adjusted column there names the receipts each invoice consumed."))});
    return writer.toString();
}

// Sorts each deposit into one of three groups: a card hold is only counted, a held deposit adds
// its amount, and a closed one adds its returned and forfeited parts. Take 100 held, 80 closed
// with 50 returned and 30 retained, and a card hold of 200: the file ends with 180 taken, 50
// returned, 30 retained, 100 still held, "2 receipts" and "1 holds".
QString securityDepositsToCsv(const QList<SecurityDeposit>& deposits,
                              const QList<PyTupleIntStr>& paymentModeLabels) {
    using enum CsvColumn;
    // An unknown status is written as the backend sent it, and the number a retained amount was charged
    // under follows the editable prefix: both are free text.
    CsvWriter writer({freeText, value, freeText, freeText, freeText, value, freeText, freeText, freeText,
                      value, value, freeText, value, freeText, freeText, value});
    writer.addHeader({"Receipt No", "Date", "Guest", "Booking", "Type", "Amount", "Taken with", "Reference",
                      "Status", "Returned", "Retained", "Charged as", "Closed on", "Taken by", "Closed by",
                      "DovrelID"});
    Money stillHeld;
    Money returned;
    Money retained;
    qsizetype cardHolds = 0;
    for (const SecurityDeposit& deposit : deposits) {
        // Must come before the isHeld test: a card hold can also be held, and its amount would
        // then be added as money taken.
        if (deposit.isCardHold()) {
            ++cardHolds;
        } else if (deposit.isHeld()) {
            stillHeld += deposit.amount;
        } else {
            returned += deposit.returnedAmount;
            retained += deposit.forfeitedAmount;
        }
        // Written for all three groups. A card hold shows its amount here though the sums leave it
        // out, and its "Taken with" cell stays blank.
        writer.addRow(
            {deposit.docNoString.isEmpty() ? QStringLiteral("unnumbered") : deposit.docNoString,
             CsvCell::quoted(dateTimeText(deposit.created)), CsvCell::quoted(oneLine(deposit.guestName)),
             QString(), deposit.isCardHold() ? QStringLiteral("Card hold") : QStringLiteral("Collected"),
             amountCell(deposit.amount),
             deposit.isCardHold() ? CsvCell()
                                  : CsvCell::quoted(labelOf(deposit.paymentMode, paymentModeLabels)),
             CsvCell::quoted(oneLine(deposit.reference)), depositStatus(deposit.status),
             amountCell(deposit.returnedAmount), amountCell(deposit.forfeitedAmount),
             deposit.forfeitedDocNoString,
             deposit.closedAt ? CsvCell::quoted(dateTimeText(*deposit.closedAt)) : CsvCell(),
             CsvCell::quoted(deposit.recordedByName), CsvCell::quoted(deposit.closedByName),
             QString::number(deposit.id)});
    }
    writer.addRow({""});
    // Rebuilt from the three sums, so it matches the Amount column of the collected deposits as
    // long as each closed one has returned plus retained equal to its amount.
    writer.addRow({"Deposits taken in period", amountCell(stillHeld + returned + retained),
                   QStringLiteral("%1 receipts").arg(deposits.size() - cardHolds)});
    writer.addRow({"Returned to guests", amountCell(returned), ""});
    writer.addRow({"Retained against bills", amountCell(retained), ""});
    writer.addRow({"Still held at period end", amountCell(stillHeld), ""});
    writer.addRow({"Card holds recorded", "", QStringLiteral("%1 holds").arg(cardHolds)});
    writer.addRow({""});
    writer.addRow({CsvCell::quoted(
        QStringLiteral("Note: security deposits are a liability, not revenue. Money still held belongs to\n"
                       "the guest. Anything retained appears again as a prepayment in the receipts file and\n"
                       "is taxed on the invoice, so do not count it twice."))});
    return writer.toString();
}

// The dates go in as given, start first, with no check that they are in order.
QString invoiceCsvFileName(const QString& prefix, const QDate& start, const QDate& end) {
    return QStringLiteral("%1_%2_%3.csv").arg(prefix, pythonDateFmt.format(start), pythonDateFmt.format(end));
}
