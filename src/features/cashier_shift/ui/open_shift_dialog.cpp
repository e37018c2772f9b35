/*
 * Runs the dialog that opens a cash-drawer shift and reports whether the backend accepted it. The
 * dialog starts on a progress page while it fetches the current shift data, then moves on to a
 * form or to a message that can only be dismissed. Submitting reads the float, sends it with the
 * chosen label, and may pass through a staff PIN or sign-in prompt before a second and last
 * attempt. The requests are coroutines that can outlast the dialog, so after a wait its code
 * checks that the dialog still exists before touching it. The two free functions at the end start
 * it, directly or through the staff gate.
 */
#include "features/cashier_shift/ui/open_shift_dialog.h"

#include "app_localizations.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/cashier_shift/ui/shift_page_parts.h"
#include "features/staff/staff_interceptor.h"
#include "features/staff/staff_prompt.h"
#include "session/user_config.h"
#include "shared/backend_error.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The refusal code of a 428 answer, when the failure is one.
QString refusalCode(const std::exception_ptr& failure) {
    // Rethrowing is how the type held in an exception_ptr can be examined. The pointer must not be
    // null, since std::rethrow_exception has undefined behaviour on null; submit() checks that
    // first. An exception of another type ends in the catch-all and gives an empty code.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        // A failure may carry no response at all, so that is tested before the status. A JSON
        // object without a text "code" also gives an empty string, which submit() treats as an
        // ordinary failure.
        if (error.response && error.response->statusCode == 428 && error.response->data.isObject()) {
            return error.response->data.toObject().value(QStringLiteral("code")).toString();
        }
    } catch (...) {
    }
    return {};
}

// The widgets of the form exist only after showForm() has run, so setSubmitting(), showError() and
// submit() must not be called while the progress page or a message page is shown.
class OpenShiftDialog : public ResponsiveDialog {
public:
    explicit OpenShiftDialog(QWidget* parent)
        : ResponsiveDialog(AppLocalizations::current().shiftOpenTitle(), new QStackedWidget, parent),
          pages_(static_cast<QStackedWidget*>(body())) {
        setObjectName(QStringLiteral("shift_open_dialog"));
        auto* loading = new QWidget;
        auto* loadingLayout = new QVBoxLayout(loading);
        loadingLayout->setContentsMargins(32, 32, 32, 32);
        loadingLayout->addWidget(new BaseProgressIndicator(36), 0, Qt::AlignCenter);
        pages_->addWidget(loading);
        // The task is not awaited, because a constructor cannot suspend. A QCoro task starts at
        // once and keeps running when its handle is dropped, so load() must catch its own failures
        // and check that the dialog is alive.
        load();
    }

    QLineEdit* floatField() const { return float_; }

private:
    const AppLocalizations& l10n() const { return AppLocalizations::current(); }

    QCoro::Task<> load() {
        // Closing the dialog during the request may destroy it. The QPointer lives in the
        // coroutine frame and turns null then, so it can be tested where a member could not.
        QPointer<OpenShiftDialog> self(this);
        std::exception_ptr failure;
        CurrentShift current;
        try {
            current = co_await CashierShiftService::current(ShiftRequestOrigin::shiftPrompt);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (failure) {
            // The cause of a failed load, not the not-set-up text: the property may well have shifts.
            showLeaveOnly(backendFormError(failure), QStringLiteral("shift_open_load_error"));
        } else if (current.shifts.isEmpty()) {
            // Without a configured shift there is no label to choose, so the form is never built
            // and the user can only leave.
            showLeaveOnly(l10n().shiftReportNoShifts(), QStringLiteral("shift_no_shifts"));
        } else {
            showForm(current);
        }
    }

    QPushButton* notNowButton(const QString& objectName) {
        auto* button = new QPushButton(l10n().shiftNotNow());
        button->setObjectName(objectName);
        // Push buttons in a QDialog are auto-default, so Enter in the float field could also press
        // this one and reject the dialog while returnPressed submits it.
        button->setAutoDefault(false);
        styleTextButton(button);
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
        return button;
    }

    // Serves both a failed load and an empty list of shifts; the object name of the message tells
    // them apart. The page offers no retry, so another attempt means opening the dialog again.
    void showLeaveOnly(const QString& text, const QString& objectName) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        QLabel* message = shiftText(text, TextRole::bodyMedium);
        message->setObjectName(objectName);
        column->addWidget(message);
        column->addWidget(notNowButton(QStringLiteral("shift_no_shifts_dismiss")), 0, Qt::AlignRight);
        pages_->addWidget(page);
        pages_->setCurrentWidget(page);
    }

