/*
 * Builds the printed finance report from a FinanceData that is already summed up, then hands it to
 * the shared printing code as a PDF. The body runs from the period and headline figures through
 * the invoice and expense categories to what was received, what is unsettled and what is held in
 * advance. Amounts pass through one formatter bound to the property's country, and category names
 * through financeLabelFor with the configured lists. The body is a plain function, so its layout
 * can be built without running the coroutine that renders it.
 */
#include "features/reports/finance_report.h"

#include "core/currency.h"
#include "core/utilities.h"
#include "features/reports/finance_figures.h"
#include "shared/printable_document.h"
#include "shared/report_pdf_blocks.h"

#include <algorithm>

namespace {

// Three figures spread over the width with the free space between them.
PdfContent spreadFigures(const PdfColumn& first, const PdfColumn& second, const PdfColumn& third) {
    // The columns are laid out in the order given here, so the two empty flexible ones must stay
    // between the figures to push them apart.
    PdfContent row;
    row.row({first, PdfContent::flexible(PdfContent()), second, PdfContent::flexible(PdfContent()), third}, 0,
            true);
    return row;
}

// Starts from the shared report table and overrides only the border and header colour, so both
// category tables here look alike and other changes to reportTable still reach them.
PdfTable financeTable(const QList<PdfTableColumn>& columns) {
    PdfTable table = reportTable(columns, 12);
    table.borderWidth = 0.5;
    table.headerBackground = QColor(0xEE, 0xEE, 0xEE);
    return table;
}

PdfTextStyle boldFace() {
    return PdfTextStyle{}.withSize(12).withBold();
}

}  // namespace

PdfContent financeReportBody(const FinanceData& data, const UserConfig& config) {
    // Holds the configuration by reference, which is enough because the formatter is used only
    // while this function runs.
    const auto money = [&config](Money amount) -> QString {
        return formatCurrency(config.orgCountry, true, 2, amount);
    };
    PdfContent body;
    // Both ends are turned into local time, and the two-argument arg fills %1 and %2 in a single
    // pass.
    body.text(
        QStringLiteral("Money in reflects invoices dated %1 to %2; money out reflects expenses in the same "
                       "window.")
            .arg(shortDateTimeFmt2.format(data.reportFrom.toLocalTime()),
                 shortDateTimeFmt2.format(data.reportTo.toLocalTime())),
        PdfTextStyle{}.withSize(12));
    body.spacer(16);
    body.append(spreadFigures(pwLabelValue(QStringLiteral("Money in"), money(data.totalRevenue)),
                              pwLabelValue(QStringLiteral("Money out"), money(data.totalExpenses)),
                              pwLabelValue(QStringLiteral("Net profit"), money(data.netProfit))));
    body.spacer(16);
    // The invoice count is printed as a bare number, while its two neighbours are amounts and go
    // through the formatter.
    body.append(spreadFigures(pwLabelValue(QStringLiteral("Invoices"), QString::number(data.totalInvoices)),
                              pwLabelValue(QStringLiteral("Tax collected"), money(data.aggregate.tax)),
                              pwLabelValue(QStringLiteral("Discount"), money(data.aggregate.discount))));
    body.spacer(16);

    body.text(QStringLiteral("Where it came from"), boldFace());
    body.spacer(6);
    PdfTable categories = financeTable({{QStringLiteral("Category"), 2},
                                        {QStringLiteral("Sell"), 1.5, PdfAlign::right},
                                        {QStringLiteral("Tax"), 1.5, PdfAlign::right},
                                        {QStringLiteral("Discount"), 1.5, PdfAlign::right}});
    // Invoice categories keep the order of the map, and a category whose total is zero still gets
    // its row. The heading and table appear even when there are no categories.
    for (const auto& [code, entry] : data.totalByInvoiceCategory) {
        categories.rows.append({financeLabelFor(config.invoiceTypes, code, FinanceCodeKind::invoiceCategory),
                                money(entry.total), money(entry.tax), money(entry.discount)});
    }
    body.table(categories);
    body.spacer(16);

    // Without expense categories the heading, the table and the gap after it are all left out.
    if (!data.totalByExpenseCategory.isEmpty()) {
        // The sort works in place and the data is const, so it needs a copy.
        CodeMap<Money> expenses = data.totalByExpenseCategory;
        // Largest amount first. The sort is stable, so equal amounts keep the map's order: 40, 90,
        // 40 becomes 90, 40, 40 with the earlier 40 still ahead.
        std::stable_sort(expenses.begin(), expenses.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        body.text(QStringLiteral("Where it went"), boldFace());
        body.spacer(6);
        PdfTable table = financeTable(
            {{QStringLiteral("Expense category"), 3}, {QStringLiteral("Amount"), 1.5, PdfAlign::right}});
        for (const auto& [code, amount] : expenses) {
            table.rows.append(
                {financeLabelFor(config.expenseCategories, code, FinanceCodeKind::expenseCategory),
                 money(amount)});
        }
        body.table(table);
        body.spacer(16);
    }

    body.divider(QColor(0xEE, 0xEE, 0xEE));
    body.spacer(16);
    // The count goes into the label and the amount below it, so three unsettled invoices read
    // "Unsettled (3)" above their sum.
    body.append(
        spreadFigures(pwLabelValue(QStringLiteral("Total received"), money(data.totalMoneyReceived)),
                      pwLabelValue(QStringLiteral("Unsettled (%1)").arg(data.totalUnsettledInvoices),
                                   money(data.totalUnsettledAmount)),
                      pwLabelValue(QStringLiteral("Advances held (%1)").arg(data.totalAdvanceDeposits),
                                   money(data.advanceDepositsAmountSum))));
    return body;
}

// The parameters are taken by value so that the coroutine owns them while it is suspended;
// references could outlive the caller's objects.
QCoro::Task<QByteArray> printableFinanceReport(FinanceData data, UserConfig config) {
    PdfContent body = financeReportBody(data, config);
    PrintableOptions options;
    options.excludeRegards = true;
    options.internalTitle = QStringLiteral("Finance Report");
    co_return co_await printableContent(PrintableSettings::fromConfig(config),
                                        QStringLiteral("finance-report"), body, options);
}

// The date is taken after the change to local time, which can move the day: an end of 20:00 UTC on
// 31 March is 01:30 on 1 April at UTC+5:30. The body converts the same way, so name and text
// agree.
QString financeReportFileName(const FinanceData& data) {
    return QStringLiteral("dovrel-finance-report-%1_%2.pdf")
        .arg(pythonDateFmt.format(data.reportFrom.toLocalTime().date()),
             pythonDateFmt.format(data.reportTo.toLocalTime().date()));
}
