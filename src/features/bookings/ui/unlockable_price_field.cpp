/*
 * Pairs an editable price text with a hidden lock flag in the same form and keeps the two, the
 * lock button and the colours in step. locked_ is the state that the rest follows: toggleLock and
 * the flag's change handler set it first and then call applyLock, which pushes it out to the
 * widgets and the flag. The price computed at construction stays in computedPrice_, so that
 * locking the cell again can bring it back.
 */
#include "features/bookings/ui/unlockable_price_field.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/money.h"
#include "core/utilities.h"
#include "shared/ui/form_hidden_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/price_cells.h"
#include "shared/validators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

UnLockablePriceField::UnLockablePriceField(FormState* form, QString namePrefix, InitialRate initialRate,
                                           bool lockable, QWidget* parent)
    : QWidget(parent),
      prefix_(std::move(namePrefix)),
      lockable_(lockable),
      locked_(!initialRate.manualOverride) {
    setObjectName(prefix_ + QStringLiteral("cell"));
    setFixedSize(kWidth, kHeight);
    // A subclass of QWidget paints a background from a style sheet only with this attribute set.
    // applyLock relies on it for the colour of an unlocked cell.
    setAttribute(Qt::WA_StyledBackground);
    if (initialRate.price) {
        computedPrice_ = propertyAmountFieldText(*initialRate.price);
    } else {
        // With no price there is nothing to lock in, so the cell opens for typing whatever
        // manualOverride says. computedPrice_ stays empty.
        locked_ = false;
    }

    // A price typed with more decimals than the property's currency has would be stored rounded: it is
    // refused here instead. The stored price, locked or not, goes back as it came.
    const QString stored = computedPrice_;
    // If the stored text is 99.995 and the currency has two decimals, 99.995 passes unchanged but
    // a typed 99.994 is refused. The number of decimals is asked for at each check, not fixed when
    // the cell is built.
    const Validator carried = [stored](const QVariant& value) {
        return value.toString().trimmed() == stored
                   ? QString()
                   : Validators::atMostDecimals(propertyAmountDecimals())(value);
    };
    price_ = new FormTextField(form, prefix_ + QStringLiteral("price"),
                               {QString(),
                                computedPrice_,
                                pythonDateFmt.format(initialRate.date),
                                {},
                                false,
                                {},
                                &UnLockablePriceField::readPrice});
    // The cell is too small for a message: a failed check shows in the field's look, and its message as the
    // input's tooltip.
    if (auto* message = price_->findChild<QLabel*>(price_->name() + QStringLiteral("_error"))) {
        // The label stays in place with no height, so it takes no space from the input.
        message->setMaximumHeight(0);
    }
    // The message is set as the tooltip on every check, so an empty result also clears the tooltip
    // of an earlier failure. The QPointer covers a check that runs after the input has been
    // destroyed.
    price_->setValidator(
        [checks = Validators::compose({Validators::required(), Validators::money(), carried}),
         input = QPointer<QLineEdit>(price_->lineEdit())](const QVariant& value) {
            const QString message = checks(value);
            if (input) {
                input->setToolTip(message);
            }
            return message;
        });
    price_->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    price_->lineEdit()->setMinimumHeight(32);
    // The flag holds the value of locked_ itself: it is true while the price is locked.
    lockFlag_ = new FormHiddenField(form, prefix_ + QStringLiteral("is_overridden"), locked_, this);
    // The flag is what the form sends and what a page built again hands back: the cell follows it.
    connect(lockFlag_, &FormField::valueChanged, this, [this] {
        const QVariant flag = lockFlag_->rawValue();
        // The comparison with locked_ ends the loop: applyLock writes the flag, and the change
        // signal this may cause finds both equal and stops. A cell that is not lockable ignores
        // changes of the flag.
        if (lockable_ && flag.isValid() && flag.toBool() != locked_) {
            locked_ = flag.toBool();
            applyLock();
        }
    });

    lockButton_ = new QToolButton;
    lockButton_->setObjectName(prefix_ + QStringLiteral("lock"));
    lockButton_->setAutoRaise(true);
    lockButton_->setIconSize(QSize(16, 16));
    lockButton_->setEnabled(lockable_);
    connect(lockButton_, &QToolButton::clicked, this, &UnLockablePriceField::toggleLock);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 2, 4);
    row->setSpacing(0);
    row->addWidget(price_, 1);
    row->addWidget(lockButton_);
    // Comes last because applyLock uses the price field, the flag and the button, which must all
    // exist by then.
    applyLock();
}

QVariant UnLockablePriceField::readPrice(const QVariant& text) {
    // Text that is not an amount gives an invalid QVariant rather than zero, so a reader can tell
    // an unreadable price from a price of zero.
    const std::optional<Money> money = Validators::moneyOf(text);
    return money ? QVariant::fromValue(*money) : QVariant();
}

void UnLockablePriceField::toggleLock() {
    if (!lockable_) {
        return;
    }
    // Locking drops what the user typed: with a computed price of 100.00 and 120 typed, the text
    // goes back to 100.00. Unlocking leaves the text alone, so editing starts from the computed
    // price.
    if (!locked_) {
        price_->setRawValue(computedPrice_);
    }
    // Must change before applyLock runs, since the flag's change handler compares the flag with
    // locked_.
    locked_ = !locked_;
    applyLock();
}

void UnLockablePriceField::applyLock() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Writing the flag here makes every change of the lock reach the form, whether it came from
    // the button or from the constructor.
    lockFlag_->setRawValue(locked_);
    price_->lineEdit()->setReadOnly(locked_);
    price_->lineEdit()->setStyleSheet(
        FormTextField::inputStyleSheet(QStringLiteral("QLineEdit")) +
        QStringLiteral(
            "QLineEdit { border-radius: 0; border: 1px solid #E0E0E0; padding: 4px 6px; color: %1; }")
            .arg(priceTextColor(locked_).name()));
    // The selector names the class, so the background colours the cell and does not spread to the
    // input and the button inside it.
    setStyleSheet(
        locked_
            ? QString()
            : QStringLiteral("UnLockablePriceField { background: %1; }").arg(unlockedPriceCellColor.name()));
    lockButton_->setIcon(priceLockIcon(locked_, lockable_));
    lockButton_->setToolTip(priceLockTooltip(locked_, lockable_, l10n));
}