    void showForm(const CurrentShift& current) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(shiftText(l10n().shiftOpenBody(), TextRole::bodyMedium));

        column->addWidget(shiftText(l10n().shiftOpeningFloat(), TextRole::labelLarge));
        auto* fieldRow = new QHBoxLayout;
        fieldRow->setSpacing(6);
        // The currency is looked up from the dialog's parent. With no config, or an empty
        // currency, the prefix is left out and the field takes the whole row.
        if (const UserConfig* config = shiftConfigOf(parentWidget());
            config && !config->orgCurrency.isEmpty()) {
            QLabel* prefix = plainLabel(config->orgCurrency + QLatin1Char(' '));
            prefix->setObjectName(QStringLiteral("shift_opening_float_prefix"));
            fieldRow->addWidget(prefix);
        }
        float_ = new QLineEdit;
        float_->setObjectName(QStringLiteral("shift_opening_float"));
        makeAmountField(float_);
        float_->setText(shiftFieldText(parentWidget(), current.suggestedOpeningFloat));
        connect(float_, &QLineEdit::returnPressed, this, [this] { submit(); });
        fieldRow->addWidget(float_, 1);
        column->addLayout(fieldRow);
        column->addWidget(shiftText(l10n().shiftOpeningFloatHelp(), TextRole::bodySmall, true));

