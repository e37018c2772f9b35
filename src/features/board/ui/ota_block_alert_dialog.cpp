/*
 * Shows one hold's details and offers two ways out: Close rejects the dialog, while the convert
 * button ends it with a result code of its own. The constructor does all the work, so the text
 * stays as it was built even if the session changes while the dialog is open.
 */
#include "features/board/ui/ota_block_alert_dialog.h"

#include "app_localizations.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OtaBlockAlertDialog::OtaBlockAlertDialog(const OTABlock& hold, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ota_block_dialog"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    setWindowTitle(l10n.folioOtaBlockTitle());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    auto* title = new QLabel(l10n.folioOtaBlockTitle());
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);
    // The formatted details need a user config. Without one the dialog still opens and shows just
    // the hold's source.ota.
    const QString details = session.userConfig()
                                ? hold.displayDetails(session.rooms(), *session.userConfig(), l10n)
                                : hold.source.ota;
    QLabel* text = plainLabel(details);
    text->setObjectName(QStringLiteral("ota_block_details"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(l10n.commonClose());
    close->setObjectName(QStringLiteral("ota_block_close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* convert = new QPushButton(appIcon(AppIcon::add, Qt::white, 18), l10n.folioConvertToBooking());
    convert->setObjectName(QStringLiteral("ota_block_convert"));
    convert->setDefault(true);
    convert->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; "
                                          "padding: 6px 14px; }")
                               .arg(cssColor(themeColor(ColorRole::primary))));
    // The code 2 differs from QDialog's Rejected (0) and Accepted (1), so a caller has to compare
    // the result with convertToBooking; a test for Accepted would miss this exit.
    connect(convert, &QPushButton::clicked, this, [this] { done(convertToBooking); });
    buttons->addWidget(close);
    buttons->addWidget(convert);
    column->addLayout(buttons);
}
