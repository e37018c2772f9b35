/*
 * Asks how much of a held deposit is kept for damage, and shows a short notice for deposits that
 * are already closed. Each edit of the amount clears the old error and recomputes the preview,
 * while submitting parses the text again and stores a result before the dialog is accepted. The
 * two coroutines at the end run the dialogs through the provider and resume when they finish. The
 * wording follows whether the deposit is a card hold or collected money.
 */
#include "features/booking_money/ui/security_deposit_close_dialog.h"

#include "core/currency.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Changes a copy of the label's palette and sets it back, so its other colours stay as they were.
// A QLabel draws its text in WindowText by default.
void useErrorColour(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::error));
    label->setPalette(palette);
}

}  // namespace

// Copies the amount and the kind, so the deposit passed in need not outlive the constructor.
SecurityDepositCloseDialog::SecurityDepositCloseDialog(const SecurityDeposit& deposit, QWidget* parent)
    : QDialog(parent), amount_(deposit.amount), cardHold_(deposit.isCardHold()) {
    setObjectName(QStringLiteral("security_deposit_close_dialog"));
    setWindowTitle(cardHold_ ? QStringLiteral("Release hold") : QStringLiteral("Return deposit"));
    useDialogSurface(this);
    setMinimumWidth(400);
    setMaximumWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(0);

    QLabel* title = plainLabel(windowTitle());
    title->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(title);
    column->addSpacing(12);
    QLabel* explanation = plainLabel(
        cardHold_
            ? QStringLiteral("Releasing the hold on the guest's card. Enter an amount only if you are "
                             "capturing part of it for damage.")
            : QStringLiteral("Returning the deposit to the guest. Enter an amount only if you are keeping "
                             "part of it for damage."));
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    column->addSpacing(16);

    column->addWidget(
        plainLabel(cardHold_ ? QStringLiteral("Amount to capture") : QStringLiteral("Amount to keep")));
    column->addSpacing(4);
    // Starts at 0, so confirming without typing keeps nothing and the whole deposit goes back.
    kept_ = new QLineEdit(QStringLiteral("0"));
    kept_->setObjectName(QStringLiteral("security_deposit_kept"));
    kept_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(kept_);
    error_ = plainLabel();
    error_->setObjectName(QStringLiteral("security_deposit_kept_error"));
    error_->setFont(themeFont(TextRole::bodySmall));
    useErrorColour(error_);
    // Stays hidden until submit() refuses an amount.
    error_->hide();
    column->addWidget(error_);
    column->addSpacing(12);

    preview_ = plainLabel();
    preview_->setObjectName(QStringLiteral("security_deposit_preview"));
    column->addWidget(preview_);
    column->addSpacing(4);
    note_ = plainLabel();
    note_->setObjectName(QStringLiteral("security_deposit_prepayment_note"));
    note_->setWordWrap(true);
    note_->setFont(themeFont(TextRole::bodySmall));
    useErrorColour(note_);
    column->addWidget(note_);
    column->addSpacing(16);

    auto* buttons = new QDialogButtonBox;
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("security_deposit_close_cancel"));
    QPushButton* confirm = buttons->addButton(
        cardHold_ ? QStringLiteral("Release") : QStringLiteral("Return"), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("security_deposit_close_submit"));
    // Makes Enter in the amount field press this button, which runs the same check as a click.
    confirm->setDefault(true);
    styleFilledButton(confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The click goes to submit() and not straight to accept(), since accepting here would close
    // the dialog without checking the amount.
    connect(confirm, &QPushButton::clicked, this, &SecurityDepositCloseDialog::submit);
    column->addWidget(buttons);

    // An error belongs to the text that was refused, so it goes away at the next change.
    connect(kept_, &QLineEdit::textChanged, this, [this] {
        error_->clear();
        error_->hide();
        updatePreview();
    });
    // The starting 0 was set before textChanged was connected, so the first preview has to be
    // asked for. It comes before adjustSize() so that the dialog is measured with its real texts.
    updatePreview();
    adjustSize();
}

