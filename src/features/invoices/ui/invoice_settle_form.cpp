/*
 * Lets the user record how an invoice was paid and send that to the service. The constructor
 * builds the form and its payment rows, and the rows report back through callbacks that may reveal
 * the credit company picker. The picker is redrawn from the rows, the company list and the chosen
 * company, so code that changes one of these redraws it afterwards. Saving checks the fields,
 * turns the rows into payments, awaits the write and closes only on success. Coroutines here can
 * outlive the dialog, so they test a guarded pointer after waiting.
 */
#include "features/invoices/ui/invoice_settle_form.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/credit/credit_service.h"
#include "features/invoices/invoice_payment_summary.h"
#include "features/invoices/invoice_service.h"
#include "features/invoices/invoice_settle_body.h"
#include "features/invoices/ui/payment_mode_field_set.h"
#include "features/invoices/ui/screen_invoice_table.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/write_reload.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// Falls back to US when the widget has no user config, so amounts can still be formatted.
QString propertyCountry(const QWidget* context) {
    const UserConfig* config = invoiceConfig(context);
    return config ? config->orgCountry : QStringLiteral("US");
}

}  // namespace

// The order matters at the end: rows need rowsLayout_, and updateCompanyPicker touches the
// picker's widgets, so both come after everything is built.
InvoiceSettleForm::InvoiceSettleForm(Invoice invoice, QWidget* parent)
    : QDialog(parent), invoice_(std::move(invoice)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("invoice_settle_form"));
    useDialogSurface(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString title = l10n.invoiceReceivedAmount(fixedAmountText(propertyCountry(this), invoice_.payDue));
    setWindowTitle(title);
    setMinimumWidth(560);
    resize(700, 520);

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* heading = new QLabel(title);
    heading->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(heading);
    auto* settle =
        new FormSwitchField(form_, QStringLiteral("settle"), l10n.invoiceSettled(), invoice_.settled);
    settle->setObjectName(QStringLiteral("invoice_settle_switch"));
    column->addWidget(settle);

    // Left empty here to hold the place between the switch and the picker; rows added later still
    // appear above the picker.
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(16);
    column->addLayout(rowsLayout_);

    picker_ = new QFrame;
    picker_->setObjectName(QStringLiteral("invoice_credit_company_picker"));
    auto* pickerLayout = new QVBoxLayout(picker_);
    pickerLayout->setContentsMargins(12, 12, 12, 12);
    pickerLayout->setSpacing(8);
    companyLoading_ = new QProgressBar;
    // A range of 0 to 0 makes Qt draw a busy bar without a percentage.
    static_cast<QProgressBar*>(companyLoading_)->setRange(0, 0);
    companyLoading_->setMaximumHeight(4);
    pickerLayout->addWidget(companyLoading_);
    companyFailed_ = new QWidget;
    companyFailed_->setObjectName(QStringLiteral("invoice_credit_companies_failed"));
    auto* failedRow = new QHBoxLayout(companyFailed_);
    failedRow->setContentsMargins(0, 0, 0, 0);
    // ensureCompaniesLoaded finds this blank label as the first QLabel child and writes the error
    // into it, so another label placed before it would receive the text instead.
    failedRow->addWidget(plainLabel(), 1);
    auto* retry = new QPushButton(l10n.commonRefresh());
    retry->setObjectName(QStringLiteral("invoice_credit_companies_retry"));
    styleTextButton(retry);
    // A QCoro task starts at once and keeps running after its Task object is dropped, so the
    // unused variable doesn't cancel the load.
    connect(retry, &QPushButton::clicked, this, [this] { auto running = ensureCompaniesLoaded(); });
    failedRow->addWidget(retry);
    pickerLayout->addWidget(companyFailed_);
    pickerLayout->addWidget(plainLabel(l10n.creditChooseCompany()));
    companyBox_ = new QComboBox;
    companyBox_->setObjectName(QStringLiteral("invoice_credit_company"));
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // redrawing the picker in here cannot trigger it again. Box rows and companies_ share the same
    // order, which lets the row serve as the index.
    connect(companyBox_, &QComboBox::activated, this, [this](int row) {
        if (row >= 0 && row < companies_.size()) {
            chosenCompany_ = companies_[row];
            updateCompanyPicker();
        }
    });
    pickerLayout->addWidget(companyBox_);
    QLabel* hint = plainLabel(l10n.creditChooseCompanyHint());
    hint->setFont(themeFont(TextRole::bodySmall));
    pickerLayout->addWidget(hint);
    owes_ = plainLabel();
    owes_->setObjectName(QStringLiteral("invoice_credit_company_owes"));
    pickerLayout->addWidget(owes_);
    auto* newCompany = new QPushButton(l10n.creditNewCompany());
    newCompany->setObjectName(QStringLiteral("invoice_credit_new_company"));
    styleTextButton(newCompany);
    connect(newCompany, &QPushButton::clicked, this, [this] { auto running = addCompanyInline(); });
    pickerLayout->addWidget(newCompany, 0, Qt::AlignLeft);
    column->addWidget(picker_);

    auto* add = new QPushButton(QStringLiteral("+ ") + l10n.invoiceAddPaymentMode());
    add->setObjectName(QStringLiteral("invoice_add_payment_mode"));
    styleTextButton(add);
    connect(add, &QPushButton::clicked, this, [this] { addPaymentFieldSet(); });
    column->addWidget(add, 0, Qt::AlignRight);
    error_ = new FormError;
    error_->bindTo(form_);
    column->addWidget(error_);
    column->addStretch();

    cancel_ = new QPushButton(l10n.commonCancel());
    styleTextButton(cancel_);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &InvoiceSettleForm::reject);
    save_ = new QPushButton(l10n.commonSave());
    save_->setObjectName(QStringLiteral("invoice_settle_save"));
    styleFilledButton(save_);
    save_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, [this] { auto running = submitForm(); });
    // A submit request from the form and a click on Save take the same path; busy_ in submitForm
    // drops whichever arrives while a write is running.
    connect(form_, &FormState::submitRequested, this, [this] { auto running = submitForm(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(verticalScrollArea(fields), 1);
    layout->addLayout(buttons);

    // An invoice without payments starts with one row for the whole amount due; otherwise each
    // recorded payment gets a row with its own amount and method.
    if (invoice_.paymentModes.isEmpty()) {
        addPaymentFieldSet(invoice_.payDue);
    } else {
        for (const PaymentMode& payment : invoice_.paymentModes) {
            addPaymentFieldSet(payment.amount, payment.method);
        }
    }
    updateCompanyPicker();
    if (isOnAccount()) {
        auto running = ensureCompaniesLoaded();
    }
}

bool InvoiceSettleForm::isOnAccount() const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const PaymentModeFieldSet* row) { return row->mode() == onAccountPaymentCode; });
}

