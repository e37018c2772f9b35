/*
 * Lists the invoices, prepayments and security deposits of one date range in three tabs, with
 * totals, filters for the invoices and a CSV download of the open tab. fetchInvoices() starts one
 * load per tab; each carries a number, and an answer whose number is no longer the latest is
 * dropped. The invoice load also moves the stack between progress, failure and tabs, while the
 * other two fail without touching the page. Rows go from a load into a member list and through a
 * show method into the table, with applyFilters() in between for invoices.
 */
#include "features/invoices/ui/invoice_list.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "features/invoices/invoice_csv.h"
#include "features/invoices/invoice_list_rules.h"
#include "features/invoices/invoice_payment_summary.h"
#include "features/invoices/invoice_service.h"
#include "features/invoices/ui/invoice_detail_screen.h"
#include "features/invoices/ui/screen_invoice_table.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/date_range_title.h"
#include "shared/ui/file_export.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Today by the app's Clock, so the starting range and the date picker's limits follow the same
// clock.
QDate invoiceListToday() {
    return Clock::instance().now().date();
}

QString dateTimeText(const QDateTime& moment) {
    return dateTimeFmt.format(moment.toLocalTime());
}

QString amountOrEmpty(Money amount) {
    return amount.isZero() ? QString() : propertyAmountText(amount);
}

QWidget* emptyNotice(const QString& title, const QString& body, const QString& name) {
    FullPageNotice::Options options;
    options.message = new TitleSubtitleMessage(title, body);
    options.docsPage = DocsPage::billing;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(name);
    return notice;
}

QWidget* tabBody(QWidget* header, QWidget* table) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(16);
    if (header) {
        layout->addWidget(header);
    }
    layout->addWidget(table, 1);
    return body;
}

// Builds a sortable money column: the cell shows formatted text, but the sort key is the number of
// millionths, because as text 1000 would come before 200. emptyWhenZero blanks the cell only; such
// a row still sorts as 0. The lambdas hold copies of amount, as they outlive this call.
template <typename T>
DvColumn<T> amountColumn(const QString& label, std::function<Money(const T&)> amount, bool emptyWhenZero,
                         double flex, DvColumnPriority priority) {
    return {.label = label,
            .value = [amount, emptyWhenZero](const T& row) -> QString {
                return emptyWhenZero ? amountOrEmpty(amount(row)) : propertyAmountText(amount(row));
            },
            .flex = flex,
            .numeric = true,
            .sortKey = [amount](const T& row) -> QVariant { return amount(row).millionths(); },
            .priority = priority};
}

}  // namespace

