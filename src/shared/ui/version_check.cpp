/*
 * Offers a newer version of the app in a dialog. newerSoftVersionCheck() waits for SoftUpdateCheck
 * to say whether the dialog is due, then opens an UpdateDialog over the window of the page that
 * asked. The dialog's buttons open the release notes, put the reminder off or start the update.
 */
#include "shared/ui/version_check.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "shared/services/app_update.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

UpdateDialog::UpdateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("soft_update_dialog"));
    setWindowTitle(QStringLiteral("New Version Available"));
    setMaximumWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    auto* icon = plainLabel({}, this);
    icon->setPixmap(frameIcon(FrameIcon::newReleases, QColor(0x4C, 0xAF, 0x50), 48).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = plainLabel(QStringLiteral("New Version Available"), this);
    title->setFont(themeFont(TextRole::headlineSmall));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* lead =
        plainLabel(QStringLiteral("A newer version of Dovrel is available. Please update to continue using "
                                  "the app without issues."),
                   this);
    lead->setFont(themeFont(TextRole::bodyLarge));
    auto* hint = plainLabel(
        QStringLiteral("Please download and install the latest macOS version (.dmg) from our website."),
        this);
    for (QLabel* label : {lead, hint}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* whatsNew = new QPushButton(AppLocalizations::current().commonWhatsNew(), this);
    whatsNew->setObjectName(QStringLiteral("soft_update_whats_new"));
    styleTextButton(whatsNew);
    // Leaves the dialog open, so the user can still choose between updating and waiting.
    connect(whatsNew, &QPushButton::clicked, this, [] { openReleaseNotes(); });
    auto* later = new QPushButton(QStringLiteral("Remind Me Later"), this);
    later->setObjectName(QStringLiteral("soft_update_later"));
    styleTextButton(later);
    connect(later, &QPushButton::clicked, this, [this] {
        // Only this button snoozes; closing the dialog with Escape rejects it without doing so.
        SoftUpdateCheck::snooze(Clock::instance().now());
        reject();
    });
    auto* update = new QPushButton(QStringLiteral("Update Now"), this);
    update->setObjectName(QStringLiteral("soft_update_now"));
    styleFilledButton(update);
    update->setDefault(true);
    connect(update, &QPushButton::clicked, this, [this] {
        launchAppUpdate();
        accept();
    });
    for (QPushButton* button : {whatsNew, later, update}) {
        // Push buttons in a QDialog are auto-default and would claim Enter when focused. Turning
        // that off here, and on again for the update button below, keeps Enter with the update.
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    update->setAutoDefault(true);
    column->addLayout(actions);
}

QCoro::Task<> VersionCheck::newerSoftVersionCheck(QWidget* context) {
    // The page can be deleted while the coroutine is suspended. After the co_await only this
    // guarded pointer may be used, not context.
    QPointer<QWidget> screen(context);
    const bool due = co_await SoftUpdateCheck::dialogDue();
    // A page that is gone or no longer visible gets no dialog.
    if (!due || !screen || !screen->isVisible()) {
        co_return;
    }
    auto* dialog = new UpdateDialog(screen->window());
    // open() returns at once, so the dialog must outlive this function and frees itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
