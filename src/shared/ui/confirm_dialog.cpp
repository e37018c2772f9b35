/*
 * Builds a modal-style question from a set of options and turns its outcome into a bool. The
 * constructor lays out title, optional message and two buttons, whose clicks end the dialog
 * through reject or accept. ask hands a new dialog to the dialog provider, suspends until it has
 * finished and compares the result. The options also decide which button Enter presses.
 */
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(Options options, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("confirm_dialog"));
    setWindowTitle(options.title);
    useDialogSurface(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* title = plainLabel(options.title);
    title->setObjectName(QStringLiteral("confirm_dialog_title"));
    title->setFont(themeFont(TextRole::headlineSmall));
    title->setWordWrap(true);
    layout->addWidget(title);
    // An empty message adds no label, so no blank line or extra spacing appears under the title.
    if (!options.message.isEmpty()) {
        auto* message = plainLabel(options.message);
        message->setObjectName(QStringLiteral("confirm_dialog_message"));
        message->setFont(themeFont(TextRole::bodyMedium));
        message->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        message->setWordWrap(true);
        layout->addWidget(message);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The stretch comes first and pushes both buttons to the right edge.
    buttons->addStretch();
    auto* cancel = new QPushButton(options.cancelLabel.isEmpty() ? AppLocalizations::current().commonCancel()
                                                                 : options.cancelLabel);
    cancel->setObjectName(QStringLiteral("confirm_dialog_cancel"));
    styleTextButton(cancel);
    auto* confirm = new QPushButton(
        options.confirmLabel.isEmpty() ? AppLocalizations::current().commonConfirm() : options.confirmLabel);
    confirm->setObjectName(QStringLiteral("confirm_dialog_confirm"));
    styleFilledButton(confirm);
    // The error colours are appended to the sheet that styleFilledButton has set, so this must run
    // after it. Setting the new rule alone would drop the rest of the filled look, and coming
    // later lets it win over an equally specific rule.
    if (options.destructive) {
        confirm->setStyleSheet(
            confirm->styleSheet() +
            QStringLiteral("QPushButton { background: %1; color: %2; }")
                .arg(themeColorName(ColorRole::error), themeColorName(ColorRole::onError)));
    }
    // Enter takes the default button: where confirming cannot be undone, a stray Enter must not confirm.
    QPushButton* byDefault = options.destructive || options.cancelByDefault ? cancel : confirm;
    // A destructive question defaults to Cancel even when cancelByDefault is false; either flag is
    // enough. Focus goes to the same button, so that Enter and Space agree at the start.
    byDefault->setDefault(true);
    byDefault->setFocus();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(360);
    setMaximumWidth(560);
}

QCoro::Task<bool> ConfirmDialog::ask(QWidget* parent, Options options) {
    // A result other than Accepted counts as no, so closing the dialog with Escape gives false
    // just as Cancel does.
    const int result = co_await DialogProvider::instance().run(new ConfirmDialog(std::move(options), parent));
    co_return result == QDialog::Accepted;
}