// Starts with yesterday and today: on 10 March the range is 9 to 10 March. The three other ranges
// copy range_ and later follow their own list, so range_ has to be declared before them in the
// class.
InvoiceList::InvoiceList(QWidget* parent)
    : QWidget(parent),
      range_{invoiceListToday().addDays(-1), invoiceListToday()},
      invoicesRange_(range_),
      advancesRange_(range_),
      depositsRange_(range_) {
    setObjectName(QStringLiteral("invoice_list"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const UserConfig* config = invoiceConfig(this);
    // When sign-in is required and missing, the page ends here with a notice: no tabs are built
    // and nothing is requested. fetchInvoices(), loadInvoices() and updateTabTitles() test title_,
    // stack_ or tabs_ before using them.
    if (config && config->requireStaffSignin && !config->staffSignedIn) {
        FullPageNotice::Options options;
        options.text = l10n.invoiceSignInToView();
        options.docsPage = DocsPage::billing;
        auto* notice = new FullPageNotice(std::move(options));
        notice->setObjectName(QStringLiteral("invoice_sign_in_notice"));
        layout->addWidget(new AppScaffold({.title = l10n.invoiceListTitle(), .body = notice}));
        return;
    }
    title_ = new DateRangeTitle(l10n.invoiceListTitle(), range_.start.startOfDay(), range_.end.startOfDay(),
                                [this] { auto running = selectDates(); });
    auto* filterButton = new QPushButton(QStringLiteral("Filter"));
    filterButton->setObjectName(QStringLiteral("invoice_filter_button"));
    connect(filterButton, &QPushButton::clicked, this, [this] {
        if (filterCard_->isVisible()) {
            category_.reset();
            searchField_->clear();
            search_.clear();
            applyFilters();
        }
        filterCard_->setVisible(!filterCard_->isVisible());
    });
    auto* downloadButton = new QPushButton(l10n.commonDownload());
    downloadButton->setObjectName(QStringLiteral("invoice_download"));
    connect(downloadButton, &QPushButton::clicked, this, [this] { auto running = download(); });
    layout->addWidget(new AppScaffold(
        {.titleWidget = title_, .actions = {filterButton, downloadButton}, .body = buildBody()}));
    // Must follow the scaffold above, whose body argument is what creates tabs_. The filters act
    // on invoices alone, so the button shows for tab 0 and hides for 1 and 2.
    connect(tabs_, &QTabWidget::currentChanged, filterButton,
            [filterButton](int index) { filterButton->setVisible(index == 0); });
    fetchInvoices(range_);
}

QWidget* InvoiceList::buildBody() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    stack_ = new QStackedWidget;
    // The order of pages matters: loadInvoices() picks progress as index 0 and the failure notice
    // as index 1, with the tabs after them.
    stack_->addWidget(new FullScreenProgress);
    stack_->addWidget(loadFailedNotice([this](bool) { fetchInvoices(range_); }, DocsPage::billing));

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("invoice_tabs"));
    tabs_->setDocumentMode(true);
    invoicesTable_ = new DvDataTable;
    invoicesTable_->setObjectName(QStringLiteral("invoices_table"));
    prepaymentsTable_ = new DvDataTable;
    prepaymentsTable_->setObjectName(QStringLiteral("prepayments_table"));
    depositsTable_ = new DvDataTable;
    depositsTable_->setObjectName(QStringLiteral("security_deposits_table"));
    filterCard_ = buildFilterCard();
    filterCard_->hide();
    // Tab order is fixed to 0 invoices, 1 prepayments, 2 deposits: updateTabTitles(), download()
    // and the filter button's visibility go by these numbers.
    tabs_->addTab(tabBody(filterCard_, invoicesTable_), l10n.invoiceTabInvoices());
    tabs_->addTab(tabBody(nullptr, prepaymentsTable_), l10n.invoiceTabPrepayments());

    auto* heldOnly = new QCheckBox(l10n.invoiceDepositsHeldOnly());
    heldOnly->setObjectName(QStringLiteral("invoice_deposits_held_only"));
    heldOnly->setToolTip(l10n.invoiceDepositsHeldOnlyTooltip());
    connect(heldOnly, &QCheckBox::toggled, this, &InvoiceList::setHeldOnly);
    tabs_->addTab(tabBody(heldOnly, depositsTable_), l10n.invoiceTabSecurityDeposits());
    stack_->addWidget(tabs_);
    // Fills the tables from their still empty lists once all tabs are in place, since each call
    // also sets the tab titles. Without it a prepayment or deposit load that fails would leave a
    // table that never got its columns.
    showInvoices();
    showPrepayments();
    showSecurityDeposits();
    return stack_;
}