        auto* choice = new QWidget;
        choice->setObjectName(QStringLiteral("shift_label_choice"));
        auto* choiceColumn = new QVBoxLayout(choice);
        choiceColumn->setContentsMargins(0, 8, 0, 0);
        choiceColumn->setSpacing(8);
        choiceColumn->addWidget(shiftText(l10n().shiftWhichShift(), TextRole::labelLarge));
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 8, 8);
        chipGroup_ = new QButtonGroup(this);
        chipGroup_->setExclusive(true);
        // The choice may be empty. In that case no chip starts checked, and submit() sends an
        // empty label unless the user picks one.
        chosen_ = chooseShiftLabel(current.shifts, current.suggestedLabel);
        for (const QString& label : current.shifts) {
            QToolButton* chip = shiftChip(label, QStringLiteral("shift_choice_") + label);
            chip->setChecked(chosen_ && *chosen_ == label);
            // The label is captured by value, because the loop's reference points into a list that
            // may be gone when the click comes. In an exclusive group a click on the checked chip
            // leaves it checked, so chosen_ and the visible state stay in step.
            connect(chip, &QToolButton::clicked, this, [this, label] { chosen_ = label; });
            chipGroup_->addButton(chip);
            flow->addWidget(chip);
        }
        choiceColumn->addWidget(chips);
        choiceColumn->addWidget(shiftText(l10n().shiftWhichShiftHelp(), TextRole::bodySmall, true));
        column->addWidget(choice);

        error_ = shiftText(QString(), TextRole::bodyMedium);
        error_->setObjectName(QStringLiteral("shift_open_error"));
        error_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
        error_->hide();
        column->addWidget(error_);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        notNow_ = notNowButton(QStringLiteral("shift_open_not_now"));
        buttons->addWidget(notNow_);
        submit_ = new QPushButton(l10n().shiftOpenAction());
        submit_->setObjectName(QStringLiteral("shift_open_submit"));
        // Enter in the float field already submits through returnPressed; an auto-default button
        // here would be a second route for the same key press.
        submit_->setAutoDefault(false);
        styleFilledButton(submit_);
        connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
        buttons->addWidget(submit_);
        column->addLayout(buttons);

        pages_->addWidget(page);
        pages_->setCurrentWidget(page);
        // The suggested float is selected, so typing replaces it and Enter accepts it unchanged.
        float_->setFocus();
        float_->selectAll();
    }

    // The float field stays enabled during a request, so Enter can still reach submit(); the
    // submitting_ flag is what stops a second send. Only the buttons and chips are disabled here,
    // and closing the dialog by Escape still works.
    void setSubmitting(bool submitting) {
        submitting_ = submitting;
        notNow_->setEnabled(!submitting);
        for (QAbstractButton* chip : chipGroup_->buttons()) {
            chip->setEnabled(!submitting);
        }
        setButtonBusy(submit_, submitting, l10n().shiftOpenAction());
    }

    void showError(const QString& text) {
        error_->setText(text);
        error_->setVisible(!text.isEmpty());
    }

    QCoro::Task<> submit() {
        if (submitting_) {
            co_return;
        }
        // The amount is checked before the busy state is set, so a refused entry leaves the form
        // usable. A float of 0 passes and opens the shift with an empty drawer; unreadable text or
        // -5 shows the error and sends nothing.
        const std::optional<Money> openingFloat =
            readTypedAmount(float_->text(), shiftAmountRule(parentWidget()));
        if (!openingFloat || openingFloat->isNegative()) {
            showError(l10n().shiftFloatInvalid());
            co_return;
        }
        setSubmitting(true);
        showError(QString());
        QPointer<OpenShiftDialog> self(this);
        // Label and amount are fixed before the first wait, so the second attempt sends the same
        // values even if the field was edited meanwhile.
        const QString label = chosen_.value_or(QString());
        std::exception_ptr failure = (co_await sendOpen(label, *openingFloat)).failure;
        if (!self) {
            co_return;
        }
        // The prompt's own request is never held for a prompt by the gate: a PIN or sign-in refusal is
        // answered here, and the open is sent once more.
        const QString code = failure ? refusalCode(failure) : QString();
        StaffPromptProvider* provider = StaffPromptProvider::current();
        // Both conditions matter: a prompt must be possible now, and the refusal must be one that
        // a prompt can answer. Other failures go straight to the error line.
        if (provider && provider->canPrompt() &&
            (code == StaffGateInterceptor::pinRequired || code == StaffGateInterceptor::signInRequired)) {
            bool confirmed = false;
            if (code == StaffGateInterceptor::pinRequired) {
                confirmed = co_await provider->promptStaffPin();
            } else {
                confirmed = co_await provider->promptStaffSignIn();
            }
            // The user may have closed this dialog while the staff prompt was up. Without the
            // visibility check the shift would be opened after they had left.
            if (!self || !isVisible()) {
                co_return;
            }
            // If the prompt was cancelled, the first refusal stays in failure and is shown below.
            // The second attempt replaces it with its own result and is not followed by another
            // prompt.
            if (confirmed) {
                failure = (co_await sendOpen(label, *openingFloat)).failure;
                if (!self) {
                    co_return;
                }
            }
        }
        // A closed dialog may still exist but be hidden. Its result is already set, so a late
        // answer must not accept it.
        if (!isVisible()) {
            co_return;
        }
        if (!failure) {
            accept();
            co_return;
        }
        setSubmitting(false);
        // A shift opened although its answer was lost makes a second open a refusal, never a second shift.
        showError(backendWriteError(failure));
    }

    struct Outcome {
        std::exception_ptr failure;
    };

    // Static, with its arguments taken by value, so the request depends on nothing in the dialog
    // and can finish after it is destroyed. Errors come back as a value because C++ does not allow
    // co_await inside a catch block, where submit() would otherwise have to prompt and resend. A
    // null failure means the shift was opened.
    static QCoro::Task<Outcome> sendOpen(QString label, Money openingFloat) {
        Outcome outcome;
        try {
            co_await CashierShiftService::open(label, openingFloat, ShiftRequestOrigin::shiftPrompt);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        co_return outcome;
    }

    QStackedWidget* pages_;
    QLineEdit* float_ = nullptr;
    QButtonGroup* chipGroup_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* notNow_ = nullptr;
    QPushButton* submit_ = nullptr;
    std::optional<QString> chosen_;
    bool submitting_ = false;
};

}  // namespace

QCoro::Task<bool> promptOpenShift(QWidget* parent) {
    const int result = co_await DialogProvider::instance().run(new OpenShiftDialog(parent));
    co_return result == QDialog::Accepted;
}

QCoro::Task<bool> promptOpenShiftOnce(QWidget* parent) {
    // The shared pointer is a local of this coroutine, so the gate stays alive until the joined
    // prompt has ended.
    if (const std::shared_ptr<StaffGateInterceptor> gate = StaffGateInterceptor::installed()) {
        StaffPromptProvider* provider = StaffPromptProvider::current();
        // A gate alone is not enough: without a provider that has an open-shift prompt, control
        // falls through to the direct dialog below.
        if (provider && provider->hasOpenShiftPrompt()) {
            co_return co_await gate->joinOrStartPrompt(StaffGateInterceptor::shiftRequired);
        }
    }
    co_return co_await promptOpenShift(parent);
}
