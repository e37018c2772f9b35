/*
 * Turns an invoice into a flat list of text rows and draws them as a three-column table, next to
 * small pieces that invoice screens share: category pill, state icon, help note and scrolling
 * page. invoiceLines decides the content and order of the rows without touching widgets;
 * ScreenInvoiceTable then gives them fonts, colours and grid places. Payment modes and country
 * come from the session found through the widget tree, with defaults when there is none. Amounts
 * are taken from the invoice and its payment summary, apart from the total before taxes, which is
 * worked out here.
 */
#include "features/invoices/ui/screen_invoice_table.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/money.h"
#include "core/utilities.h"
#include "features/invoices/invoice_payment_summary.h"
#include "session/user_config_inherited_widget.h"
#include "shared/docs_page.h"
#include "shared/number_text.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString dateText(const QDateTime& moment) {
    return dateHeading(moment);
}

// Only a checkout payment uses the row's own label inside the switch, and it has a plain wording
// for when that label is empty. A kind outside the four cases falls through to the raw label.
QString paymentRowLabel(const InvoicePaymentRow& row) {
    const AppLocalizations& l10n = AppLocalizations::current();
    switch (row.kind) {
        case InvoicePaymentKind::checkout:
            return row.label.isEmpty() ? l10n.invoicePaidAtCheckoutPlain()
                                       : l10n.invoicePaidAtCheckout(row.label);
        case InvoicePaymentKind::ota:
            return l10n.invoicePaidViaOta();
        case InvoicePaymentKind::credit:
            return l10n.invoiceOnAccount();
        case InvoicePaymentKind::complimentary:
            return l10n.invoiceComplimentary();
    }
    return row.label;
}

// A spacer carries no text; the table turns it into a gap.
InvoiceTableRow spacer() {
    return {.spacer = true};
}

InvoiceTableRow summaryRow(const QString& label, const QString& amount) {
    return {.label = label, .amount = amount};
}

// These defaults stand when no session configuration is found: no payment modes, and amounts
// formatted for US.
struct Context {
    QList<PyTupleIntStr> paymentModes;
    QString country = QStringLiteral("US");
};

Context contextOf(const QWidget* widget) {
    Context context;
    if (const UserConfig* config = invoiceConfig(widget)) {
        context.paymentModes = config->paymentModes;
        context.country = config->orgCountry;
    }
    return context;
}

}  // namespace

// Gives null without a session or without a loaded configuration, so callers must check. The
// pointer refers to the configuration the session holds; use it at once and do not keep it.
const UserConfig* invoiceConfig(const QWidget* widget) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session && session->userConfig() ? &*session->userConfig() : nullptr;
}

