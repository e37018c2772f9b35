/*
 * Builds the printed form of an invoice as a PrintableDocument and, through getSavedPdf, as PDF
 * bytes. invoiceDocument chooses the layout by category: the receipt roll is composed at once by
 * thermalPrinterTemplate and wrapped by thermalPrinterPwDocument, while invoiceA4Template1 is a
 * coroutine because it may wait for the logo. Both layouts put their own head above the same
 * blocks, which follow each other as column heads, lines, total before taxes, taxes and summary.
 * The number of decimals comes from the property's country in the configuration.
 */
#include "features/invoices/invoice_pdf.h"

#include "build_settings.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "features/invoices/invoice_payment_summary.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Base text sizes of the two layouts; the blocks derive smaller or bold variants from the style
// they are given.
constexpr double rollTextSize = 11;
constexpr double a4TextSize = 12;

// Amounts print with two decimals, or with a currency's own three where it has them.
QString pdfAmount(Money amount, int decimals) {
    return amount.toFixedText(decimals);
}

// Date and time are both taken from the local moment; converting only one of them could print a
// date and a time of different days around midnight.
QString dateTimeHeading(const QDateTime& moment) {
    return longDateFmt.format(moment.toLocalTime()) + QLatin1Char(' ') + timeFmt.format(moment.toLocalTime());
}

// Wraps a single text as content of its own, since the cells of a row take content and not plain
// text.
PdfContent textBlock(const QString& text, const PdfTextStyle& style) {
    PdfContent content;
    content.text(text, style);
    return content;
}

// A label on the left and a value on the right.
PdfContent labelValue(const QString& label, const QString& value, const PdfTextStyle& style) {
    // The cells share the width 3 to 2. Only the value gets a right-aligned copy of the style, so
    // amounts below each other end at the same edge.
    PdfContent row;
    row.row({PdfContent::flexible(textBlock(label, style), 3),
             PdfContent::flexible(textBlock(value, style.withAlign(PdfAlign::right)), 2)},
            4);
    return row;
}

// The weights 7, 2 and 3 must stay the same as in invoiceLines, or the heads no longer stand above
// their columns.
PdfContent columnHeads(const PdfTextStyle& style) {
    PdfContent row;
    row.row({PdfContent::flexible(textBlock(QStringLiteral("Product"), style), 7),
             PdfContent::flexible(textBlock(QStringLiteral("Rate"), style.withAlign(PdfAlign::right)), 2),
             PdfContent::flexible(textBlock(QStringLiteral("Amount"), style.withAlign(PdfAlign::right)), 3)},
            0);
    return row;
}

PdfContent invoiceLines(const QList<Line>& lines, int decimals, const PdfTextStyle& style) {
    PdfContent content;
    for (const Line& line : lines) {
        PdfContent description;
        // A description written on the line itself wins over the product's name.
        const QString name = line.desc.isEmpty() ? line.product.name : line.desc;
        description.text(QStringLiteral("%1x %2").arg(std::llround(line.qt)).arg(name), style);
        // The code goes into the description's cell as a second, smaller text, so rate and amount
        // stay beside the description; an empty code adds nothing.
        if (!line.hsnSac.isEmpty()) {
            description.text(QStringLiteral("HSN/SAC: ") + line.hsnSac, style.withSize(9));
        }
        content.row({PdfContent::flexible(description, 7),
                     PdfContent::flexible(
                         textBlock(pdfAmount(line.unitPrice, decimals), style.withAlign(PdfAlign::right)), 2),
                     PdfContent::flexible(
                         textBlock(pdfAmount(line.totalAmt, decimals), style.withAlign(PdfAlign::right)), 3)},
                    4);
    }
    return content;
}