// Splits the deposit into the part kept and the rest. With a deposit of 100 and 30 read from the
// field, the preview names 70 and the note names 30.
void SecurityDepositCloseDialog::updatePreview() {
    const Money kept = depositKeptPreview(kept_->text(), amount_);
    const QString rest = propertyAmountText(amount_ - kept);
    // Both branches are made QString because the conditional needs one common type, and with Qt's
    // string builder enabled the two concatenations would have different ones.
    preview_->setText(cardHold_
                          ? QString(QStringLiteral("Releasing ") + rest)
                          : QString(QStringLiteral("Returning ") + rest + QStringLiteral(" to the guest")));
    // Nothing becomes a prepayment when the kept part is zero, so the note is hidden then even
    // though its text is still set.
    note_->setVisible(kept > Money());
    note_->setText(propertyAmountText(kept) +
                   QStringLiteral(" will be added to the folio as a prepayment. Add the damage "
                                  "itself as a charge so the invoice taxes it."));
    // Has to follow the changes of text and visibility, since it measures the layout as it stands.
    growToContent();
}

// The note and the error message appear while typing; the dialog grows so its buttons stay in view.
void SecurityDepositCloseDialog::growToContent() {
    // Makes the layout take in labels just shown or changed; otherwise the height below could
    // still be the old one.
    layout()->activate();
    // Wrapped labels need more lines in a narrow dialog, so the height is asked for at the current
    // width where the layout supports that.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    // Grows but does not shrink: a need of 420 at height 380 resizes to 420, while a need of 350
    // leaves 380. This keeps the dialog from jumping as the note comes and goes.
    if (needed > height()) {
        resize(width(), needed);
    }
}

void SecurityDepositCloseDialog::submit() {
    // QDialog's own result code, not result_. It is nonzero once the dialog was accepted, so a
    // second submit cannot replace the stored answer.
    if (result()) {
        return;
    }
    // Parsed from the text again instead of taken from the preview. A refused amount leaves
    // result_ empty, which also clears any earlier value.
    result_ = depositCloseResult(kept_->text(), amount_);
    if (!result_) {
        error_->setText(QStringLiteral("Enter an amount between 0 and ") + propertyAmountText(amount_));
        error_->show();
        growToContent();
        return;
    }
    // result_ must be set by now, because the accepted signal is where the waiting coroutine reads
    // it.
    accept();
}

// Gives a result when the dialog is accepted, and none for any other way of ending it.
QCoro::Task<std::optional<SecurityDepositCloseResult>> showSecurityDepositCloseDialog(
    QWidget* context, SecurityDeposit deposit) {
    auto* dialog = new SecurityDepositCloseDialog(deposit, context ? context->window() : nullptr);
    QPointer<SecurityDepositCloseDialog> guard(dialog);
    // Lives in the coroutine's frame, so the reference held by the lambda stays valid while this
    // function is suspended.
    std::optional<SecurityDepositCloseResult> answer;
    // The provider deletes the dialog later, so its answer is read as soon as it finishes.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, &answer] { answer = dialog->closeResult(); });
    QCoro::Task<int> running = DialogProvider::instance().run(dialog);
    const int code = co_await running;
    if (code != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return answer;
}

// Finishes when the notice is dismissed. How it was dismissed makes no difference, so the code
// from the provider is dropped.
QCoro::Task<> showClosedDepositNotice(QWidget* context) {
    auto* dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("closed_deposit_notice"));
    dialog->setWindowTitle(QStringLiteral("This deposit is closed"));
    useDialogSurface(dialog);
    dialog->setMaximumWidth(480);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    QLabel* title = plainLabel(dialog->windowTitle());
    title->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(title);
    QLabel* text =
        plainLabel(QStringLiteral("It has been counted in a cashier's drawer and printed on a return "
                                  "slip, so its amount can no longer be changed."));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("closed_deposit_ok"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    column->addWidget(buttons);
    QCoro::Task<int> running = DialogProvider::instance().run(dialog);
    co_await running;
}