// Lays out the category chips, Clear and the search field in one row. They set category_ and
// search_ and go through applyFilters(), so filtering makes no request.
QWidget* InvoiceList::buildFilterCard() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("invoice_filter_card"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(card);
    auto* chips = new QButtonGroup(card);
    chips->setExclusive(true);
    const QList<std::pair<std::optional<qint64>, QString>> choices{
        {std::nullopt, l10n.invoiceAllCategories()},
        {1, invoiceCategoryLabel(1)},
        {2, invoiceCategoryLabel(2)},
        {3, invoiceCategoryLabel(3)},
        {4, invoiceCategoryLabel(4)}};
    for (const auto& [code, label] : choices) {
        auto* chip = new QToolButton;
        chip->setText(label);
        chip->setCheckable(true);
        chip->setChecked(!code);
        // setCategory() finds the chip by this name, so the two patterns must stay alike: code 3
        // gives invoice_category_3, no code gives invoice_category_all.
        chip->setObjectName(QStringLiteral("invoice_category_%1").arg(code ? QString::number(*code) : "all"));
        chips->addButton(chip);
        layout->addWidget(chip);
        // Bound to clicked, which a call to setChecked() does not emit; with toggled,
        // setCategory() would be called again by its own change to the chip.
        connect(chip, &QToolButton::clicked, this, [this, code] { setCategory(code); });
    }
    categoryChips_ = card;
    auto* clear = new QPushButton(l10n.commonClear());
    clear->setFlat(true);
    connect(clear, &QPushButton::clicked, this, [this] {
        searchField_->clear();
        setCategory(std::nullopt);
    });
    layout->addWidget(clear);
    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("invoice_search"));
    searchField_->setPlaceholderText(l10n.invoiceSearchHint());
    searchField_->setClearButtonEnabled(true);
    connect(searchField_, &QLineEdit::textChanged, this, &InvoiceList::setSearchText);
    layout->addWidget(searchField_, 1);
    return card;
}

void InvoiceList::setCategory(std::optional<qint64> category) {
    category_ = category;
    const QString name = QStringLiteral("invoice_category_%1")
                             .arg(category ? QString::number(*category) : QStringLiteral("all"));
    if (auto* chip = categoryChips_->findChild<QToolButton*>(name)) {
        chip->setChecked(true);
    }
    applyFilters();
}

void InvoiceList::setSearchText(const QString& text) {
    search_ = text;
    applyFilters();
}

// Sets the range for all three tabs and starts their loads side by side. range_ changes at once,
// while invoicesRange_, advancesRange_ and depositsRange_ change when their rows arrive, so that
// each list keeps the range it was loaded for.
void InvoiceList::fetchInvoices(DateRange range) {
    range_ = range;
    if (title_) {
        title_->setRange(range.start.startOfDay(), range.end.startOfDay());
    }
    // Each count is raised before its load starts, which makes earlier loads of the same list
    // stale. The tasks run on after these locals are gone.
    auto invoices = loadInvoices(range, ++invoicesLoad_);
    auto advances = loadAdvances(range, ++advancesLoad_);
    auto deposits = loadSecurityDeposits(range, heldOnly_, ++depositsLoad_);
}

QCoro::Task<> InvoiceList::loadInvoices(DateRange range, int load) {
    QPointer<InvoiceList> self(this);
    // Hides the tabs behind the progress page, whichever tab is open, until the invoices are in.
    if (stack_) {
        stack_->setCurrentIndex(0);
    }
    std::optional<QList<Invoice>> answer;
    try {
        auto task = InvoiceService::fetchInvoices(range.start, range.end);
        answer = co_await task;
    } catch (const std::exception& error) {
        qDebug() << "Fetching invoices failed." << error.what();
    }
    // Example: load 1 is slow and the user picks other dates, which starts load 2. invoicesLoad_
    // is now 2, so the answer or failure of load 1 is dropped and cannot replace the newer list or
    // its page.
    if (!self || load != invoicesLoad_ || !stack_) {
        co_return;
    }
    // The earlier invoices and their range are kept; the notice covers them, and its retry asks
    // for range_ again.
    if (!answer) {
        stack_->setCurrentIndex(1);
        co_return;
    }
    allInvoices_ = std::move(*answer);
    invoicesRange_ = range;
    applyFilters();
    stack_->setCurrentWidget(tabs_);
}