PdfContent aboveTaxes(const Invoice& invoice, int decimals, const PdfTextStyle& style) {
    PdfContent content;
    // The invoice amount already has the discount taken off and the taxes added, so both are
    // undone here. With 1000 before taxes, a discount of 100 and taxes of 162 the amount is 1062,
    // and 1062 + 100 - 162 gives back 1000.
    const Money beforeTaxes = invoice.valTotInvoiceAmt + invoice.valTotDiscount - invoice.valTotTax;
    content.append(labelValue(QStringLiteral("Total before taxes"), pdfAmount(beforeTaxes, decimals), style));
    // Without a discount the row is left out. The discount is held as a positive amount, hence the
    // minus sign put in front of it.
    if (!invoice.valTotDiscount.isZero()) {
        content.append(
            labelValue(QStringLiteral("Discount %1%").arg(QString::number(invoice.discountRt, 'f', 2)),
                       QStringLiteral("-") + pdfAmount(invoice.valTotDiscount, decimals), style));
    }
    return content;
}

PdfContent invoiceTaxes(const QList<TaxSummery>& taxes, int decimals, const PdfTextStyle& style) {
    PdfContent content;
    // The three values of a label are filled in by one arg call, so a percent sign followed by a
    // digit in a tax name is not taken for a placeholder. A rate of 18 on 900 reads "18.00%", the
    // name, "on 900.00", with 162.00 on the right.
    for (const TaxSummery& tax : taxes) {
        content.append(
            labelValue(QStringLiteral("%1% %2 on %3")
                           .arg(QString::number(tax.rate, 'f', 2), tax.name, pdfAmount(tax.on, decimals)),
                       pdfAmount(tax.amount, decimals), style));
    }
    return content;
}

QString paymentRowText(const InvoicePaymentRow& row) {
    switch (row.kind) {
        case InvoicePaymentKind::checkout:
            return row.label.isEmpty() ? QStringLiteral("Paid at checkout")
                                       : QStringLiteral("Paid at checkout \u00b7 ") + row.label;
        case InvoicePaymentKind::ota:
            return QStringLiteral("Paid via OTA/third party");
        case InvoicePaymentKind::credit:
            return QStringLiteral("On account (credit)");
        case InvoicePaymentKind::complimentary:
            return QStringLiteral("Complimentary");
    }
    // Reached only by a value outside the enumeration, since the switch returns for each of its
    // four kinds.
    return row.label;
}

// The rows lead from the rounding to the balance: round off, rounded total, prepayments, grouped
// payments, total paid, balance due. Prepayments and total paid appear only where there is
// something to show, while round off, total and balance are printed even at zero.
PdfContent invoiceSummery(const Invoice& invoice, const UserConfig& config, const PdfTextStyle& style) {
    PdfContent content;
    const int decimals = amountDecimals(config.orgCountry);
    const Money whole = invoice.valTotInvoiceAmtWhole;
    // What the rounding added or took away: an amount of 1062.40 rounded to 1062 gives -0.40.
    content.append(labelValue(QStringLiteral("Round off"),
                              pdfAmount(whole - invoice.valTotInvoiceAmt, decimals), style));
    content.append(labelValue(QStringLiteral("Total"), pdfAmount(whole, decimals), style.withBold()));
    // Each advance names its document number and its local date where it has them; without either
    // the label stays "Prepayment".
    for (const AdvanceAdjustment& adjustment : invoice.advanceAdjustments) {
        QString label = QStringLiteral("Prepayment");
        if (!adjustment.docNoString.isEmpty()) {
            label += QLatin1Char(' ') + adjustment.docNoString;
        }
        if (adjustment.date.isValid()) {
            label += QStringLiteral(" of ") + longDateFmt.format(adjustment.date.toLocalTime());
        }
        content.append(labelValue(label, pdfAmount(adjustment.amount, decimals), style.withSize(10)));
    }
    // Below itemised advances this row reads as their total; without them it is the only row about
    // prepayments and is named accordingly.
    if (!invoice.payPaid.isZero()) {
        content.append(labelValue(invoice.advanceAdjustments.isEmpty() ? QStringLiteral("Prepayments")
                                                                       : QStringLiteral("Total Prepayments"),
                                  pdfAmount(invoice.payPaid, decimals), style));
    }
    // The rows, the total paid and the balance below are taken from this one result, so they rest
    // on the same grouping.
    const InvoicePaymentSummary summary = paymentSummary(invoice, config.paymentModes);
    for (const InvoicePaymentRow& row : summary.rows) {
        content.append(labelValue(paymentRowText(row), pdfAmount(row.amount, decimals), style));
    }
    if (!summary.paid.isZero()) {
        content.append(labelValue(QStringLiteral("Total paid"), pdfAmount(summary.paid, decimals), style));
    }
    content.append(labelValue(QStringLiteral("Balance due"),
                              formatCurrency(config.orgCountry, false, 2, summary.due),
                              style.withBold().withSize(12)));
    return content;
}

