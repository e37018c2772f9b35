/*
 * Builds a full-page notice in one constructor: a centred column with an icon, a title, an
 * explanation, two buttons and a closing hint, wrapped in a scaffold without app bar or drawer.
 * Texts are read from the current localization once, so a page that is already built keeps its
 * language. The buttons hand over to the app update service; the page keeps no state of its own
 * and offers no way to leave it.
 */
#include "features/authentication/ui/update_required.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "shared/services/app_update.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

UpdateRequired::UpdateRequired(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("update_required"));
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 16, 32, 16);
    column->setSpacing(24);
    // This stretch and the equal one at the end share the spare height, which keeps the content
    // vertically centred.
    column->addStretch(1);

    const QColor green(0x4C, 0xAF, 0x50);
    auto* icon = plainLabel({}, body);
    icon->setPixmap(frameIcon(FrameIcon::newReleases, green, 80).pixmap(80, 80));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = plainLabel(l10n.updateRequiredTitle(), body);
    QFont titleFont = themeFont(TextRole::titleLarge);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* text = plainLabel(l10n.updateRequiredBody(), body);
    for (QLabel* label : {title, text}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto* download = new QPushButton(frameIcon(FrameIcon::download, themeColor(ColorRole::onPrimary), 18),
                                     l10n.updateMacDmg(), body);
    download->setObjectName(QStringLiteral("update_download"));
    styleFilledButton(download);
    connect(download, &QPushButton::clicked, this, [] { launchAppUpdate(); });
    column->addWidget(download, 0, Qt::AlignHCenter);
    auto* whatsNew = new QPushButton(l10n.commonWhatsNew() + QStringLiteral(" ↗"), body);
    whatsNew->setObjectName(QStringLiteral("update_whats_new"));
    styleTextButton(whatsNew);
    connect(whatsNew, &QPushButton::clicked, this, [] { openReleaseNotes(); });
    column->addWidget(whatsNew, 0, Qt::AlignHCenter);
    // The column leaves 24 pixels between its widgets, so a spacer of 8 - 24 = -16 brings the hint
    // to within 8 pixels of the release notes button.
    column->addSpacing(8 - 24);
    auto* trouble = plainLabel(l10n.updateStillTrouble(), body);
    trouble->setAlignment(Qt::AlignCenter);
    trouble->setWordWrap(true);
    trouble->setStyleSheet(QStringLiteral("color: #616161;"));
    column->addWidget(trouble);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppScaffold(
        {.showAppBar = false, .hideDrawer = true, .body = body, .background = themeColor(ColorRole::surface)},
        this));
}