// Works apart from the invoice load: when it fails, the earlier prepayments stay in the table
// together with advancesRange_, the range they belong to, and the user sees no message.
QCoro::Task<> InvoiceList::loadAdvances(DateRange range, int load) {
    QPointer<InvoiceList> self(this);
    try {
        auto task = InvoiceService::fetchAdvances(range.start, range.end);
        QList<AdvancePayment> answer = co_await task;
        if (self && load == advancesLoad_) {
            prepayments_ = std::move(answer);
            advancesRange_ = range;
            showPrepayments();
        }
    } catch (const std::exception&) {
        qDebug() << "Fetching advances failed. Failing silently.";
    }
}

// Follows the same pattern as loadAdvances(). heldOnly goes to the service with the request, and
// no filtering is done here.
QCoro::Task<> InvoiceList::loadSecurityDeposits(DateRange range, bool heldOnly, int load) {
    QPointer<InvoiceList> self(this);
    try {
        auto task = InvoiceService::fetchSecurityDeposits(range.start, range.end, heldOnly);
        QList<SecurityDeposit> answer = co_await task;
        if (self && load == depositsLoad_) {
            securityDeposits_ = std::move(answer);
            depositsRange_ = range;
            showSecurityDeposits();
        }
    } catch (const std::exception&) {
        qDebug() << "Fetching security deposits failed. Failing silently.";
    }
}

void InvoiceList::setHeldOnly(bool heldOnly) {
    heldOnly_ = heldOnly;
    // Reloads the deposits alone, for the range now chosen; the raised number drops a deposit load
    // still under way, which may have been asked for with the other setting.
    auto deposits = loadSecurityDeposits(range_, heldOnly_, ++depositsLoad_);
}

// Offers the last 365 days up to today. Closing the picker without a choice gives no range, and
// the list stays as it is.
QCoro::Task<> InvoiceList::selectDates() {
    QPointer<InvoiceList> self(this);
    const QDate now = invoiceListToday();
    auto picking = pickDateRange(this, {.firstDate = now.addDays(-365), .lastDate = now, .initial = range_});
    const std::optional<DateRange> chosen = co_await picking;
    if (self && chosen) {
        fetchInvoices(*chosen);
    }
}

// Takes the invoice by value because the coroutine can outlive the table row that was tapped. The
// invoice may have been settled, changed or voided on its page, so the lists are loaded anew once
// the push has finished.
QCoro::Task<> InvoiceList::openInvoice(Invoice invoice) {
    AppRouter* router = AppRouter::instance();
    if (!router) {
        co_return;
    }
    QPointer<InvoiceList> self(this);
    auto pushing =
        router->push(QStringLiteral("/invoices/%1/").arg(invoice.id), QVariant::fromValue(invoice));
    co_await pushing;
    if (self) {
        fetchInvoices(range_);
    }
}

// Filters from allInvoices_ each time, not from the rows now shown, so a wider filter brings rows
// back without a request.
void InvoiceList::applyFilters() {
    shownInvoices_ = filteredInvoices(allInvoices_, category_, search_);
    showInvoices();
}

void InvoiceList::updateTabTitles() {
    if (!tabs_) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString format = QStringLiteral("%1 \u00b7 %2");
    // The invoice count is that of the filtered rows: with 40 loaded and 3 matching, the tab says
    // 3. The other two tabs count their loaded rows.
    tabs_->setTabText(0, format.arg(l10n.invoiceTabInvoices()).arg(shownInvoices_.size()));
    tabs_->setTabText(1, format.arg(l10n.invoiceTabPrepayments()).arg(prepayments_.size()));
    tabs_->setTabText(2, format.arg(l10n.invoiceTabSecurityDeposits()).arg(securityDeposits_.size()));
}