// Sets the size alone; the other attributes keep the defaults of PdfTextStyle.
PdfTextStyle baseStyle(double size) {
    PdfTextStyle style;
    style.size = size;
    return style;
}

}  // namespace

// Decides the layout in invoiceDocument and also whether thermalPrinterTemplate may head lines
// with dates, so a change of the categories here moves both.
bool printsOnRoll(const Invoice& invoice) {
    return invoice.category == 1 || invoice.category == 3;
}

// Composes one roll section from top to bottom. An invoice counts as generated once it has a
// document number; a draft leaves out the property's name, the head text, the title and "TAX
// INVOICE" and starts with "- DRAFT -".
PdfContent thermalPrinterTemplate(const Invoice& invoice, const UserConfig& config) {
    const PdfTextStyle style = baseStyle(rollTextSize);
    const int decimals = amountDecimals(config.orgCountry);
    const PdfTextStyle centred = style.withAlign(PdfAlign::center);
    PdfContent content;
    content.spacer(8);
    const bool generated = invoice.docNoString.has_value();
    if (generated) {
        content.text(config.orgNameHotel, centred.withBold().withSize(12));
        const QString head = trimLines(config.invoiceHeadRestaurant);
        if (!head.isEmpty()) {
            content.text(head, centred);
        }
        content.spacer(4);
        content.text(invoice.title, centred);
        content.spacer(4);
        content.spacer(2);
        content.text(QStringLiteral("TAX INVOICE"), centred);
        content.spacer(4);
    }
    content.text(invoice.docNoString.value_or(QStringLiteral("- DRAFT -")), centred.withBold());
    content.text(dateTimeHeading(invoice.docDate), centred.withBold());
    content.dashedDivider();
    content.append(columnHeads(style));
    content.dashedDivider();
    const auto groups = linesGroupedByDates(invoice.lines);
    // Dates head the groups only when there are at least two of them: lines of 3 and 4 March print
    // under two dates, lines of a single day print without one.
    const bool datedGroups = groups.size() >= 2 && printsOnRoll(invoice);
    for (const auto& [date, lines] : groups) {
        if (datedGroups) {
            content.spacer(4);
            content.text(date, style);
        }
        content.append(invoiceLines(lines, decimals, style));
    }
    content.dashedDivider();
    content.append(aboveTaxes(invoice, decimals, style));
    content.append(invoiceTaxes(invoice.taxSummery, decimals, style));
    content.append(invoiceSummery(invoice, config, style));
    content.dashedDivider();
    const QString bottom = trimLines(config.invoiceBottomRestaurant);
    if (!bottom.isEmpty()) {
        content.text(bottom, centred);
    }
    if (!config.hideBranding) {
        content.text(QString::fromUtf8(dovrel::build::makerDomain).toUpper(), centred);
    }
    content.spacer(8);
    return content;
}

