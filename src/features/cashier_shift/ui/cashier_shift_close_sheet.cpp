/*
 * Builds the dialog that takes a drawer count and sends the close of a shift, then hands the
 * closed shift back to the page that asked. Each edit of the count runs refresh(), which compares
 * it with the expected cash and shows or hides the difference notice. submit() checks the fields,
 * calls the service and stores the answer before accepting the dialog. showShiftCloseSheet()
 * copies that answer out when the dialog finishes. The expected cash is the figure passed in at
 * the start and is not loaded again while the dialog is up.
 */
#include "features/cashier_shift/ui/cashier_shift_close_sheet.h"

#include "app_localizations.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/cashier_shift/ui/shift_page_parts.h"
#include "session/user_config.h"
#include "shared/backend_error.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/responsive_dialog.h"
#include "shared/ui/write_reload.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kAmber(0xFF, 0xC1, 0x07);
const QColor kDarkAmber(0xFF, 0x6F, 0x00);

// The difference while it is typed: amber box, a trending icon and "Short by" or "Over by".
class VarianceNotice : public QFrame {
public:
    VarianceNotice() {
        setObjectName(QStringLiteral("shift_variance_notice"));
        QColor fill = kAmber;
        fill.setAlphaF(0.18);
        setStyleSheet(QStringLiteral("#shift_variance_notice { background: %1; border-radius: 8px; }")
                          .arg(cssColor(fill)));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        icon_ = new QLabel;
        icon_->setObjectName(QStringLiteral("shift_variance_icon"));
        row->addWidget(icon_);
        text_ = shiftText(QString(), TextRole::bodyMedium);
        text_->setObjectName(QStringLiteral("shift_variance_text"));
        row->addWidget(text_, 1);
    }

    // Takes the signed variance: -20 gives the downward icon and 20 the upward one. Zero would
    // also get the upward icon, so refresh() hides the notice for a balanced count instead of
    // calling this.
    void present(Money variance, const QString& text) {
        const bool shortfall = variance.isNegative();
        icon_->setPixmap(
            shiftIconPixmap(shortfall ? ShiftIcon::trendingDown : ShiftIcon::trendingUp, kDarkAmber, 24)
                .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The direction is also kept as a property, since a pixmap cannot be read back as "up" or
        // "down".
        icon_->setProperty("trend", shortfall ? QStringLiteral("down") : QStringLiteral("up"));
        text_->setText(text);
        setVisible(true);
    }

private:
    QLabel* icon_;
    QLabel* text_;
};

// A note box that starts at one line and can grow to three. With a line spacing of 18 the height
// runs from 34 to 70 pixels, the 16 being room around the text.
QPlainTextEdit* noteField(const QString& objectName, const QString& placeholder = {}) {
    auto* field = new QPlainTextEdit;
    field->setObjectName(objectName);
    // Without this, Tab would type a tab character into the note and the tab order set in build()
    // would stop here.
    field->setTabChangesFocus(true);
    field->setPlaceholderText(placeholder);
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(line + 16);
    field->setMaximumHeight(3 * line + 16);
    return field;
}

class CloseShiftDialog : public ResponsiveDialog {
public:
    // The shift is read just for the staff name in the title and is not kept. A force-close id
    // changes two things: the title here and the service call in submit(). build() has to come
    // before refresh(), which uses the widgets it creates.
    CloseShiftDialog(QWidget* context, const CashierShift& shift, ShiftTotals totals,
                     std::optional<qint64> forceCloseId)
        : ResponsiveDialog(forceCloseId ? AppLocalizations::current().shiftForceCloseTitle(
                                              shift.staffName.value_or(QString()))
                                        : AppLocalizations::current().shiftCloseTitle(),
                           new QWidget, context ? context->window() : nullptr),
          context_(context),
          totals_(std::move(totals)),
          forceCloseId_(forceCloseId) {
        setObjectName(QStringLiteral("shift_close_dialog"));
        build();
        refresh();
    }

