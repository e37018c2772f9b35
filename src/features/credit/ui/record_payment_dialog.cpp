/*
 * Builds and runs a modal form that records one payment against a company's account. The
 * constructor lays out the amount, payment mode and reference fields; Save and the form's own
 * submit signal both lead to submit(), which validates, sends the request and waits for its
 * answer. busy_ is the state they share: while it is set, a second submit, Cancel, Escape and
 * closing the window have no effect. A saved payment goes into result_ before the dialog accepts,
 * and ask() copies it out at that moment, while a failure keeps the dialog open with the error
 * shown above the buttons.
 */
#include "features/credit/ui/record_payment_dialog.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/credit/credit_service.h"
#include "features/credit/ui/credit_page_body.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

// On account, complimentary and the mode the backend reserves are no way for a company to pay its bills.
bool offeredForPayments(qint64 code) {
    return code != 1 && code != 2 && code != 7;
}

QList<DropdownItem> paymentModeItems(const QWidget* context) {
    QList<DropdownItem> items;
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    // Without a session or its configuration the list stays empty, and the constructor then
    // disables Save.
    if (!session || !session->userConfig()) {
        return items;
    }
    for (const PyTupleIntStr& mode : session->userConfig()->paymentModes) {
        if (offeredForPayments(mode.code)) {
            // The key is the code as text, which the field needs to preselect an entry; the value
            // carries the number that submit() reads back with toLongLong().
            items.append({QString::number(mode.code), mode.label, QVariant::fromValue(mode.code)});
        }
    }
    return items;
}

}  // namespace