// Puts a page break between neighbouring sections, so three sections get two breaks and a single
// one none. The title is not set here; the callers set it afterwards.
PrintableDocument thermalPrinterPwDocument(const QList<PdfContent>& sections) {
    PrintableDocument document;
    document.fonts = loadPrintFonts();
    document.pageFormat = PdfPageFormat::roll80();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i > 0) {
            document.body.pageBreak();
        }
        document.body.append(sections[i]);
    }
    return document;
}

QString countryName(const QString& countryCode, const QList<PyTupleStrStr>& countries) {
    for (const PyTupleStrStr& country : countries) {
        if (country.key == countryCode) {
            return country.label;
        }
    }
    return countryCode;
}

// Invoice and configuration are taken by value because the coroutine may suspend for the logo; a
// reference could point to an object that is gone when it resumes.
QCoro::Task<PrintableDocument> invoiceA4Template1(Invoice invoice, UserConfig config) {
    const PrintableSettings settings = PrintableSettings::fromConfig(config);
    // The logo goes into the header only, so it is not loaded when the head is not printed.
    std::optional<QImage> logo;
    if (settings.invoiceHeadRoomPrint) {
        auto loading = pdfLogo(settings.logo);
        logo = co_await loading;
    }
    // Only these categories show the seller's tax number in the header and can be titled "Tax
    // Invoice".
    const bool taxInvoice = invoice.category == 2 || invoice.category == 4;
    // An empty tax number is turned into none, so the uses below need to test only for its
    // presence.
    const std::optional<QString> sellerTax = invoice.seller.taxNumber && !invoice.seller.taxNumber->isEmpty()
                                                 ? invoice.seller.taxNumber
                                                 : std::nullopt;
    PrintableDocument document;
    document.fonts = loadPrintFonts();
    document.title = QStringLiteral("dovrel-invoice");
    if (settings.invoiceHeadRoomPrint) {
        document.header = pdfHeader(settings.orgNameHotel, settings.invoiceHeadRoom, logo,
                                    taxInvoice ? sellerTax : std::nullopt);
    }
    // Taken once, so that the footer of each page gets the same moment however long the rendering
    // takes.
    const QDateTime generatedAt = QDateTime::currentDateTime();
    // The footer stays in the document and is called page by page after this coroutine's locals
    // are gone; it therefore holds copies of what it needs and no references.
    document.footer = [footerText = settings.invoiceBottomRoom, hide = settings.hideBranding, generatedAt](
                          int page, int pages) {
        return pdfFooter(page, pages, footerText, hide, generatedAt);
    };

    const PdfTextStyle style = baseStyle(a4TextSize);
    PdfContent& body = document.body;
    body.text(QString(), style);
    const bool generated = invoice.docNoString.has_value();
    // The title needs a tax category, a document number and a seller's tax number together; if one
    // is missing, the page starts with the addresses.
    if (taxInvoice && generated && sellerTax) {
        body.text(QStringLiteral("Tax Invoice"), style.withBold().withAlign(PdfAlign::center));
        body.spacer(8);
    }
    const Party& buyer = invoice.buyer;
    PdfContent to;
    to.text(QStringLiteral("To,"), style);
    to.text(buyer.name, style.withBold());
    to.text(buyer.address + QStringLiteral(", ") + buyer.cityDistrictTown, style);
    to.text(buyer.state + QStringLiteral(", ") + buyer.pincode, style);
    to.text(countryName(buyer.country, config.countries), style);
    to.text(QStringLiteral("Phone: (+%1) %2").arg(buyer.contactNumberCountryCode).arg(buyer.contactNumber),
            style);
    // Email and tax number may be absent or empty; either way the line is left out rather than
    // printed with nothing behind its label.
    if (buyer.email && !buyer.email->isEmpty()) {
        to.text(QStringLiteral("Email: ") + *buyer.email, style);
    }
    if (buyer.taxNumber && !buyer.taxNumber->isEmpty()) {
        to.text(QStringLiteral("Tax ID: ") + *buyer.taxNumber, style);
    }
    // Stays empty for a draft, but its cell is still part of the row below, so the address keeps
    // its width.
    PdfContent number;
    if (generated) {
        number.text(QStringLiteral("Invoice:") + *invoice.docNoString,
                    style.withBold().withSize(14).withAlign(PdfAlign::right));
        number.text(dateTimeFmt.format(invoice.docDate.toLocalTime()), style.withAlign(PdfAlign::right));
    }
    // Weights 5, 2 and 5: the empty middle cell keeps the address and the number apart.
    body.row(
        {PdfContent::flexible(to, 5), PdfContent::flexible(PdfContent(), 2), PdfContent::flexible(number, 5)},
        0);
    body.spacer(8);
    body.text(QStringLiteral("Desc: ") + invoice.title, style);
    body.spacer(8);
    body.divider(QColor(0, 0, 0));
    body.append(columnHeads(style));
    body.divider(QColor(0, 0, 0));
    const int decimals = amountDecimals(config.orgCountry);
    // Unlike the roll, A4 lists the lines in the invoice's order without grouping them by date.
    body.append(invoiceLines(invoice.lines, decimals, style));
    body.divider(QColor(0, 0, 0));
    body.append(aboveTaxes(invoice, decimals, style));
    body.append(invoiceTaxes(invoice.taxSummery, decimals, style));
    body.append(invoiceSummery(invoice, config, style));
    co_return document;
}

