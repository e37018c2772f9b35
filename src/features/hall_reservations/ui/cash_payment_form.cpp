/*
 * Collects an amount, a description and a date for one offline payment and saves them against a
 * booking. Whether it creates or changes depends on payment_: an empty one means a new payment.
 * submit() checks the form and hands over to FormState, which calls _submitForm() with the field
 * values keyed by the names given in buildFields(), so the keys must match in both places. The
 * booking answered by the backend goes to onSaved_ before the page closes.
 */
#include "features/hall_reservations/ui/cash_payment_form.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/currency.h"
#include "features/hall_reservations/hall_rules.h"
#include "features/hall_reservations/hall_service.h"
#include "router/ui/navigator.h"
#include "shared/ui/form_date_time_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/validators.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcCashPayment, "dovrel.hall.payment")

const QString cashPaymentInvalidText = QStringLiteral(
    "There was a problem with the information you submitted. Please double-check what you entered and try "
    "again.");
}  // namespace

CashPaymentForm::CashPaymentForm(qint64 reservationId, std::optional<CashPayment> payment,
                                 std::function<void(HallReservation)> onSaved, QWidget* parent)
    : QWidget(parent),
      reservationId_(reservationId),
      payment_(std::move(payment)),
      onSaved_(std::move(onSaved)),
      form_(new FormState(this)) {
    setObjectName(QStringLiteral("cash_payment_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ = new FullPageForm(form_, buildFields(),
                             payment_ ? l10n.hallCashPaymentUpdateTitle() : l10n.hallCashPaymentCreateTitle(),
                             l10n.commonSave());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

QWidget* CashPaymentForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* amount =
        new FormTextField(form_, QStringLiteral("amount"),
                          {.label = l10n.commonAmount(),
                           .initialText = payment_ ? propertyAmountFieldText(payment_->amount) : QString(),
                           .validator = Validators::compose({Validators::required(), Validators::money()})});
    amount->setObjectName(QStringLiteral("field_cash_payment_amount"));
    column->addWidget(amount);
    auto* description = new FormTextAreaField(form_, QStringLiteral("description"),
                                              {.label = l10n.commonDescription(),
                                               .initialText = payment_ ? payment_->description : QString(),
                                               .validator = Validators::required()});
    description->setObjectName(QStringLiteral("field_cash_payment_description"));
    column->addWidget(description);
    // The stored date shows in local time, as on the payment's card; a new payment starts at the current
    // time, which staff usually keep.
    auto* date = new FormDateTimeField(
        form_, QStringLiteral("date"),
        {.label = l10n.hallCashPaymentDate(),
         .initial = payment_ ? payment_->date.toLocalTime() : Clock::instance().now().toLocalTime(),
         .validator = Validators::required()});
    date->setObjectName(QStringLiteral("field_cash_payment_date"));
    column->addWidget(date);
    column->addStretch(1);
    return fields;
}

void CashPaymentForm::submit() {
    // A second press while a save is running is dropped here; without this a new payment could be
    // recorded twice.
    if (form_->isSubmitting()) {
        return;
    }
    if (!form_->validate()) {
        qCDebug(lcCashPayment) << "Invalid form";
        form_->setError(cashPaymentInvalidText);
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return _submitForm(std::move(values)); });
}

QCoro::Task<> CashPaymentForm::_submitForm(QVariantMap values) {
    CashPayment payment;
    // The id stays 0 even for a change; the payment to update is named by the separate
    // payment_->id argument below.
    payment.id = 0;
    payment.created = Clock::instance().now().toLocalTime();
    // The field works in local time while the payment carries UTC: 14:00 entered at UTC+2 becomes
    // 12:00.
    payment.date = values.value(QStringLiteral("date")).toDateTime().toUTC();
    payment.description = values.value(QStringLiteral("description")).toString();
    payment.amount = formMoney(values.value(QStringLiteral("amount")));
    // Taken before the first suspension, because the page may be closed and destroyed while the
    // request runs; after co_await no member may be touched until self is checked.
    QPointer<CashPaymentForm> self(this);
    // Both ids are qint64, so the compiler does not notice a swap: the booking comes first here,
    // the payment second.
    QCoro::Task<HallReservation> saving =
        payment_ ? HallService::updateCashPayment(payment, reservationId_, payment_->id)
                 : HallService::createCashPayment(payment, reservationId_);
    // A failed request throws here, so onSaved_ is not called and the form is not popped.
    const HallReservation answer = co_await saving;
    if (!self) {
        co_return;
    }
    if (onSaved_) {
        onSaved_(answer);
    }
    // Popping only when this form is on top keeps a late answer from closing a page opened over
    // it.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant(false));
    }
}
