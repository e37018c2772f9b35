#include "shared/ui/need_help_whatsapp.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

QPushButton* linkButton(const QString& label, const QString& name) {
    auto* button = new QPushButton(label);
    button->setObjectName(name);
    button->setIcon(appIcon(AppIcon::openInNew, themeColor(ColorRole::primary), 18));
    button->setIconSize(QSize(18, 18));
    // The outward arrow follows the label.
    button->setLayoutDirection(Qt::RightToLeft);
    styleTextButton(button);
    return button;
}

}  // namespace

NeedHelpWhatsapp::NeedHelpWhatsapp(DocsPage docsPage, QWidget* parent)
    : QWidget(parent),
      docsPage_(docsPage),
      row_(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      manual_(
          linkButton(AppLocalizations::current().commonReadUserManual(), QStringLiteral("need_help_manual"))),
      chat_(linkButton(AppLocalizations::current().commonNeedHelpWhatsapp(),
                       QStringLiteral("need_help_whatsapp"))) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    row_->addStretch();
    row_->addWidget(manual_, 0, Qt::AlignCenter);
    row_->addWidget(chat_, 0, Qt::AlignCenter);
    row_->addStretch();
    connect(manual_, &QPushButton::clicked, this, [this] { launchUrl(QUrl(docsPageUrl(docsPage_))); });
    connect(chat_, &QPushButton::clicked, this, [] { launchUrl(supportChatUrl()); });
}

QUrl NeedHelpWhatsapp::supportChatUrl() {
    return QUrl(QString::fromUtf8(dovrel::build::whatsappChatUrl) + QLatin1Char('/') +
                QString::fromUtf8(dovrel::build::supportPhone));
}

void NeedHelpWhatsapp::resizeEvent(QResizeEvent* event) {
    const int needed = manual_->sizeHint().width() + chat_->sizeHint().width() + row_->spacing();
    row_->setDirection(width() >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QWidget::resizeEvent(event);
}