// Gives the documents of both layouts the shared file name as their title, replacing the fixed one
// set by invoiceA4Template1.
QCoro::Task<PrintableDocument> invoiceDocument(UserConfig config, Invoice invoice) {
    if (printsOnRoll(invoice)) {
        PrintableDocument document = thermalPrinterPwDocument({thermalPrinterTemplate(invoice, config)});
        document.title = sharedInvoiceFileName(invoice);
        co_return document;
    }
    auto building = invoiceA4Template1(invoice, config);
    PrintableDocument document = co_await building;
    document.title = sharedInvoiceFileName(invoice);
    co_return document;
}

QCoro::Task<QByteArray> getSavedPdf(UserConfig config, Invoice invoice) {
    auto building = invoiceDocument(std::move(config), std::move(invoice));
    const PrintableDocument document = co_await building;
    co_return document.toPdf();
}

// The order of the steps matters: "/" becomes "-", further reserved characters become "_", and
// leading dots go last. "../a" thus turns into "..-a" and then "-a". An invoice without a number
// is called "draft".
QString sharedInvoiceFileName(const Invoice& invoice) {
    QString number = invoice.docNoString.value_or(QStringLiteral("draft"));
    number.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Whatever else the number holds must not leave the folder the file is written to.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\:*?\"<>|\\x00-\\x1f]"));
    number.replace(unsafe, QStringLiteral("_"));
    while (number.startsWith(QLatin1Char('.'))) {
        number.remove(0, 1);
    }
    // The date is the local one, so the name agrees with the date printed on the invoice.
    return QStringLiteral("dovrel-%1-%2.pdf")
        .arg(number, pythonDateFmt.format(invoice.docDate.toLocalTime().date()));
}

// The parts are a copy that is changed and returned. Part 2 of R/2025/17 becomes R/2025/17-2. A
// part gets a number even where the whole has none, so thermalPrinterTemplate prints it with the
// full head and not as a draft.
QList<Invoice> renumberedDayParts(const Invoice& whole, QList<Invoice> parts) {
    for (qsizetype i = 0; i < parts.size(); ++i) {
        Invoice& part = parts[i];
        part.docNoString = whole.docNoString.value_or(QString()) + QStringLiteral("-%1").arg(i + 1);
        // A part without lines keeps its own date.
        if (!part.lines.isEmpty()) {
            part.docDate = part.lines.first().dt;
        }
    }
    return parts;
}