void InvoiceList::showInvoices() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    DvTableInputs<Invoice> inputs;
    inputs.rows = shownInvoices_;
    // Number and date sort on docNo and docDate, not on the text in the cell, and guest names sort
    // in lower case, so that capitals do not split the order. The sign and type columns have no
    // sort key.
    inputs.columns = {
        {.label = QString(),
         .value = [](const Invoice&) { return QString(); },
         .cell =
             [](const Invoice& invoice) {
                 DvCell cell;
                 // Deleted is tested first, so a deleted invoice gets the cross even if it was
                 // settled; an invoice that is neither gets the letter i.
                 cell.text = invoice.deleted   ? QStringLiteral("\u2715")
                             : invoice.settled ? QStringLiteral("\u2713")
                                               : QStringLiteral("i");
                 cell.color = settledIconColor(invoice);
                 cell.bold = true;
                 return cell;
             },
         .width = 32,
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.invoiceColNumber(),
         .value = [](const Invoice& invoice) { return invoice.docNoString.value_or(QString()); },
         .flex = 1.6,
         .sortKey = [](const Invoice& invoice) -> QVariant { return invoice.docNo; },
         .priority = DvColumnPriority::primary},
        {.label = l10n.invoiceColDate(),
         .value = [](const Invoice& invoice) { return dateTimeText(invoice.docDate); },
         .flex = 1.2,
         .sortKey = [](const Invoice& invoice) -> QVariant { return invoice.docDate; }},
        {.label = l10n.invoiceColGuest(),
         .value = [](const Invoice& invoice) { return invoice.buyer.name; },
         .flex = 1.8,
         .sortKey = [](const Invoice& invoice) -> QVariant { return invoice.buyer.name.toLower(); }},
        {.label = l10n.invoiceColType(),
         .value = [](const Invoice& invoice) { return invoiceCategoryLabel(invoice.category); },
         .flex = 1.2},
        amountColumn<Invoice>(
            l10n.invoiceColTax(), [](const Invoice& i) { return i.valTotTax; }, false, 1,
            DvColumnPriority::wideOnly),
        amountColumn<Invoice>(
            l10n.invoiceColPrepaid(), [](const Invoice& i) { return i.payPaid; }, true, 1,
            DvColumnPriority::wideOnly),
        amountColumn<Invoice>(
            l10n.invoiceColAmount(), [](const Invoice& i) { return i.valTotInvoiceAmt; }, false, 1.2,
            DvColumnPriority::amount),
    };
    inputs.rowKey = [](const Invoice& invoice) { return QStringLiteral("invoice_card_%1").arg(invoice.id); };
    inputs.onTap = [this](const Invoice& invoice) { auto running = openInvoice(invoice); };
    // Totals cover the rows shown, so they change with category and search. The unsettled sum is
    // left out when it is zero.
    const InvoiceListTotals totals = invoiceListTotals(shownInvoices_);
    inputs.summary.append({l10n.invoiceSummaryTax(), propertyAmountText(totals.tax)});
    if (!totals.unsettled.isZero()) {
        inputs.summary.append({l10n.invoiceSummaryUnsettled(), propertyAmountText(totals.unsettled)});
    }
    inputs.summary.append({l10n.invoiceSummaryTotal(), propertyAmountText(totals.total), true});
    inputs.emptyNotice = emptyNotice(l10n.invoiceEmptyTitle(), l10n.invoiceEmptyBody(),
                                     QStringLiteral("invoice_empty_notice"));
    invoicesTable_->setInputs(std::move(inputs));
    updateTabTitles();
}