    // Empty until a close has succeeded, so leaving the dialog by Cancel yields none.
    std::optional<CashierShift> closed() const { return closed_; }

private:
    const AppLocalizations& l10n() const { return AppLocalizations::current(); }
    QString money(Money amount) const { return shiftMoneyText(context_, amount); }

    // The count as typed, or none when the text cannot be read as an amount. It is parsed afresh
    // on each call, so there is no stored copy to keep in step with the field.
    std::optional<Money> declared() const {
        return readTypedAmount(counted_->text(), shiftAmountRule(context_));
    }
    // Counted minus expected, so a shortfall is negative: 480 counted against 500 expected gives
    // -20, and 520 gives 20. None means there is no readable count yet, which is different from a
    // difference of zero.
    std::optional<Money> variance() const {
        const auto counted = declared();
        return counted ? std::optional<Money>(*counted - totals_.expectedCash) : std::nullopt;
    }

    QLineEdit* amountField(const QString& objectName, const QString& label, const QString& help,
                           QVBoxLayout* column) {
        column->addWidget(shiftText(label, TextRole::labelLarge));
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        // The currency prefix is left out when there is no config or it names no currency; the
        // field then takes the whole row.
        if (const UserConfig* config = shiftConfigOf(context_); config && !config->orgCurrency.isEmpty()) {
            QLabel* prefix = plainLabel(config->orgCurrency + QLatin1Char(' '));
            // The prefix and the field share one base name, so the two amount rows can be told
            // apart: shift_counted_cash_prefix belongs to shift_counted_cash.
            prefix->setObjectName(objectName + QStringLiteral("_prefix"));
            row->addWidget(prefix);
        }
        auto* field = new QLineEdit;
        field->setObjectName(objectName);
        makeAmountField(field);
        row->addWidget(field, 1);
        column->addLayout(row);
        QLabel* helpText = shiftText(help, TextRole::bodySmall, true);
        column->addWidget(helpText);
        return field;
    }

    // Creates the widgets from top to bottom and keeps pointers to those that refresh(), submit()
    // and setSubmitting() use later. It runs once, from the constructor.
    void build() {
        auto* column = new QVBoxLayout(body());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);

        auto* expected = new QFrame;
        expected->setObjectName(QStringLiteral("shift_expected_box"));
        expected->setStyleSheet(QStringLiteral("#shift_expected_box { background: %1; border-radius: 8px; }")
                                    .arg(themeColorName(ColorRole::surfaceContainerHighest)));
        auto* expectedColumn = new QVBoxLayout(expected);
        expectedColumn->setContentsMargins(16, 16, 16, 16);
        expectedColumn->setSpacing(4);
        QLabel* expectedLabel = shiftText(l10n().shiftExpectedInDrawer(), TextRole::bodyMedium);
        expectedLabel->setAlignment(Qt::AlignCenter);
        expectedColumn->addWidget(expectedLabel);
        QLabel* expectedValue = shiftText(money(totals_.expectedCash), TextRole::titleLarge);
        QFont bold = expectedValue->font();
        bold.setBold(true);
        expectedValue->setFont(bold);
        expectedValue->setAlignment(Qt::AlignCenter);
        expectedValue->setObjectName(QStringLiteral("shift_close_expected"));
        expectedColumn->addWidget(expectedValue);
        // Tells the cashier that the expected figure includes money held for guests. The line is
        // left out when that amount is zero.
        if (!totals_.custodialHeld.isZero()) {
            QLabel* custodial = shiftText(l10n().shiftIncludesHeldForGuests(money(totals_.custodialHeld)),
                                          TextRole::bodySmall, true);
            custodial->setAlignment(Qt::AlignCenter);
            custodial->setObjectName(QStringLiteral("shift_custodial_note"));
            expectedColumn->addWidget(custodial);
        }
        column->addWidget(expected);
        column->addSpacing(8);

        counted_ = amountField(QStringLiteral("shift_counted_cash"), l10n().shiftCountedCash(),
                               l10n().shiftCountedCashHelp(), column);
        // refresh() uses variance_ and notesLabel_, which are created further down. Filling the
        // count in before they exist would call it with null pointers, so the field starts empty
        // here.
        connect(counted_, &QLineEdit::textChanged, this, [this] { refresh(); });
        variance_ = new VarianceNotice;
        column->addWidget(variance_);
        column->addSpacing(8);

