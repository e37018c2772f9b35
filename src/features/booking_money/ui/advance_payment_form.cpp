/*
 * Turns the fields of a prepayment page into one write and closes the page afterwards. The page's
 * button and the form's own submit signal both lead to submit(), which goes through
 * submitMoneyForm, so save() receives values that have passed the field rules. save() picks update
 * or create by whether a prepayment was given. The closing helper here also serves the extras
 * form.
 */
#include "features/booking_money/ui/advance_payment_form.h"

#include "core/clock.h"
#include "core/currency.h"
#include "features/booking_money/money_documents.h"
#include "features/booking_money/ui/money_card_parts.h"
#include "router/ui/navigator.h"
#include "session/user_config.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/saved_write.h"
#include "shared/validators.h"

#include <QPointer>
#include <QVBoxLayout>

// The top check keeps a late close from removing another page: if something was pushed over this
// one, or it has already been popped, nothing happens. The same holds for a page without a
// navigator. The pop carries an empty QVariant, so a caller cannot tell from it that a record was
// saved.
void closeMoneyPage(QWidget* page) {
    if (Navigator* navigator = Navigator::of(page); navigator && navigator->top() == page) {
        navigator->pop(QVariant());
    }
}

AdvancePaymentForm::AdvancePaymentForm(qint64 ownerId, std::optional<AdvancePayment> payment,
                                       AdvancePaymentOperations operations, QWidget* parent)
    : QWidget(parent),
      ownerId_(ownerId),
      payment_(std::move(payment)),
      operations_(std::move(operations)),
      form_(new FormState(this)) {
    setObjectName(QStringLiteral("advance_payment_form"));
    // buildFields() reads payment_ and registers its fields on form_, so both have to be set in
    // the initializer list before this call.
    page_ = new FullPageForm(form_, buildFields(), QStringLiteral("Advance payment"),
                             payment_ ? QStringLiteral("Update") : QStringLiteral("Add"));
    page_->setOnSubmit([this] { submit(); });
    connect(form_, &FormState::submitRequested, this, &AdvancePaymentForm::submit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

QWidget* AdvancePaymentForm::buildFields() {
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The field hands on trimmed text, not a number; save() turns it into Money with moneyAmountOf
    // once the rules have passed.
    column->addWidget(new FormTextField(
        form_, QStringLiteral("amount"),
        {QStringLiteral("Amount"), payment_ ? propertyAmountFieldText(payment_->amount) : QString(),
         QString(), QIcon(), false, moneyAmountValidator(),
         [](const QVariant& raw) { return QVariant(raw.toString().trimmed()); }}));
    column->addWidget(new FormTextField(
        form_, QStringLiteral("reference"),
        {QStringLiteral("Reference"), payment_ ? payment_->reference : QString(), QString(), QIcon(), false,
         Validators::required(), [](const QVariant& raw) { return QVariant(raw.toString().trimmed()); }}));

    // A chip shows the mode's label but carries its code, which save() reads back. Without a
    // configuration the list stays empty.
    QList<FormFilterChipsField::Choice> choices;
    if (const UserConfig* config = moneyConfig(this)) {
        for (const PyTupleIntStr& mode : config->paymentModes) {
            choices.append({QVariant::fromValue(mode.code), mode.label});
        }
    }
    // The field takes its starting choice as a list: one entry for a stored mode, none for a new
    // prepayment, which then has to be chosen because the field is required.
    QVariantList initial;
    if (payment_) {
        initial.append(QVariant::fromValue(payment_->paymentMode));
    }
    column->addWidget(
        new FormFilterChipsField(form_, QStringLiteral("payment_method"),
                                 {QStringLiteral("Method"), choices, initial, Validators::required(), true}));
    column->addStretch();
    return fields;
}

void AdvancePaymentForm::submit() {
    submitMoneyForm(form_, [this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> AdvancePaymentForm::save(QVariantMap values) {
    // Built from scratch rather than copied from payment_, so an update too carries the time of
    // saving as its creation time, and fields not set here keep their defaults.
    AdvancePayment draft;
    draft.id = 0;
    draft.created = Clock::instance().now().toLocalTime();
    draft.amount = moneyAmountOf(values.value(QStringLiteral("amount")));
    draft.paymentMode = values.value(QStringLiteral("payment_method")).toLongLong();
    draft.reference = values.value(QStringLiteral("reference")).toString();
    draft.status = QStringLiteral("held");

    // The page can be destroyed while the write is awaited. The guarded pointer then reads null,
    // and the members are not touched again. If the await throws, the closing steps are skipped
    // and the page stays open.
    QPointer<AdvancePaymentForm> self(this);
    QCoro::Task<AdvancePayment> saving =
        payment_ ? operations_.update(draft, ownerId_, payment_->id) : operations_.create(draft, ownerId_);
    co_await awaitSavedWrite(this, std::move(saving));
    if (self) {
        Q_EMIT closed();
        closeMoneyPage(this);
    }
}
