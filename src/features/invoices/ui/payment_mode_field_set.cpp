/*
 * Builds one payment row and reports what it currently holds. The chips keep mode_ up to date
 * through their change signal, while the amount is read from its text field whenever payment() is
 * called. Both inputs join the caller's form under names ending in the row's index, so rows on one
 * form need different indexes. The owner hears about removal and mode changes through the two
 * callbacks, and must tell each row the row count through setRowCount.
 */
#include "features/invoices/ui/payment_mode_field_set.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/validators.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

PaymentModeFieldSet::PaymentModeFieldSet(FormState* form, Options options, QWidget* parent)
    : QWidget(parent), index_(options.index), mode_(options.mode) {
    setObjectName(QStringLiteral("payment_row_%1").arg(index_));
    const AppLocalizations& l10n = AppLocalizations::current();
    QList<FormFilterChipsField::Choice> choices;
    QVariantList initial;
    // The offered modes come from the session found from the parent. Without a session or its
    // configuration the list stays empty and no mode can be picked.
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(parent);
    if (session && session->userConfig()) {
        for (const PyTupleIntStr& mode : session->userConfig()->paymentModes) {
            choices.append({QVariant::fromValue(mode.code), mode.label});
            // The emptiness check keeps a single starting value even if a code occurs twice in the
            // list, as the field takes one choice.
            if (options.mode && *options.mode == mode.code && initial.isEmpty()) {
                initial.append(QVariant::fromValue(mode.code));
            }
        }
    }
    // A preset mode that is not on offer is dropped, so mode_ agrees with the chips. With modes 1
    // and 2 on offer, a preset of 7 leaves the row without a mode.
    if (initial.isEmpty()) {
        mode_.reset();
    }
    chips_ = new FormFilterChipsField(form, QStringLiteral("paymentMode_%1").arg(index_),
                                      {.title = l10n.invoicePaymentMode(),
                                       .choices = choices,
                                       .initial = initial,
                                       .validator = Validators::required(),
                                       .singleChoice = true,
                                       .showCheckmark = false});
    chips_->setObjectName(QStringLiteral("invoice_payment_mode"));
    amount_ = new FormTextField(
        form, QStringLiteral("amount_%1").arg(index_),
        {.label = l10n.commonAmount(),
         .initialText = options.amount ? propertyAmountFieldText(*options.amount) : QString(),
         .validator = Validators::compose({Validators::required(), Validators::money()})});
    amount_->setObjectName(QStringLiteral("invoice_payment_amount"));
    amount_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    remove_ = new QPushButton;
    remove_->setObjectName(QStringLiteral("invoice_payment_remove"));
    remove_->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    remove_->setToolTip(l10n.commonDelete());
    remove_->setFixedWidth(48);
    // The callback is copied into the handler, since options ends with the constructor. It may be
    // unset, and calling an empty std::function would throw.
    connect(remove_, &QPushButton::clicked, this, [onRemove = options.onRemove] {
        if (onRemove) {
            onRemove();
        }
    });
    // mode_ is updated before the owner is told, so mode() and payment() already give the new
    // choice inside the callback. A cleared choice is passed on as none.
    connect(chips_, &FormField::valueChanged, this, [this, onModeChanged = options.onModeChanged] {
        const QVariant value = chips_->rawValue();
        mode_ = value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
        if (onModeChanged) {
            onModeChanged(mode_);
        }
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(chips_, 2, Qt::AlignTop);
    layout->addWidget(amount_, 1, Qt::AlignTop);
    layout->addWidget(remove_, 0, Qt::AlignTop);
}

void PaymentModeFieldSet::setRowCount(int rowCount) {
    // The button keeps its space while hidden, so the rows stay aligned.
    QSizePolicy policy = remove_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    remove_->setSizePolicy(policy);
    // The count includes this row: at 1 the button is hidden, from 2 on it shows.
    remove_->setVisible(rowCount >= 2);
}

// Blank text counts as a zero amount here, so mode 3 with an empty field gives (3, 0); refusing
// the blank is left to the field's required rule. Text that does not parse as money, or a missing
// mode, gives none.
std::optional<std::pair<qint64, Money>> PaymentModeFieldSet::payment() const {
    const QString text = amount_->text().trimmed();
    const std::optional<Money> amount =
        text.isEmpty() ? std::optional<Money>(Money()) : Validators::moneyOf(text);
    if (!mode_ || !amount) {
        return std::nullopt;
    }
    return std::make_pair(*mode_, *amount);
}
