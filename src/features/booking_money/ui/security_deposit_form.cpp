/*
 * Builds the page for a security deposit, switches its texts and fields with the chosen kind, and
 * writes the result. The constructor creates the fields, puts them under this widget and then
 * applies the starting kind, an order that applyKind() relies on. Submitting hands the form's
 * values to save(), which turns them into a draft and calls create or update, depending on whether
 * a deposit was given. The page closes after the write has succeeded.
 */
#include "features/booking_money/ui/security_deposit_form.h"

#include "core/clock.h"
#include "core/currency.h"
#include "features/booking_money/money_documents.h"
#include "features/booking_money/ui/advance_payment_form.h"
#include "features/booking_money/ui/money_card_parts.h"
#include "session/user_config.h"
#include "shared/ui/form_date_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Strips spaces at both ends, so a reference or note made of blanks is saved as empty text.
QVariant trimmedText(const QVariant& raw) {
    return raw.toString().trimmed();
}

QLabel* helpLine(const QString& text) {
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodySmall));
    return label;
}

}  // namespace

// Members are initialised in the order of the header, so deposit_ is filled before kind_ reads it.
// Without a deposit the kind starts at 1, the collected one.
SecurityDepositForm::SecurityDepositForm(qint64 folioId, std::optional<SecurityDeposit> deposit,
                                         SecurityDepositOperations operations, QWidget* parent)
    : QWidget(parent),
      folioId_(folioId),
      deposit_(std::move(deposit)),
      operations_(std::move(operations)),
      kind_(deposit_ ? deposit_->kind : 1),
      form_(new FormState(this)) {
    setObjectName(QStringLiteral("security_deposit_form"));
    // buildFields() runs here and reads form_, deposit_ and kind_, so these have to be set in the
    // initialiser list.
    page_ = new FullPageForm(form_, buildFields(), QStringLiteral("Security deposit"),
                             deposit_ ? QStringLiteral("Update") : QStringLiteral("Add"));
    page_->setOnSubmit([this] { submit(); });
    // The page's own submit and the form's signal both end in submit().
    connect(form_, &FormState::submitRequested, this, &SecurityDepositForm::submit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    // Comes last because it uses the labels made by buildFields() and searches for others among
    // the children of this widget, which the fields become through the layout above.
    applyKind(kind_);
}

// Creates the fields from the stored deposit, or mostly empty when adding. It also sets the
// explanation, help and expiry pointers that applyKind() uses without a null check.
QWidget* SecurityDepositForm::buildFields() {
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const bool adding = !deposit_;

    auto* kind = new FormFilterChipsField(
        form_, QStringLiteral("kind"),
        {QStringLiteral("Deposit type"),
         {{QVariant::fromValue(qint64(1)), QStringLiteral("Collected")},
          {QVariant::fromValue(SecurityDeposit::cardHoldKind), QStringLiteral("Card pre-auth")}},
         {QVariant::fromValue(kind_)},
         Validators::required(),
         true});
    kind->setEnabled(adding);
    connect(kind, &FormField::valueChanged, this, [this, kind] {
        const QVariant chosen = kind->rawValue();
        // With no chip chosen the page shows the texts for kind 1.
        applyKind(chosen.isValid() ? chosen.toLongLong() : 1);
    });
    column->addWidget(kind);
    // Empty for now; applyKind() writes the text for the kind.
    explanation_ = helpLine(QString());
    explanation_->setObjectName(QStringLiteral("security_deposit_explanation"));
    column->addWidget(explanation_);

    column->addWidget(new FormTextField(
        form_, QStringLiteral("amount"),
        {QStringLiteral("Amount"), deposit_ ? propertyAmountFieldText(deposit_->amount) : QString(),
         QString(), QIcon(), false, moneyAmountValidator(),
         [](const QVariant& raw) { return QVariant(raw.toString().trimmed()); }}));

    // The field and its help line share a column of their own, so they sit 2 pixels apart instead
    // of the 16 between fields.
    auto* reference = new QWidget;
    auto* referenceColumn = new QVBoxLayout(reference);
    referenceColumn->setContentsMargins(0, 0, 0, 0);
    referenceColumn->setSpacing(2);
    referenceColumn->addWidget(
        new FormTextField(form_, QStringLiteral("reference"),
                          {QStringLiteral("Reference"), deposit_ ? deposit_->reference : QString(), QString(),
                           QIcon(), false, Validator(), trimmedText}));
    referenceHelp_ = helpLine(QStringLiteral("The terminal's authorisation code, and the last four digits"));
    referenceColumn->addWidget(referenceHelp_);
    column->addWidget(reference);

    // Holds the date field and its warning together, so that applyKind() can show or hide both at
    // once.
    expiry_ = new QWidget;
    auto* expiryColumn = new QVBoxLayout(expiry_);
    expiryColumn->setContentsMargins(0, 0, 0, 0);
    expiryColumn->setSpacing(2);
    // The stored moment is turned into local time before its date is taken, as the UTC date can be
    // a day off near midnight.
    std::optional<QDate> initialExpiry;
    if (deposit_ && deposit_->expiresOn) {
        initialExpiry = deposit_->expiresOn->toLocalTime().date();
    }
    const QDate today = Clock::instance().now().date();
    // The date may lie from one year before today to two years after it, with today taken from the
    // shared clock.
    expiryField_ = new FormDateField(
        form_, QStringLiteral("expires_on"),
        {QStringLiteral("Hold expires"), today.addYears(-1), today.addYears(2), initialExpiry, Validator()});
    expiryColumn->addWidget(expiryField_);
    expiryColumn->addWidget(
        helpLine(QStringLiteral("A lapsed hold is worth nothing — release it before then")));
    column->addWidget(expiry_);

    auto* notes = new FormTextAreaField(
        form_, QStringLiteral("notes"),
        {QStringLiteral("Notes"), deposit_ ? deposit_->notes : QString(), 1, 2, Validator()});
    notes->setValueConverter(trimmedText);
    column->addWidget(notes);

    // The methods come from the user's configuration. Without one the list stays empty and there
    // is no method to choose.
    QList<FormFilterChipsField::Choice> choices;
    if (const UserConfig* config = moneyConfig(this)) {
        for (const PyTupleIntStr& mode : config->paymentModes) {
            choices.append({QVariant::fromValue(mode.code), mode.label});
        }
    }
    // A new deposit starts with no method, and the required validator makes the user pick one.
    QVariantList initialMode;
    if (deposit_) {
        initialMode.append(QVariant::fromValue(deposit_->paymentMode));
    }
    auto* method = new FormFilterChipsField(
        form_, QStringLiteral("payment_method"),
        {QStringLiteral("Method"), choices, initialMode, Validators::required(), true});
    method->setEnabled(adding);
    column->addWidget(method);
    column->addStretch();
    return fields;
}

// Adapts the page to the kind; any value other than the card hold counts as collected money. It
// changes texts and visibility but leaves what was typed alone.
void SecurityDepositForm::applyKind(qint64 kind) {
    kind_ = kind;
    const bool hold = kind == SecurityDeposit::cardHoldKind;
    explanation_->setText(
        hold ? QStringLiteral("A hold on the guest's card. No money is taken, nothing reaches "
                              "your drawer, and it is released at check-out.")
             : QStringLiteral("Money you are holding for the guest. It goes into your drawer "
                              "and is returned at check-out. It is never applied to their bill."));
    // The field creates this label itself, so it is found by object name. If the name differs, the
    // caption simply stays as it was built.
    if (auto* label = findChild<QLabel*>(QStringLiteral("amount_label"))) {
        label->setText(hold ? QStringLiteral("Amount held") : QStringLiteral("Amount"));
    }
    if (auto* label = findChild<QLabel*>(QStringLiteral("reference_label"))) {
        label->setText(hold ? QStringLiteral("Auth code / card") : QStringLiteral("Reference"));
    }
    referenceHelp_->setVisible(hold);
    // Hiding the date does not clear it, which is why save() checks the kind before using it.
    expiry_->setVisible(hold);
}

void SecurityDepositForm::submit() {
    submitMoneyForm(form_, [this](QVariantMap values) { return save(std::move(values)); });
}

// Works on a copy of the values, which stays in the coroutine while the write is running.
QCoro::Task<> SecurityDepositForm::save(QVariantMap values) {
    SecurityDeposit draft;
    // The draft has id 0 even when changing a deposit; the id to change goes to update as a
    // separate argument.
    draft.id = 0;
    draft.created = Clock::instance().now().toLocalTime();
    draft.kind = values.value(QStringLiteral("kind")).toLongLong();
    draft.amount = moneyAmountOf(values.value(QStringLiteral("amount")));
    draft.paymentMode = values.value(QStringLiteral("payment_method")).toLongLong();
    draft.reference = values.value(QStringLiteral("reference")).toString();
    const QVariant expiry = values.value(QStringLiteral("expires_on"));
    // A date picked for a card hold may still be in the form after switching to collected money,
    // so it is dropped for any other kind.
    if (draft.kind == SecurityDeposit::cardHoldKind && expiry.isValid() && !expiry.isNull()) {
        // Local midnight of the chosen day. The 15th is stored as 00:00 on the 15th, and
        // buildFields() gets the 15th back when it converts to a local date.
        draft.expiresOn = expiry.toDate().startOfDay();
    }
    draft.notes = values.value(QStringLiteral("notes")).toString();
    draft.status = QStringLiteral("held");

    // The page can be destroyed while the write is running, so it is checked again before it is
    // touched.
    QPointer<SecurityDepositForm> self(this);
    QCoro::Task<SecurityDeposit> saving =
        deposit_ ? operations_.update(draft, folioId_, deposit_->id) : operations_.create(draft, folioId_);
    // If this throws, the lines below do not run and the page stays open with its input.
    co_await awaitSavedWrite(this, std::move(saving));
    if (self) {
        Q_EMIT closed();
        closeMoneyPage(this);
    }
}
