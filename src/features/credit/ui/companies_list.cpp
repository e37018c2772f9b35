/*
 * Loads the credit companies, keeps them in companies_ and fills the table from that list. A load
 * goes through body_, which gives back nothing when there is no answer to use; otherwise the list
 * is replaced, sorted and drawn, and only then does the body switch to the content. The company
 * form and the ledger open as pages on the navigator, and a quiet reload follows once they close.
 * The coroutines hold a QPointer to the widget, since it may be destroyed while they wait.
 */
#include "features/credit/ui/companies_list.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/credit/credit_service.h"
#include "features/credit/ui/company_form.h"
#include "features/credit/ui/company_ledger_screen.h"
#include "features/credit/ui/credit_page_body.h"
#include "router/ui/navigator.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CompaniesList::CompaniesList(QWidget* parent) : QWidget(parent), table_(new DvDataTable) {
    setObjectName(QStringLiteral("credit_companies_list"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    table_->setObjectName(QStringLiteral("credit_companies_table"));
    // The body calls this back for its refresh button, F5 and the retry of its failure notice, so
    // those end up in the same load().
    body_ = new CreditPageBody(table_, DocsPage::creditAccounts,
                               [this](bool showLoading) { reload(showLoading); });

    auto* add =
        new QPushButton(appIcon(AppIcon::add, themeColor(ColorRole::primary), 18), l10n.creditAddCompany());
    add->setObjectName(QStringLiteral("credit_add_company"));
    styleTextButton(add);
    connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(
        {.title = l10n.creditCompaniesTitle(), .actions = {body_->refreshButton(), add}, .body = body_}));
    // Comes after the layout because load() works through body_. The write reload below hands back
    // the task of load() itself, where reload() drops it.
    reload(true);
    setWriteReload(this, [this] { return load(true); });
}

void CompaniesList::reload(bool showLoading) {
    // A QCoro task starts at once and runs on after its handle is gone, so dropping it here does
    // not cancel the load.
    auto running = load(showLoading);
}

QCoro::Task<> CompaniesList::load(bool showLoading) {
    QPointer<CompaniesList> self(this);
    std::optional<QList<CreditCompany>> answer =
        co_await body_->load<QList<CreditCompany>>(showLoading, &CreditService::listCompanies);
    // self is tested first, as nothing of the widget may be touched once it is gone. Without an
    // answer the earlier list and table stay as they are.
    if (!self || !answer) {
        co_return;
    }
    companies_ = std::move(*answer);
    // Highest balance first; the stable sort keeps the answer's order among equals, so 50, 120, 50
    // becomes 120, 50, 50 with the first 50 still ahead of the second.
    std::stable_sort(companies_.begin(), companies_.end(),
                     [](const CreditCompany& a, const CreditCompany& b) { return a.balance > b.balance; });
    showCompanies();
    body_->showContent();
}

void CompaniesList::showCompanies() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString country = creditMoneyCountry(this);
    auto money = [country](Money amount) -> QString { return formatCurrency(country, true, 2, amount); };

    DvTableInputs<CreditCompany> inputs;
    inputs.rows = companies_;
    // Names sort in lower case, so "acme" comes before "Beta", and balances sort by their number,
    // as text would put "10.00" before "9.00".
    inputs.columns = {
        {.label = l10n.creditCompany(),
         .value = [](const CreditCompany& c) { return c.party.name; },
         .flex = 3,
         .sortKey = [](const CreditCompany& c) -> QVariant { return c.party.name.toLower(); },
         .priority = DvColumnPriority::primary},
        {.label = l10n.creditContact(),
         .value = [](const CreditCompany& c) { return c.party.email.value_or(QString()); },
         .flex = 2,
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.creditTaxNumber(),
         .value = [](const CreditCompany& c) { return c.party.taxNumber.value_or(QString()); },
         .flex = 2,
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.creditBalance(),
         .value = [money](const CreditCompany& c) { return money(c.balance); },
         .flex = 2,
         .numeric = true,
         .sortKey = [](const CreditCompany& c) -> QVariant { return c.balance.millionths(); },
         .priority = DvColumnPriority::amount},
    };
    inputs.rowKey = [](const CreditCompany& c) { return QStringLiteral("credit_company_%1").arg(c.id()); };
    inputs.onTap = [this](const CreditCompany& c) { openLedger(c); };
    const QString editTip = l10n.creditEditCompany();
    inputs.trailing = [this, editTip](const CreditCompany& c, bool) {
        // The company is copied into the tap handler, because the reference is only good for the
        // duration of this call.
        return QList<DvTrailing>{
            {.icon = appIcon(AppIcon::editOutlined, themeColor(ColorRole::onSurfaceVariant), 20),
             .toolTip = editTip,
             .onTap = [this, c] { openForm(c); }}};
    };
    Money outstanding;
    for (const CreditCompany& company : companies_) {
        // Companies in credit do not lower the total: balances of 100, -30 and 50 give 150, not
        // 120.
        if (company.balance.isPositive()) {
            outstanding += company.balance;
        }
    }
    inputs.summary = {{l10n.creditTotalOutstanding(), money(outstanding), true}};
    inputs.emptyNotice =
        creditEmptyNotice(MessageType::info, l10n.creditNoCompaniesTitle(), l10n.creditNoCompaniesBody(),
                          QStringLiteral("credit_no_companies"));
    table_->setInputs(std::move(inputs));
}

QCoro::Task<> CompaniesList::openForm(std::optional<CreditCompany> company) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QPointer<CompaniesList> self(this);
    const Completer<QVariant> closed = navigator->push([company] { return new CompanyForm(company); });
    const QVariant result = co_await closed;
    // A valid result is the company the form popped after a save. Leaving the form with Escape
    // pops no company, so the list is not fetched again.
    if (self && result.isValid()) {
        reload(false);
    }
}

QCoro::Task<> CompaniesList::openLedger(CreditCompany company) {
    QPointer<CompaniesList> self(this);
    const bool opened = co_await CompanyLedgerScreen::push(this, company);
    // opened is false only when there was no navigator. It does not tell whether the ledger
    // changed, so each return from it reloads, keeping the old list in view meanwhile.
    if (opened && self) {
        reload(false);
    }
}