void InvoiceList::showPrepayments() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfig* config = invoiceConfig(this);
    // Copied, not referenced, because the mode column's lambda keeps the list after this call has
    // returned. Without a config it is empty and the mode cells stay blank.
    const QList<PyTupleIntStr> modes = config ? config->paymentModes : QList<PyTupleIntStr>();
    DvTableInputs<AdvancePayment> inputs;
    inputs.rows = prepayments_;
    // A status other than adjusted reads as held, and its sort key of 0 puts held rows ahead of
    // adjusted ones, which have 1, in ascending order. A row without a folio number has an empty
    // booking cell.
    inputs.columns = {
        {.label = l10n.invoiceColReceiptNo(),
         .value = [](const AdvancePayment& row) { return row.docNoString; },
         .flex = 1.6,
         .sortKey = [](const AdvancePayment& row) -> QVariant { return row.docNoString; },
         .priority = DvColumnPriority::primary},
        {.label = l10n.invoiceColDate(),
         .value = [](const AdvancePayment& row) { return dateTimeText(row.created); },
         .flex = 1.2,
         .sortKey = [](const AdvancePayment& row) -> QVariant { return row.created; }},
        {.label = l10n.invoiceColGuest(),
         .value = [](const AdvancePayment& row) { return row.guestName; },
         .flex = 1.8,
         .sortKey = [](const AdvancePayment& row) -> QVariant { return row.guestName.toLower(); }},
        {.label = l10n.invoiceColBooking(),
         .value =
             [](const AdvancePayment& row) {
                 return row.folioDisplayId ? QString::number(*row.folioDisplayId) : QString();
             },
         .width = 90,
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.invoiceColMode(),
         .value =
             [modes](const AdvancePayment& row) {
                 for (const PyTupleIntStr& mode : modes) {
                     if (mode.code == row.paymentMode) {
                         return mode.label;
                     }
                 }
                 return QString();
             },
         .flex = 1.2},
        {.label = l10n.invoiceColStatus(),
         .value = [adjusted = l10n.invoicePrepaymentAdjusted(), held = l10n.invoicePrepaymentHeld()](
                      const AdvancePayment& row) { return row.status == "adjusted" ? adjusted : held; },
         .sortKey = [](const AdvancePayment& row) -> QVariant { return row.status == "adjusted" ? 1 : 0; }},
        amountColumn<AdvancePayment>(
            l10n.invoiceColAmount(), [](const AdvancePayment& r) { return r.amount; }, false, 1.2,
            DvColumnPriority::amount),
    };
    inputs.rowKey = [](const AdvancePayment& row) { return QStringLiteral("prepayment_row_%1").arg(row.id); };
    const PrepaymentTotals totals = prepaymentTotals(prepayments_);
    inputs.summary = {{l10n.invoiceSummaryAdjusted(), propertyAmountText(totals.adjusted)},
                      {l10n.invoiceSummaryHeld(), propertyAmountText(totals.held), true}};
    inputs.emptyNotice = emptyNotice(l10n.invoiceNoPrepaymentsTitle(), l10n.invoiceNoPrepaymentsBody(),
                                     QStringLiteral("invoice_no_prepayments"));
    prepaymentsTable_->setInputs(std::move(inputs));
    updateTabTitles();
}