// Rows come in a fixed order: invoice lines, total before taxes, discount and prepayments, taxes,
// totals, payments, and last the balance due.
QList<InvoiceTableRow> invoiceLines(const Invoice& invoice, const QList<PyTupleIntStr>& paymentModes,
                                    const QString& country) {
    const AppLocalizations& l10n = AppLocalizations::current();
    QList<InvoiceTableRow> rows;

    const auto groups = linesGroupedByDates(invoice.lines);
    // Date headings need at least two date groups and category 1 or 3. A category 2 invoice with
    // lines on three dates is therefore listed without headings.
    const bool datedGroups = groups.size() >= 2 && (invoice.category == 1 || invoice.category == 3);
    for (const auto& [date, lines] : groups) {
        if (datedGroups) {
            rows.append(spacer());
            rows.append({.label = date});
        }
        for (const Line& line : lines) {
            // The line's own description wins; the product name stands in when it is empty.
            const QString description = line.desc.isEmpty() ? line.product.name : line.desc;
            rows.append({.label = QStringLiteral("%1x %2").arg(std::llround(line.qt)).arg(description),
                         .middle = fixedAmountText(country, line.unitPrice),
                         .amount = fixedAmountText(country, line.totalAmt)});
        }
    }
    rows.append(spacer());
    // Works back from the net amount by adding the discount and taking off the tax. With a net
    // amount of 108, a discount of 10 and tax of 18 this gives 100, and 100 - 10 + 18 leads down
    // to 108 again.
    const Money beforeTaxes = invoice.valTotInvoiceAmt + invoice.valTotDiscount - invoice.valTotTax;
    rows.append(summaryRow(l10n.invoiceTotalBeforeTaxes(), fixedAmountText(country, beforeTaxes)));
    rows.append(spacer());
    // The stored discount is positive, so the minus sign is added as text.
    if (!invoice.valTotDiscount.isZero()) {
        rows.append(summaryRow(l10n.invoiceDiscountLine(QString::number(invoice.discountRt, 'f', 2)),
                               QStringLiteral("-") + fixedAmountText(country, invoice.valTotDiscount)));
    }
    for (const AdvanceAdjustment& adjustment : invoice.advanceAdjustments) {
        // Empty parts are left out before joining, so an adjustment with just a number or just a
        // valid date shows no stray dot.
        QStringList parts;
        for (const QString& part :
             {adjustment.docNoString, adjustment.date.isValid() ? dateText(adjustment.date) : QString()}) {
            if (!part.isEmpty()) {
                parts.append(part);
            }
        }
        rows.append({.label = parts.join(QStringLiteral("  \u00b7  ")),
                     .amount = fixedAmountText(country, adjustment.amount),
                     .secondary = true});
    }
    rows.append(summaryRow(l10n.invoiceLinePrepayments(),
                           QStringLiteral("-") + fixedAmountText(country, invoice.payPaid)));
    rows.append(spacer());
    // The label names the tax, its rate and the amount it was charged on; the amount column holds
    // the tax itself.
    for (const TaxSummery& tax : invoice.taxSummery) {
        rows.append(summaryRow(l10n.invoiceTaxSummaryLine(tax.name, shortestDecimalText(tax.rate),
                                                          fixedAmountText(country, tax.on)),
                               fixedAmountText(country, tax.amount)));
    }
    rows.append(spacer());
    // The net amount, the rounding and the whole total are shown as the invoice stores them. None
    // is recomputed here, so the table cannot drift from the saved figures.
    rows.append(summaryRow(l10n.invoiceNetAmount(), fixedAmountText(country, invoice.valTotInvoiceAmt)));
    rows.append(summaryRow(l10n.invoiceRoundOff(), fixedAmountText(country, invoice.valRoundOff)));
    rows.append(summaryRow(l10n.commonTotal(), fixedAmountText(country, invoice.valTotInvoiceAmtWhole)));
    rows.append(spacer());
    // The modes are passed along with the invoice to build the payment rows. The same summary
    // supplies the paid total and the due amount, which keeps the three consistent.
    const InvoicePaymentSummary payments = paymentSummary(invoice, paymentModes);
    for (const InvoicePaymentRow& row : payments.rows) {
        rows.append(summaryRow(paymentRowLabel(row), fixedAmountText(country, row.amount)));
    }
    // The paid total is left out while it is zero.
    if (!payments.paid.isZero()) {
        rows.append(summaryRow(l10n.invoiceTotalPaid(), fixedAmountText(country, payments.paid)));
    }
    // The balance due goes through formatCurrency, unlike the other amounts, and is the one row
    // set in bold.
    InvoiceTableRow due =
        summaryRow(l10n.invoiceBalanceDue(), formatCurrency(country, false, 2, payments.due));
    due.bold = true;
    rows.append(due);
    return rows;
}

// Reads the invoice and the session once, while building. Neither is kept, so a changed invoice or
// configuration needs a new table.
ScreenInvoiceTable::ScreenInvoiceTable(const Invoice& invoice, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("screen_invoice_table"));
    const AppLocalizations& l10n = AppLocalizations::current();
    const Context context = contextOf(parent ? parent : this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    QFont font(QStringLiteral("IBMPlexSansCondensedRegular"));
    font.setPointSize(12);
    QFont boldFont = font;
    boldFont.setBold(true);

    // Lets the user select and copy the text, and returns the label so the call can wrap its
    // creation.
    auto selectable = [](QLabel* label) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    };
    auto* heading = new QHBoxLayout;
    // An invoice without a number is titled as a draft.
    QLabel* number = selectable(plainLabel(invoice.docNoString.value_or(l10n.invoiceDraft())));
    number->setObjectName(QStringLiteral("invoice_table_number"));
    // The locale is fixed, so the month name stays English whatever language the application runs
    // in; the time is local, on a 24-hour clock.
    QLabel* date = selectable(
        plainLabel(QLocale(QLocale::English, QLocale::UnitedStates)
                       .toString(invoice.docDate.toLocalTime(), QStringLiteral("MMMM d, yyyy HH:mm"))));
    number->setFont(boldFont);
    date->setFont(boldFont);
    heading->addWidget(number);
    heading->addStretch();
    heading->addWidget(date);
    layout->addLayout(heading);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    const QColor muted = themeColor(ColorRole::onSurfaceVariant);
    // Counts grid rows, not text rows: a spacer uses up an index of its own, which is why both
    // paths of the loop advance it.
    int rowIndex = 0;
    for (const InvoiceTableRow& row : invoiceLines(invoice, context.paymentModes, context.country)) {
        if (row.spacer) {
            // An empty grid row would collapse to nothing, so the gap needs a minimum height.
            grid->setRowMinimumHeight(rowIndex++, 8);
            continue;
        }
        // The order here fixes the columns: label, middle, amount. A row without a middle text
        // still gets an empty cell there.
        const QStringList texts{row.label, row.middle, row.amount};
        for (int column = 0; column < 3; ++column) {
            QLabel* cell = selectable(plainLabel(texts[column]));
            QFont cellFont = row.bold ? boldFont : font;
            // Secondary rows, the advance adjustments, are set at 10 points instead of 12 and in
            // the muted colour, so they read as detail beside the totals.
            if (row.secondary) {
                cellFont.setPointSize(10);
                QPalette palette = cell->palette();
                palette.setColor(QPalette::WindowText, muted);
                cell->setPalette(palette);
            }
            cell->setFont(cellFont);
            // Only the label may wrap. The two amount columns stay on one line and are aligned
            // right, so the figures line up.
            cell->setWordWrap(column == 0);
            if (column > 0) {
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            grid->addWidget(cell, rowIndex, column);
        }
        ++rowIndex;
    }
    layout->addLayout(grid);
}

