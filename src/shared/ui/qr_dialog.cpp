#include "shared/ui/qr_dialog.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/qr_code_view.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/url_launcher.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QrDialog::QrDialog(const QString& data, const QString& title, QWidget* switcher, QWidget* extra,
                   QWidget* parent)
    : QDialog(parent), code_(new QrCodeView(data)) {
    setObjectName(QStringLiteral("qr_dialog"));
    setWindowTitle(title);
    setMaximumWidth(kMaxWidth);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* titleLabel = plainLabel(title);
    titleLabel->setObjectName(QStringLiteral("qr_dialog_title"));
    titleLabel->setFont(themeFont(TextRole::headlineSmall));
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    titleLabel->setTextFormat(Qt::PlainText);
    title_ = titleLabel;
    if (switcher) {
        layout->addWidget(switcher, 0, Qt::AlignHCenter);
    }
    layout->addWidget(code_, 0, Qt::AlignHCenter);
    auto* browser = new ListTileArrowed(
        QStringLiteral("View in Browser"), [this] { launchUrl(QUrl(code_->data())); }, {},
        appIcon(AppIcon::link, themeColor(ColorRole::onSurfaceVariant)));
    browser->setObjectName(QStringLiteral("qr_dialog_view_in_browser"));
    layout->addWidget(browser);
    if (extra) {
        layout->addWidget(extra);
    }

    QScrollArea* scroll = verticalScrollArea(column);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    resize(kMaxWidth, std::min(column->sizeHint().height(), 720));
}

QString QrDialog::data() const {
    return code_->data();
}

void QrDialog::setData(const QString& data) {
    code_->setData(data);
}

void QrDialog::setTitle(const QString& title) {
    setWindowTitle(title);
    title_->setText(title);
}
