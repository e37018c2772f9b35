/*
 * Gives the money pages and cards their common parts: buttons and text lines, the session's
 * configuration, printing and the submit path. Amounts pass moneyAmountValidator() during
 * validation in submitMoneyForm(), and only then does a save read them with moneyAmountOf().
 * Printing builds the document first, then either reports the failure or opens the dialog.
 */
#include "features/booking_money/ui/money_card_parts.h"

#include "app_localizations.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/print_or_share.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

// The button has no text, so the tooltip is also set as the accessible name for screen readers. It
// is created without a parent; the layout it is added to settles the ownership.
QToolButton* moneyCardButton(AppIcon icon, const QColor& color, const QString& tooltip,
                             const QString& objectName) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(appIcon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* moneyCardLine(const QString& text, bool bold, bool small) {
    QLabel* label = plainLabel(text);
    QFont font = themeFont(small ? TextRole::bodySmall : TextRole::bodyMedium);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The pointer leads into the session's own data. Copy the configuration before any co_await, as
// printReceipt() does, instead of keeping the pointer.
const UserConfig* moneyConfig(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    if (!session || !session->userConfig()) {
        return nullptr;
    }
    return &*session->userConfig();
}

QCoro::Task<> printMoneyDocument(QWidget* context, std::function<QCoro::Task<PrintableDocument>()> build) {
    QPointer<QWidget> self(context);
    std::optional<PrintableDocument> document;
    QString failure;
    // A failure is only noted here and shown further down, after the check that the widget still
    // exists, since it may have been destroyed during the build.
    try {
        QCoro::Task<PrintableDocument> building = build();
        document = co_await building;
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (!document) {
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(self->window())) {
            messenger->showSnackBar(failure, MessageType::error);
        }
        co_return;
    }
    QCoro::Task<bool> printing = printOrShare(self, std::move(*document));
    co_await printing;
}

QString moneyFormProblemText() {
    return QStringLiteral(
        "There was a problem with the information you submitted. Please double-check what you entered and "
        "try "
        "again.");
}

void submitMoneyForm(FormState* form, FormState::SubmitAction action) {
    // This check comes before validation, so a second press during a running save neither starts
    // another write nor puts an error on the form.
    if (form->isSubmitting()) {
        return;
    }
    if (!form->validate()) {
        qDebug() << "Invalid form";
        form->setError(moneyFormProblemText());
        return;
    }
    auto running = form->submit(std::move(action));
}

Validator moneyAmountValidator() {
    return Validators::compose({Validators::required(), Validators::money()});
}

Money moneyAmountOf(const QVariant& value) {
    return formMoney(value);
}