        closingFloat_ = amountField(QStringLiteral("shift_closing_float"), l10n().shiftClosingFloat(),
                                    l10n().shiftClosingFloatHelp(), column);
        // Starts from the float the shift was opened with. If that was 200 and the cashier leaves
        // the field alone, the close is sent with a closing float of 200.
        closingFloat_->setText(shiftFieldText(context_, totals_.openingFloat));
        column->addSpacing(8);

        // Left empty here because refresh() sets the wording, required or optional, as the count
        // changes.
        notesLabel_ = shiftText(QString(), TextRole::labelLarge);
        notesLabel_->setObjectName(QStringLiteral("shift_close_notes_label"));
        column->addWidget(notesLabel_);
        notes_ = noteField(QStringLiteral("shift_close_notes"));
        column->addWidget(notes_);
        column->addWidget(shiftText(l10n().shiftHandoverNotes(), TextRole::labelLarge));
        handover_ = noteField(QStringLiteral("shift_handover_notes"), l10n().shiftHandoverHint());
        column->addWidget(handover_);

        error_ = shiftText(QString(), TextRole::bodyMedium);
        error_->setObjectName(QStringLiteral("shift_close_error"));
        error_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
        error_->hide();
        column->addWidget(error_);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch();
        cancel_ = new QPushButton(l10n().shiftCloseCancel());
        cancel_->setObjectName(QStringLiteral("shift_close_cancel"));
        // A dialog's push buttons are auto-default in Qt, so Enter in an amount field could press
        // one. Turning it off on both buttons means Enter neither cancels nor submits by accident.
        cancel_->setAutoDefault(false);
        styleTextButton(cancel_);
        connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancel_);
        submit_ = new QPushButton(l10n().shiftCloseAction());
        submit_->setObjectName(QStringLiteral("shift_close_submit"));
        submit_->setAutoDefault(false);
        styleFilledButton(submit_);
        connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
        buttons->addWidget(submit_);
        // The dialog grows with a difference shown; when it no longer fits the window its content scrolls and
        // the actions stay in view under it.
        setActions(buttons);