// Category 1 and any unknown number take the default label. invoiceTypeLabel has the same cases
// for its colours, so a new category needs an entry in both.
QString invoiceCategoryLabel(qint64 category) {
    const AppLocalizations& l10n = AppLocalizations::current();
    switch (category) {
        case 2:
            return l10n.invoiceCategoryRoom();
        case 3:
            return l10n.invoiceCategoryRoomService();
        case 4:
            return l10n.invoiceCategoryEventSpace();
        case 5:
            return l10n.invoiceCategoryInventory();
        default:
            return l10n.invoiceCategoryRestaurant();
    }
}

QWidget* invoiceTypeLabel(qint64 category) {
    // This starting colour stays for the categories that get the default label.
    QColor color(0xFFE1BEE7);
    switch (category) {
        case 2:
            color = QColor(0xFFBBDEFB);
            break;
        case 3:
            color = QColor(0xFFC8E6C9);
            break;
        case 4:
            color = QColor(0xFFF8BBD0);
            break;
        case 5:
            color = QColor(0xFFB2DFDB);
            break;
        default:
            break;
    }
    QLabel* text = plainLabel(invoiceCategoryLabel(category));
    QPalette palette = text->palette();
    // The pill backgrounds are fixed light colours that do not follow the theme, so the text is
    // fixed to black as well; a theme's light text would be hard to read on them.
    palette.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(palette);
    text->setStyleSheet(QStringLiteral("color: black;"));
    auto* pill = new Label({.color = color, .child = text});
    pill->setObjectName(QStringLiteral("invoice_type_label"));
    return pill;
}

QColor settledIconColor(const Invoice& invoice) {
    // Deletion is tested first, so an invoice that is both deleted and settled gets the deleted
    // colour. settledIcon picks its symbol in the same order, which keeps symbol and colour in
    // agreement.
    if (invoice.deleted) {
        return QColor(0xFFF44336);
    }
    return invoice.settled ? QColor(0xFF4CAF50) : QColor(0xFF9C27B0);
}

QWidget* settledIcon(const Invoice& invoice) {
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("settled_icon"));
    // The client's own line icon, in the invoice's state colour.
    const AppIcon kind = invoice.deleted   ? AppIcon::error
                         : invoice.settled ? AppIcon::checkCircle
                                           : AppIcon::info;
    icon->setPixmap(appIcon(kind, settledIconColor(invoice), 20).pixmap(20, 20));
    return icon;
}

// Returns the note without a parent; the caller has to place it in a layout, which then gives it
// an owner.
QWidget* invoiceHelpNote(const QString& text) {
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("invoice_help_note"));
    auto* layout = new QVBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* body = plainLabel(text);
    body->setWordWrap(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::onSurfaceVariant));
    body->setPalette(palette);
    layout->addWidget(body);
    auto* link = new QPushButton(AppLocalizations::current().invoiceHelpLink() + QStringLiteral(" \u2197"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // The link is also the context object, so the connection ends with the button. The handler
    // captures nothing and does not depend on the note.
    QObject::connect(link, &QPushButton::clicked, link,
                     [] { launchUrl(QUrl(docsPageUrl(DocsPage::billing) + QStringLiteral("#taxes"))); });
    layout->addWidget(link, 0, Qt::AlignLeft);
    return note;
}

// Builds a scrolling page and hands back, through column, the layout that callers fill. That
// layout belongs to the page, so the pointer is valid only as long as the returned scroll area,
// which itself has no parent yet.
QScrollArea* invoiceScrollPage(QVBoxLayout*& column, int spacing) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    auto* inner = new QWidget;
    inner->setMaximumWidth(700);
    column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    row->addStretch(1);
    // The large stretch gives the content nearly all the width until it reaches its 700 limit; the
    // two side stretches then share the rest and centre it. At 1032 wide, the margins leave 1000,
    // so about 150 stays free on each side.
    row->addWidget(inner, 1000);
    row->addStretch(1);
    auto* scroll = new QScrollArea;
    // Makes the page follow the width of the view; without it the page would keep its own size and
    // the centring would have no effect.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    return scroll;
}
