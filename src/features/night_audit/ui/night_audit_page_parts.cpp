/*
 * Builds the pieces the night audit pages are made of: the frame with its title bar, body and
 * bottom area, and small helpers for text, money, snack bars and chevrons. The frame is one
 * column, with the bar first, the body next taking the stretch, and the bottom area last. A page
 * swaps body and bottom as its state changes while the bar and its actions stay, and it hands over
 * the reload that F5 runs.
 */
#include "features/night_audit/ui/night_audit_page_parts.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_bar_layout.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

NightAuditFrame::NightAuditFrame(const QString& title, QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("night_audit_app_bar"));
    // On a narrow page the actions wrap below the titles instead of widening the page.
    actions_ = new AppBarLayout(bar, 0, 8, 4);
    actions_->setContentsMargins(8, 8, 12, 8);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    actions_->setLead(row);
    // Shown while the page lies pushed on a navigation stack, from the moment it is built.
    back_ = ownTitleBarBackButton(this, QStringLiteral("night_audit_back"));
    row->addWidget(back_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    title_ = plainLabel(title);
    title_->setObjectName(QStringLiteral("night_audit_page_title"));
    title_->setFont(themeFont(TextRole::titleLarge));
    titles->addWidget(title_);
    subtitle_ = plainLabel();
    subtitle_->setObjectName(QStringLiteral("night_audit_page_subtitle"));
    subtitle_->setFont(themeFont(TextRole::bodySmall));
    subtitle_->hide();
    titles->addWidget(subtitle_);
    row->addLayout(titles, 1);
    column_->addWidget(bar);
    // An empty body stands in until the page sets its own, so setBody() has a widget to replace
    // from the first call on.
    body_ = new QWidget(this);
    column_->addWidget(body_, 1);

    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 acts only while the focus is in this frame or a widget inside it, not for the whole
    // window.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, [this] {
        if (refresh_) {
            refresh_();
        }
    });
}

void NightAuditFrame::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void NightAuditFrame::addAction(QWidget* action) {
    actions_->addWidget(action);
}

// The new body takes the old one's place in the column, so it stays above the bottom area. It must
// not be null. The old body goes through deleteLater(), since the call may come from a click on a
// widget inside it.
void NightAuditFrame::setBody(QWidget* body) {
    if (body == body_) {
        return;
    }
    column_->replaceWidget(body_, body);
    body_->hide();
    body_->deleteLater();
    body_ = body;
    body_->show();
}

// Null takes the bottom area away. A new one is added at the end of the column, below the body.
void NightAuditFrame::setBottom(QWidget* bottom) {
    if (bottom_) {
        column_->removeWidget(bottom_);
        bottom_->hide();
        bottom_->deleteLater();
    }
    bottom_ = bottom;
    if (bottom_) {
        column_->addWidget(bottom_);
        bottom_->show();
    }
}

QLabel* nightAuditText(const QString& text, TextRole role, std::optional<ColorRole> color) {
    QLabel* label = plainLabel(text);
    label->setFont(themeFont(role));
    label->setWordWrap(true);
    if (color) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(*color)));
    }
    return label;
}

QString nightAuditMoney(const QWidget* context, Money amount) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    const QString country =
        session && session->userConfig() ? session->userConfig()->orgCountry : QStringLiteral("US");
    // An empty country in the configuration also counts as "US".
    return formatCurrency(country.isEmpty() ? QStringLiteral("US") : country, true, 2, amount);
}

void showNightAuditSnack(QWidget* where, const QString& text, MessageType type) {
    // Without a messenger for the widget the text is dropped.
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(where)) {
        messenger->showSnackBar(text, type);
    }
}

QLabel* nightAuditChevron(const QColor& color) {
    auto* chevron = new QLabel;
    chevron->setPixmap(appIconPixmap(AppIcon::chevronRight, color, 20));
    return chevron;
}