        // The cashier can type the count at once. The tab chain is set after the buttons have been
        // handed to the dialog, because Qt links widgets of the same window.
        counted_->setFocus();
        setTabOrder(counted_, closingFloat_);
        setTabOrder(closingFloat_, notes_);
        setTabOrder(notes_, handover_);
        setTabOrder(handover_, cancel_);
        setTabOrder(cancel_, submit_);
    }

    // Brings the notice and the notes label in line with the typed count. An empty or unreadable
    // count is treated like a balanced one here: no notice, and the note reads as optional. The
    // unreadable count itself is refused later, in submit().
    void refresh() {
        const std::optional<Money> difference = variance();
        const bool unbalanced = difference && !difference->isZero();
        if (unbalanced) {
            // The wording already says short or over, so the amount is shown without its sign: -20
            // becomes "short by" 20.
            variance_->present(*difference, difference->isNegative()
                                                ? l10n().shiftShortBy(money(difference->abs()))
                                                : l10n().shiftOverBy(money(*difference)));
        } else {
            variance_->hide();
        }
        notesLabel_->setText(unbalanced ? l10n().shiftNotesRequired() : l10n().shiftNotesOptional());
    }

    // An empty text clears the message and hides its label, which is how submit() removes an
    // earlier error.
    void showError(const QString& text) {
        error_->setText(text);
        error_->setVisible(!text.isEmpty());
    }

    // The flag blocks a second submit() while the first waits for its answer, and Cancel is
    // disabled for the same time. After a successful close the state is not reset, as the dialog
    // is accepted.
    void setSubmitting(bool submitting) {
        submitting_ = submitting;
        cancel_->setEnabled(!submitting);
        setButtonBusy(submit_, submitting, l10n().shiftCloseAction());
    }

    // Checks the count, then the note, then the closing float, and stops at the first problem with
    // its message. Nothing is sent until the three have passed.
    QCoro::Task<> submit() {
        if (submitting_) {
            co_return;
        }
        const std::optional<Money> counted = declared();
        // A count of zero passes, since an empty drawer is a valid count; unreadable and negative
        // ones do not.
        if (!counted || counted->isNegative()) {
            showError(l10n().shiftCountedInvalid());
            co_return;
        }
        const QString note = notes_->toPlainText().trimmed();
        // variance() has a value here because the count was found readable just above. A note of
        // nothing but spaces is trimmed to empty and does not satisfy the rule.
        if (!variance()->isZero() && note.isEmpty()) {
            showError(l10n().shiftVarianceNeedsNote());
            co_return;
        }
        // An emptied float is no error: the close then goes out without one. A float typed that cannot be
        // read is refused rather than left out without a word.
        const std::optional<Money> closingFloat =
            readTypedAmount(closingFloat_->text(), shiftAmountRule(context_));
        // The text is tested apart from the parsed value because both an emptied field and a
        // mistyped one may give none, and just the mistyped one is an error.
        if (!closingFloat_->text().trimmed().isEmpty() && (!closingFloat || closingFloat->isNegative())) {
            showError(l10n().shiftClosingFloatInvalid());
            co_return;
        }
        setSubmitting(true);
        showError(QString());
        const QString handover = handover_->toPlainText().trimmed();
        // The dialog can be destroyed while the service call is waiting, so members must not be
        // touched afterwards until this pointer has been checked.
        QPointer<CloseShiftDialog> self(this);
        // C++ does not allow co_await inside a catch block, so the exception is stored here and
        // dealt with after it.
        std::exception_ptr failure;
        CashierShift result;
        try {
            // The force close names the shift by id; the ordinary close sends no id.
            if (forceCloseId_) {
                result = co_await CashierShiftService::forceClose(*forceCloseId_, *counted, closingFloat,
                                                                  note, handover);
            } else {
                result = co_await CashierShiftService::close(*counted, closingFloat, note, handover);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // A dialog that was left while waiting may still exist but be hidden. Its answer is
        // dropped, so the caller gets none even if the close went through and has to reload to
        // find out.
        if (!self || !isVisible()) {
            co_return;
        }
        if (!failure) {
            // Must be set before accept(), because accept() emits finished, and
            // showShiftCloseSheet() reads closed() at that moment.
            closed_ = result;
            accept();
            co_return;
        }
        showError(backendWriteError(failure));
        // A close whose answer was lost may have been made: Close works again once the shift beneath, loaded
        // anew, shows whether it is still open.
        co_await reloadIfUnknownWrite(this, failure);
        // The reload is another wait, so the dialog may be gone by now and is checked once more.
        if (self) {
            setSubmitting(false);
        }
    }

    // The page that opened the dialog, used for currency, money text and the amount rule. The
    // guarded pointer turns null if that page is destroyed first.
    QPointer<QWidget> context_;
    ShiftTotals totals_;
    std::optional<qint64> forceCloseId_;
    QLineEdit* counted_ = nullptr;
    QLineEdit* closingFloat_ = nullptr;
    VarianceNotice* variance_ = nullptr;
    QLabel* notesLabel_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPlainTextEdit* handover_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* submit_ = nullptr;
    bool submitting_ = false;
    std::optional<CashierShift> closed_;
};

}  // namespace

// The shift and totals are taken by value, so they live in the coroutine and stay valid if the
// caller's copies are replaced while the dialog is open.
QCoro::Task<std::optional<CashierShift>> showShiftCloseSheet(QWidget* context, CashierShift shift,
                                                             ShiftTotals totals,
                                                             std::optional<qint64> forceCloseId) {
    auto* dialog = new CloseShiftDialog(context, shift, std::move(totals), forceCloseId);
    // The result is taken when the dialog finishes, before the provider deletes it.
    auto closed = std::make_shared<std::optional<CashierShift>>();
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, closed](int) { *closed = dialog->closed(); });
    co_await DialogProvider::instance().run(dialog);
    co_return *closed;
}
