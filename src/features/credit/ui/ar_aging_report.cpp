/*
 * Shows what each company owes by age, in a sortable table with a summary of totals. The
 * constructor builds the page and starts the first load; the body's callback leads to the same
 * reload. Each load fetches the report through the page body, stores it in report_, rebuilds the
 * table's inputs from it and then shows the content. Tapping a row opens that company's ledger,
 * after which the report may be loaded again.
 */
#include "features/credit/ui/ar_aging_report.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/credit/credit_service.h"
#include "features/credit/ui/company_ledger_screen.h"
#include "features/credit/ui/credit_page_body.h"
#include "router/ui/navigator.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/theme_roles.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ArAgingReport::ArAgingReport(QWidget* parent) : QWidget(parent), table_(new DvDataTable) {
    setObjectName(QStringLiteral("credit_receivables"));
    table_->setObjectName(QStringLiteral("credit_receivables_table"));
    // Must exist before the scaffold, which takes its refresh button, and before the first reload,
    // which loads through it.
    body_ = new CreditPageBody(table_, DocsPage::creditAccounts,
                               [this](bool showLoading) { reload(showLoading); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = AppLocalizations::of(this).creditReceivablesTitle(),
                                       .actions = {body_->refreshButton()},
                                       .body = body_}));
    reload(true);
}

void ArAgingReport::reload(bool showLoading) {
    // The task object is dropped at once; a QCoro task starts when called and runs on without it.
    auto running = load(showLoading);
}

QCoro::Task<> ArAgingReport::load(bool showLoading) {
    // The page can be deleted while the request runs, so the pointer is checked after the await
    // before any member is touched.
    QPointer<ArAgingReport> self(this);
    std::optional<ReceivablesReport> answer =
        co_await body_->load<ReceivablesReport>(showLoading, &CreditService::receivables);
    // Without an answer the load ends here and leaves report_ and the table as they were.
    if (!self || !answer) {
        co_return;
    }
    // Stored first, because showReport() reads report_ without checking that it is set.
    report_ = std::move(answer);
    showReport();
    body_->showContent();
}

void ArAgingReport::showReport() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString country = creditMoneyCountry(this);
    // Whole currency units: this page is an overview, the ledger has the decimals.
    auto money = [country](Money amount) -> QString { return formatCurrency(country, true, 0, amount); };
    // Blank for zero and negative amounts, so the bucket columns show only real debts. The total
    // column calls money directly and shows every amount.
    auto owed = [money](Money amount) -> QString { return amount.isPositive() ? money(amount) : QString(); };
    // Makes the column for one bucket, chosen by a pointer to member. Sorting uses the amount in
    // millionths, since formatted text would put 10,000 before 900. The lambdas capture by value
    // because the table calls them after this method has returned.
    auto bucket = [owed](const QString& label, Money ReceivablesRow::*part) {
        return DvColumn<ReceivablesRow>{
            .label = label,
            .value = [owed, part](const ReceivablesRow& row) { return owed(row.*part); },
            .flex = 1,
            .numeric = true,
            .sortKey = [part](const ReceivablesRow& row) -> QVariant { return (row.*part).millionths(); },
            .priority = DvColumnPriority::wideOnly};
    };

    DvTableInputs<ReceivablesRow> inputs;
    inputs.rows = report_->rows;
    DvColumn<ReceivablesRow> overdue = bucket(l10n.creditAge60Plus(), &ReceivablesRow::d60Plus);
    // Starts as an ordinary bucket column, then gets a priority other than wideOnly and a cell of
    // its own that turns bold and red-flagged in the theme's error colour when something is owed.
    overdue.priority = DvColumnPriority::secondary;
    const QColor errorColor = themeColor(ColorRole::error);
    overdue.cell = [owed, errorColor](const ReceivablesRow& row) {
        DvCell cell;
        cell.text = owed(row.d60Plus);
        if (row.d60Plus.isPositive()) {
            cell.color = errorColor;
            cell.bold = true;
        }
        return cell;
    };
    // The list gives the order of the columns. Names sort by their lower-case form, so "acme"
    // comes before "Beta".
    inputs.columns = {
        {.label = l10n.creditCompany(),
         .value = [](const ReceivablesRow& row) { return row.name; },
         .flex = 3,
         .sortKey = [](const ReceivablesRow& row) -> QVariant { return row.name.toLower(); },
         .priority = DvColumnPriority::primary},
        bucket(l10n.creditAgeCurrent(), &ReceivablesRow::current),
        bucket(l10n.creditAge1To30(), &ReceivablesRow::d1To30),
        bucket(l10n.creditAge31To60(), &ReceivablesRow::d31To60),
        overdue,
        {.label = l10n.creditTotal(),
         .value = [money](const ReceivablesRow& row) { return money(row.total); },
         .flex = 1,
         .numeric = true,
         .sortKey = [](const ReceivablesRow& row) -> QVariant { return row.total.millionths(); },
         .priority = DvColumnPriority::amount},
    };
    // Keyed by party id and not by position, so a company keeps its key when the order changes.
    inputs.rowKey = [](const ReceivablesRow& row) {
        return QStringLiteral("receivables_row_%1").arg(row.partyId);
    };
    inputs.onTap = [this](const ReceivablesRow& row) { auto running = openLedger(row.company()); };
    // Taken from the report's own totals, not summed from the rows, and shown even when zero.
    inputs.summary = {{l10n.creditAgeCurrent(), money(report_->current)},
                      {l10n.creditAge1To30(), money(report_->d1To30)},
                      {l10n.creditAge31To60(), money(report_->d31To60)},
                      {l10n.creditAge60Plus(), money(report_->d60Plus)},
                      {l10n.creditTotalOutstanding(), money(report_->total), true}};
    inputs.emptyNotice =
        creditEmptyNotice(MessageType::success, l10n.creditNothingOwedTitle(), l10n.creditNothingOwedBody(),
                          QStringLiteral("credit_nothing_owed"));
    table_->setInputs(std::move(inputs));
}

QCoro::Task<> ArAgingReport::openLedger(CreditCompany company) {
    QPointer<ArAgingReport> self(this);
    const bool opened = co_await CompanyLedgerScreen::push(this, company);
    // Loads again only if push answered true and the page still exists, and without the loading
    // display, since a report is already on screen.
    if (opened && self) {
        reload(false);
    }
}