// The index comes from a counter that only grows, so it still names the right row after others are
// removed. With rows 1 and 2, removing 1 and adding another gives 3, not a second 2.
void InvoiceSettleForm::addPaymentFieldSet(std::optional<Money> initialAmount,
                                           std::optional<qint64> initialModeId) {
    const int index = ++rowCounter_;
    // Applies when the user has removed every row and adds one again: it is filled with the amount
    // due. With a row already present, the new one starts without an amount.
    if (!initialAmount && rows_.isEmpty()) {
        initialAmount = invoice_.payDue;
    }
    auto* row = new PaymentModeFieldSet(
        form_,
        {.index = index,
         .mode = initialModeId,
         .amount = initialAmount,
         .onRemove = [this, index] { removePaymentFieldSet(index); },
         .onModeChanged = [this, index](std::optional<qint64> code) { onModeChanged(index, code); }},
        this);
    rows_.append(row);
    rowsLayout_->addWidget(row);
    updateRemoveButtons();
}

// The row itself calls this, so it is hidden now and destroyed by deleteLater once control is back
// in the event loop; deleting it here would destroy an object whose code is still running. The
// loop must break after removeOne, since the list it walks has changed.
void InvoiceSettleForm::removePaymentFieldSet(int index) {
    for (PaymentModeFieldSet* row : rows_) {
        if (row->index() == index) {
            rows_.removeOne(row);
            row->hide();
            row->deleteLater();
            break;
        }
    }
    updateRemoveButtons();
    // Removing the last on-account row must also drop the chosen company and hide the picker, just
    // as changing its mode would.
    onModeChanged(index, std::nullopt);
}