// openTotal only fills the owed line and the starting amount. It is not stored and no validator
// compares the entry with it, so with 100 open both 40 and 150 can be entered.
RecordPaymentDialog::RecordPaymentDialog(CreditCompany company, Money openTotal, QWidget* parent)
    : QDialog(parent), company_(std::move(company)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("credit_payment_dialog"));
    useDialogSurface(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    setWindowTitle(l10n.creditRecordPayment());
    setMinimumWidth(420);
    setMaximumWidth(700);

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* title = new QLabel(l10n.creditRecordPayment());
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);
    const QString owed = formatCurrency(creditMoneyCountry(parent), true, 2, openTotal);
    auto* owes = new QLabel(l10n.creditOutstandingFor(company_.party.name, owed));
    owes->setObjectName(QStringLiteral("credit_payment_owes"));
    // The company name is free text; as plain text, a name holding tags is shown literally instead
    // of being taken for rich text.
    owes->setTextFormat(Qt::PlainText);
    owes->setWordWrap(true);
    owes->setFont(themeFont(TextRole::bodySmall));
    column->addWidget(owes);

    // A positive open total is filled in, so paying it off needs no typing. A zero or negative
    // total leaves the field empty, and required() then stops Save until an amount is entered; the
    // smallest accepted amount is 0.01.
    auto* amount = new FormTextField(
        form_, QStringLiteral("amount"),
        {.label = l10n.creditAmountReceived(),
         .initialText = openTotal.isPositive() ? propertyAmountFieldText(openTotal) : QString(),
         .validator = Validators::compose({Validators::required(), Validators::money(), Validators::min(0.01),
                                           Validators::atMostDecimals(propertyAmountDecimals())})});
    amount->setObjectName(QStringLiteral("credit_payment_amount"));
    amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(amount);

    // Looked up once, when the dialog is built: the same list fills the field, supplies its first
    // entry as the preselected mode and decides below whether Save is enabled.
    const QList<DropdownItem> modes = paymentModeItems(parent);
    auto* mode = new SearchableDropdownField(form_, QStringLiteral("paymentMode"),
                                             {.label = l10n.invoicePaymentMode(),
                                              .items = modes,
                                              .initialKey = modes.isEmpty() ? QString() : modes.first().key,
                                              .validator = Validators::required()});
    mode->setObjectName(QStringLiteral("credit_payment_mode"));
    column->addWidget(mode);

    auto* reference =
        new FormTextField(form_, QStringLiteral("reference"), {.label = l10n.creditReference()});
    reference->setObjectName(QStringLiteral("credit_payment_reference"));
    column->addWidget(reference);
    auto* help = new QLabel(l10n.creditReferenceHelp());
    help->setFont(themeFont(TextRole::bodySmall));
    help->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    // The negative spacing pulls the help line up towards the reference field it explains, against
    // the column's spacing of 16.
    column->addSpacing(-12);
    column->addWidget(help);

    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("credit_payment_error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
    error_->hide();
    column->addWidget(error_);

    cancel_ = new QPushButton(l10n.commonCancel());
    cancel_->setObjectName(QStringLiteral("credit_payment_cancel"));
    styleTextButton(cancel_);
    // Buttons in a QDialog are auto-default, so Enter in a field could press one of them. With
    // that off here and on Save, a submit from the keyboard comes through the form's
    // submitRequested.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &RecordPaymentDialog::reject);

    save_ = new QPushButton;
    save_->setObjectName(QStringLiteral("credit_payment_submit"));
    styleFilledButton(save_);
    save_->setAutoDefault(false);
    save_->setMinimumWidth(96);
    // The button has no text of its own: two pages are stacked inside it, the label at index 0 and
    // the spinner at index 1. setBusy() switches by these indexes, so the order of the addWidget
    // calls below matters.
    auto* saveFace = new QStackedLayout(save_);
    auto* saveLabel = new QLabel(l10n.commonSave());
    saveLabel->setAlignment(Qt::AlignCenter);
    // The label lies over the button and would take the mouse press itself; the same holds for the
    // spinner and its box.
    saveLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    saveLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(themeColorName(ColorRole::onPrimary)));
    saveSpinner_ = new BaseProgressIndicator(16, themeColor(ColorRole::onPrimary));
    saveSpinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinnerBox = new QWidget;
    spinnerBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(saveSpinner_, 0, Qt::AlignCenter);
    saveFace->addWidget(saveLabel);
    saveFace->addWidget(spinnerBox);
    // The local only receives the task; QCoro lets the coroutine run on after the handle is
    // destroyed.
    connect(save_, &QPushButton::clicked, this, [this] { auto running = submit(); });
    connect(form_, &FormState::submitRequested, this, [this] { auto running = submit(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(verticalScrollArea(fields), 1);
    layout->addLayout(buttons);
    save_->setEnabled(!modes.isEmpty());
    amount->focusInput();
}

QString RecordPaymentDialog::errorText() const {
    return error_->text();
}

// An empty text also hides the label, so it leaves no gap in the column; submit() clears an old
// error this way before each request.
void RecordPaymentDialog::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

// Guards and appearance change together here: submit(), reject() and closeEvent() test busy_,
// while the buttons and the spinner show it.
void RecordPaymentDialog::setBusy(bool busy) {
    busy_ = busy;
    cancel_->setEnabled(!busy);
    save_->setEnabled(!busy);
    if (auto* face = qobject_cast<QStackedLayout*>(save_->layout())) {
        face->setCurrentIndex(busy ? 1 : 0);
    }
}

QCoro::Task<> RecordPaymentDialog::submit() {
    // Two signals can start a submit, so the flag is tested here as well as through the disabled
    // button.
    if (busy_ || !form_->validate()) {
        co_return;
    }
    const QVariantMap values = form_->values();
    const std::optional<Money> amount = Validators::moneyOf(values.value(QStringLiteral("amount")));
    const QVariant mode = values.value(QStringLiteral("paymentMode"));
    if (!amount || mode.isNull()) {
        co_return;
    }
    // Set before the first co_await, so a submit arriving while the request is under way returns
    // at the guard above.
    setBusy(true);
    showError(QString());
    QPointer<RecordPaymentDialog> self(this);
    std::exception_ptr failure;
    try {
        // A saved payment whose answer cannot be read is reported on the window beneath, since this dialog
        // closes as after any save.
        QWidget* beneath = parentWidget() ? parentWidget() : this;
        result_ = co_await awaitSavedWrite(
            beneath,
            CreditService::recordPayment(company_.id(), mode.toLongLong(),
                                         values.value(QStringLiteral("reference")).toString(), *amount));
    } catch (...) {
        // A co_await is not allowed inside a catch handler, so the exception is kept and dealt
        // with after it, where the reload can be awaited.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showError(backendWriteError(failure));
        // A payment whose answer was lost may be recorded: Save works again once the ledger beneath shows it.
        co_await reloadIfUnknownWrite(this, failure);
        // The reload is a second wait during which the dialog may have been destroyed, hence the
        // repeated test.
        if (self) {
            setBusy(false);
        }
        co_return;
    }
    setBusy(false);
    // accept() emits accepted, on which ask() reads result_, so result_ has to be set by now.
    accept();
}

// Cancel and Escape both arrive here.
void RecordPaymentDialog::reject() {
    if (!busy_) {
        QDialog::reject();
    }
}

// QDialog's own handler would call reject(), which does nothing while busy, so the event is
// refused before it gets that far.
void RecordPaymentDialog::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<std::optional<RecordedPayment>> RecordPaymentDialog::ask(QWidget* context, CreditCompany company,
                                                                     Money openTotal) {
    auto* dialog =
        new RecordPaymentDialog(std::move(company), openTotal, context ? context->window() : nullptr);
    // The provider deletes the dialog once it has finished; the answer is kept apart.
    auto answer = std::make_shared<std::optional<RecordedPayment>>();
    // The copy is taken on accepted, while the dialog still exists. A rejected dialog leaves the
    // outer optional empty, meaning nothing was saved; a RecordedPayment with an empty ledger
    // means the payment was saved but its answer could not be read.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, answer] { *answer = RecordedPayment{dialog->result()}; });
    co_await DialogProvider::instance().run(dialog);
    co_return *answer;
}
