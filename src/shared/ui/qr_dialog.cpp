/*
 * Builds a scrolling dialog around a QrCodeView, which holds the only copy of the shown text:
 * data() reads it from there, and so does the test for a web address. The constructor stacks the
 * parts in one column. After each setData, updateBrowserRow shows either the browser row or the
 * note, so the two never appear together.
 */
#include "shared/ui/qr_dialog.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"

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
    // Holds for later setTitle calls too: angle brackets in a title appear as typed instead of
    // being read as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    title_ = titleLabel;
    // Optional; once in the layout it is a child of the column and is deleted with it.
    if (switcher) {
        layout->addWidget(switcher, 0, Qt::AlignHCenter);
    }
    layout->addWidget(code_, 0, Qt::AlignHCenter);
    // The text is read at the click, so the row opens what setData last stored and not the text
    // the dialog was built with.
    browser_ = new ListTileArrowed(
        QStringLiteral("View in Browser"), [this] { launchDataLink(QUrl(code_->data())); }, {},
        appIcon(AppIcon::link, themeColor(ColorRole::onSurfaceVariant)));
    browser_->setObjectName(QStringLiteral("qr_dialog_view_in_browser"));
    layout->addWidget(browser_);
    notWebAddress_ = plainLabel(AppLocalizations::current().commonQrNotWebAddress());
    notWebAddress_->setObjectName(QStringLiteral("qr_dialog_not_web_address"));
    notWebAddress_->setWordWrap(true);
    notWebAddress_->setAlignment(Qt::AlignHCenter);
    notWebAddress_->setFont(themeFont(TextRole::bodyMedium));
    notWebAddress_->setStyleSheet(
        QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    layout->addWidget(notWebAddress_);
    // Needs both the row and the note to exist, and must run before the height is taken below,
    // because a hidden widget adds nothing to the size hint.
    updateBrowserRow();
    if (extra) {
        layout->addWidget(extra);
    }

    QScrollArea* scroll = verticalScrollArea(column);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // A column 500 tall opens at 500; one of 900 opens at 720 and scrolls.
    resize(kMaxWidth, std::min(column->sizeHint().height(), 720));
}

QString QrDialog::data() const {
    return code_->data();
}

void QrDialog::setData(const QString& data) {
    code_->setData(data);
    updateBrowserRow();
}

void QrDialog::updateBrowserRow() {
    const bool openable = isOpenableDataLink(QUrl(code_->data()));
    browser_->setVisible(openable);
    notWebAddress_->setVisible(!openable);
}

void QrDialog::setTitle(const QString& title) {
    setWindowTitle(title);
    title_->setText(title);
}