void InvoiceSettleForm::updateRemoveButtons() {
    for (PaymentModeFieldSet* row : rows_) {
        row->setRowCount(static_cast<int>(rows_.size()));
    }
}

// The arguments are ignored because isOnAccount asks all rows afresh, so a row's mode() must
// already return the new code when its callback runs. If one of two on-account rows changes to
// another mode, the choice stays; when the second changes too, it is cleared and no credit party
// is sent.
void InvoiceSettleForm::onModeChanged(int, std::optional<qint64>) {
    if (!isOnAccount()) {
        chosenCompany_.reset();
    } else {
        auto running = ensureCompaniesLoaded();
    }
    updateCompanyPicker();
}

void InvoiceSettleForm::chooseCompany(const CreditCompany& company) {
    chosenCompany_ = company;
    updateCompanyPicker();
}

// Does nothing while a load is running or once the list has entries. An empty list, whether from a
// failure or an empty answer, lets the next call load again, which is what the retry button relies
// on.
QCoro::Task<> InvoiceSettleForm::ensureCompaniesLoaded() {
    if (!companies_.isEmpty() || companiesLoading_) {
        co_return;
    }
    companiesLoading_ = true;
    ++companyLoads_;
    updateCompanyPicker();
    QPointer<InvoiceSettleForm> self(this);
    std::exception_ptr failure;
    QList<CreditCompany> answer;
    try {
        auto task = CreditService::listCompanies();
        answer = co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // After a failure the answer is still empty, so companies_ stays empty too.
    companiesLoading_ = false;
    companies_ = std::move(answer);
    // A failed list says so and offers a retry, rather than an empty dropdown without explanation.
    companyFailed_->findChild<QLabel*>()->setText(failure ? backendFormError(failure) : QString());
    // updateCompanyPicker reads this flag; before the first load it is unset, which counts as
    // false.
    companyFailed_->setProperty("failed", static_cast<bool>(failure));
    updateCompanyPicker();
}

void InvoiceSettleForm::updateCompanyPicker() {
    picker_->setVisible(isOnAccount());
    companyLoading_->setVisible(companiesLoading_);
    companyFailed_->setVisible(!companiesLoading_ && companyFailed_->property("failed").toBool());
    companyBox_->setVisible(!companiesLoading_);
    companyBox_->clear();
    for (const CreditCompany& company : companies_) {
        companyBox_->addItem(company.party.name);
    }
    // QComboBox selects the first item added to an empty box, which would show a company nobody
    // chose. The index is cleared, then set only if the chosen id is in the list.
    companyBox_->setCurrentIndex(-1);
    for (qsizetype i = 0; chosenCompany_ && i < companies_.size(); ++i) {
        if (companies_[i].id() == chosenCompany_->id()) {
            companyBox_->setCurrentIndex(static_cast<int>(i));
        }
    }
    const bool owes = chosenCompany_ && !chosenCompany_->balance.isZero();
    owes_->setVisible(owes);
    if (owes) {
        static_cast<QLabel*>(owes_)->setText(AppLocalizations::of(this).creditOutstandingFor(
            chosenCompany_->party.name,
            formatCurrency(propertyCountry(this), true, 2, chosenCompany_->balance)));
    }
}

namespace {

// A function-local static is created on first use, so the factory can be set at any point during
// startup. Returning a reference lets the setter replace it.
CompanyFormPageFactory& companyFormPageFactory() {
    static CompanyFormPageFactory factory;
    return factory;
}

}  // namespace

void setCompanyFormPageFactory(CompanyFormPageFactory factory) {
    companyFormPageFactory() = std::move(factory);
}

// Does nothing until a factory has been set. The result is held in a shared pointer because the
// page's callback keeps its own copy, and it stays empty if the dialog is closed without creating
// a company.
QCoro::Task<> InvoiceSettleForm::addCompanyInline() {
    if (!companyFormPageFactory()) {
        co_return;
    }
    QPointer<InvoiceSettleForm> self(this);
    // The company form is a page; over this dialog it opens in a dialog of its own.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("invoice_new_company_dialog"));
    dialog->resize(640, 640);
    auto created = std::make_shared<std::optional<CreditCompany>>();
    QPointer<QDialog> guardedDialog(dialog);
    QWidget* formPage = companyFormPageFactory()([guardedDialog, created](const CreditCompany& company) {
        *created = company;
        if (guardedDialog) {
            guardedDialog->accept();
        }
    });
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(formPage);
    co_await DialogProvider::instance().run(dialog);
    if (!self || !*created) {
        co_return;
    }
    // Adding the company to the list lets the picker find it by id and select it without another
    // request.
    companies_.append(**created);
    chosenCompany_ = **created;
    updateCompanyPicker();
}

void InvoiceSettleForm::setBusy(bool busy) {
    busy_ = busy;
    save_->setEnabled(!busy);
    cancel_->setEnabled(!busy);
}

QCoro::Task<> InvoiceSettleForm::submitForm() {
    if (busy_ || !form_->validate()) {
        co_return;
    }
    QList<SettlePayment> payments;
    for (const PaymentModeFieldSet* row : rows_) {
        // A row that cannot give a payment stops the save before anything is sent.
        const auto payment = row->payment();
        if (!payment) {
            co_return;
        }
        payments.append({payment->first, payment->second});
    }
    const bool settled = form_->value(QStringLiteral("settle")).toBool();
    // These rules span the whole form, so they are checked after the single fields; a problem is
    // shown and nothing is sent.
    if (const auto problem = settleProblem(settled, payments, chosenCompany_.has_value(), invoice_.payDue)) {
        form_->setError(*problem);
        co_return;
    }
    setBusy(true);
    form_->setError(QString());
    const std::optional<qint64> creditParty =
        chosenCompany_ ? std::optional<qint64>(chosenCompany_->id()) : std::nullopt;
    QPointer<InvoiceSettleForm> self(this);
    std::exception_ptr failure;
    std::optional<Invoice> answer;
    try {
        // A settlement whose answer cannot be read is reported on the window beneath, since this dialog
        // closes as after any save.
        QWidget* beneath = parentWidget() ? parentWidget() : this;
        auto task = awaitSavedWrite(
            beneath, InvoiceService::settleInvoice(settleBody(settled, payments, creditParty), invoice_.id));
        answer = co_await task;
    } catch (...) {
        // C++ forbids co_await inside a catch block, so the exception is kept and handled below,
        // where the reload is awaited.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        form_->setError(backendWriteError(failure));
        // A settlement whose answer was lost may have been recorded: Save works again once the invoice
        // beneath, loaded anew, shows whether it was.
        co_await reloadIfUnknownWrite(this, failure);
        // The reload is another wait during which the dialog may be destroyed, so the pointer is
        // tested again.
        if (self) {
            setBusy(false);
        }
        co_return;
    }
    setBusy(false);
    // Must be set before accept(), whose accepted signal makes ask() copy the result.
    result_ = std::move(answer);
    accept();
}

// Cancel and Escape both arrive here; ignoring them during a write keeps the dialog open to show
// its outcome.
void InvoiceSettleForm::reject() {
    if (!busy_) {
        QDialog::reject();
    }
}

// An empty return means the user cancelled. After a save the outer value is present, though the
// invoice inside can be empty. The answer is copied on accepted, so it doesn't depend on the
// dialog still existing once run() finishes.
QCoro::Task<std::optional<SettledInvoice>> InvoiceSettleForm::ask(QWidget* context, Invoice invoice) {
    auto* dialog = new InvoiceSettleForm(std::move(invoice), context ? context->window() : nullptr);
    auto answer = std::make_shared<std::optional<SettledInvoice>>();
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, answer] { *answer = SettledInvoice{dialog->result()}; });
    co_await DialogProvider::instance().run(dialog);
    co_return *answer;
}