void InvoiceList::showSecurityDeposits() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    DvTableInputs<SecurityDeposit> inputs;
    inputs.rows = securityDeposits_;
    const QString returned = l10n.invoiceSummaryReturned();
    const QString retained = l10n.invoiceSummaryRetained();
    const QString held = l10n.invoiceSummaryHeld();
    inputs.columns = {
        {.label = l10n.invoiceColReceiptNo(),
         .value = [](const SecurityDeposit& row) { return row.docNoString; },
         .flex = 1.6,
         .sortKey = [](const SecurityDeposit& row) -> QVariant { return row.docNoString; },
         .priority = DvColumnPriority::primary},
        {.label = l10n.invoiceColDate(),
         .value = [](const SecurityDeposit& row) { return dateTimeText(row.created); },
         .flex = 1.2,
         .sortKey = [](const SecurityDeposit& row) -> QVariant { return row.created; }},
        {.label = l10n.invoiceColGuest(),
         .value = [](const SecurityDeposit& row) { return row.guestName; },
         .flex = 1.8,
         .sortKey = [](const SecurityDeposit& row) -> QVariant { return row.guestName.toLower(); }},
        {.label = l10n.invoiceColKind(),
         .value = [hold = l10n.invoiceKindCardHold(), collected = l10n.invoiceKindCollected()](
                      const SecurityDeposit& row) { return row.isCardHold() ? hold : collected; },
         .flex = 1.2,
         .sortKey = [](const SecurityDeposit& row) -> QVariant { return row.kind; }},
        {.label = l10n.invoiceColStatus(),
         .value =
             [returned, retained, held](const SecurityDeposit& row) {
                 // Several states fold into three words: returned and released read as returned,
                 // forfeited and part_forfeited as retained, and others as held. A part_forfeited
                 // row with 2000 in forfeitedAmount and 3000 in returnedAmount thus reads as
                 // retained, while its two amount columns show both sums.
                 if (row.status == "returned" || row.status == "released") {
                     return returned;
                 }
                 return row.status == "forfeited" || row.status == "part_forfeited" ? retained : held;
             },
         .flex = 1.2},
        amountColumn<SecurityDeposit>(
            l10n.invoiceColReturned(), [](const SecurityDeposit& r) { return r.returnedAmount; }, true, 1,
            DvColumnPriority::wideOnly),
        amountColumn<SecurityDeposit>(
            l10n.invoiceColRetained(), [](const SecurityDeposit& r) { return r.forfeitedAmount; }, true, 1,
            DvColumnPriority::wideOnly),
        amountColumn<SecurityDeposit>(
            l10n.invoiceColAmount(), [](const SecurityDeposit& r) { return r.amount; }, false, 1.2,
            DvColumnPriority::amount),
    };
    inputs.rowKey = [](const SecurityDeposit& row) {
        return QStringLiteral("security_deposit_row_%1").arg(row.id);
    };
    const SecurityDepositTotals totals = securityDepositTotals(securityDeposits_);
    inputs.summary = {{returned, propertyAmountText(totals.returned)},
                      {retained, propertyAmountText(totals.retained)},
                      {held, propertyAmountText(totals.held), true}};
    inputs.emptyNotice =
        emptyNotice(l10n.invoiceNoSecurityDepositsTitle(), l10n.invoiceNoSecurityDepositsBody(),
                    QStringLiteral("invoice_no_security_deposits"));
    depositsTable_->setInputs(std::move(inputs));
    updateTabTitles();
}

// Writes the open tab as CSV. Text and file name are both made before the first wait, so a load
// that ends while the user saves cannot mix two ranges.
QCoro::Task<> InvoiceList::download() {
    const UserConfig* config = invoiceConfig(this);
    const QList<PyTupleIntStr> modes = config ? config->paymentModes : QList<PyTupleIntStr>();
    const QList<PyTupleIntStr> types = config ? config->invoiceTypes : QList<PyTupleIntStr>();
    QString text;
    QString name;
    switch (tabs_ ? tabs_->currentIndex() : 0) {
        case 1:
            text = advanceToCsv(prepayments_, modes);
            // The name uses the range its rows were loaded for, not range_, which may already be
            // ahead: if a load for new dates failed, the old rows keep their own dates in the
            // name.
            name = invoiceCsvFileName(QStringLiteral("advances"), advancesRange_.start, advancesRange_.end);
            break;
        case 2:
            text = securityDepositsToCsv(securityDeposits_, modes);
            name = invoiceCsvFileName(QStringLiteral("security_deposits"), depositsRange_.start,
                                      depositsRange_.end);
            break;
        default:
            // Exports the loaded invoices in full; category and search do not narrow the file.
            text = invoicesToCsv(allInvoices_, modes, types);
            name = invoiceCsvFileName(QStringLiteral("invoices"), invoicesRange_.start, invoicesRange_.end);
            break;
    }
    QPointer<InvoiceList> self(this);
    try {
        auto saving = saveOrDownloadCsv(text, name, this);
        co_await saving;
    } catch (const std::exception& error) {
        // The screen may be gone by the time saving fails, and then there is nowhere to show the
        // message.
        if (self) {
            if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
                messenger->showSnackBar(
                    AppLocalizations::of(this).invoiceErrorSavingFile(QString::fromUtf8(error.what())),
                    MessageType::error);
            }
        }
    }
}
