/*
 * Draws a card with the state of the property's Google booking links. The constructor hides the
 * card and starts load(); once the status arrives it is stored in status_, and rebuild() replaces
 * the card's content and shows it, while a failed load leaves the card hidden. rebuild() picks one
 * of four looks from the status flags: running, starting, blocked with its reasons, or not
 * switched on. The last one carries a button that opens a prepared request to support.
 */
#include "features/settings/ui/google_links_status_tile.h"

#include "app_localizations.h"
#include "core/detached_task.h"
#include "core/utilities.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* googleLinksText(const QString& text, TextRole role) {
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(role));
    return label;
}

// The line of a reason the link is blocked; empty for a code this client does not know.
QString googleReasonText(const QString& code) {
    const AppLocalizations& l10n = AppLocalizations::current();
    if (code == QLatin1String("not_listed")) {
        return l10n.settingsGoogleReasonNotListed();
    }
    if (code == QLatin1String("no_pin")) {
        return l10n.settingsGoogleReasonNoPin();
    }
    if (code == QLatin1String("engine_off")) {
        return l10n.settingsGoogleReasonEngineOff();
    }
    return {};
}

}  // namespace

GoogleLinksStatusTile::GoogleLinksStatusTile(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("google_links_status"));
    setFrameShape(QFrame::NoFrame);
    // The rule names this object because QLabel is itself a QFrame: a plain "QFrame" selector
    // would also draw the border around each label inside the card.
    setStyleSheet(QStringLiteral("QFrame#google_links_status { border: 1px solid %1; border-radius: 12px; }")
                      .arg(themeColorName(ColorRole::outlineVariant)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    hide();
    // The layout has to exist before this call, since rebuild() adds the content to it.
    detach(load(), "booking link status load");
}

// Only the button's label follows the application's language; the request to support is written in
// English whatever language the user has chosen.
CustomerSupportTicket GoogleLinksStatusTile::requestTicket(const QString& propertyName) {
    return CustomerSupportTicket{
        QStringLiteral("google-links"), AppLocalizations::current().settingsGoogleLinksRequest(),
        QStringLiteral("Switch on Google free booking links for ") + propertyName,
        QStringLiteral("Dear Dovrel support,\n\nPlease switch on Google free booking links for ") +
            propertyName + QStringLiteral(".\n")};
}

QCoro::Task<> GoogleLinksStatusTile::load() {
    // The tile can be destroyed while the request is awaited. The pointer then becomes null, and
    // the check after the wait keeps the coroutine away from members that are gone.
    QPointer<GoogleLinksStatusTile> self(this);
    try {
        GoogleLinksStatus status = co_await GoogleLinksService::fetchStatus();
        if (self) {
            status_ = std::move(status);
            rebuild();
        }
    } catch (...) {
        // No card and no message: the status is a hint, not part of the form.
    }
}

void GoogleLinksStatusTile::rebuild() {
    // Deleting the widget also removes it from the layout along with its labels and button, so the
    // card holds one content at a time. The pointer is reset because the early return below would
    // otherwise leave it dangling for the next rebuild.
    delete content_;
    content_ = nullptr;
    if (!status_) {
        hide();
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::current();
    const GoogleLinksStatus& status = *status_;
    const QColor green(0x2E, 0x7D, 0x32);
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("google_links_icon"));
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(googleLinksText(l10n.settingsGoogleLinksTitle(), TextRole::titleSmall));
    // The order of the tests matters. enabled is looked at only when active is false, so enabled
    // without active means blocked, and active without live means still starting.
    if (status.active && status.live) {
        column->addWidget(googleLinksText(l10n.settingsGoogleLinksActive(), TextRole::bodyMedium));
        if (status.lastPush) {
            const QString sentAt = dateTime12HourFmt.format(*status.lastPush);
            QLabel* sync = googleLinksText(l10n.settingsGoogleLinksLastSync(sentAt), TextRole::bodySmall);
            sync->setObjectName(QStringLiteral("google_links_last_sync"));
            column->addWidget(sync);
        }
        icon->setPixmap(appIconPixmap(AppIcon::checkCircle, green, 24));
    } else if (status.active) {
        column->addWidget(googleLinksText(l10n.settingsGoogleLinksStarting(), TextRole::bodyMedium));
        icon->setPixmap(appIconPixmap(AppIcon::refresh, green, 24));
    } else if (status.enabled) {
        column->addWidget(googleLinksText(l10n.settingsGoogleLinksBlocked(), TextRole::bodyMedium));
        for (const QString& code : status.reasonCodes) {
            const QString text = googleReasonText(code);
            // A code without a text adds no line, so the card may show the blocked message with no
            // reason beneath it.
            if (!text.isEmpty()) {
                QLabel* reason = googleLinksText(QStringLiteral("• ") + text, TextRole::bodyMedium);
                reason->setObjectName(QStringLiteral("google_links_reason"));
                column->addWidget(reason);
            }
        }
        icon->setPixmap(appIconPixmap(AppIcon::warning, QColor(0xB2, 0x6A, 0x00), 24));
    } else {
        column->addWidget(googleLinksText(l10n.settingsGoogleLinksIntro(), TextRole::bodyMedium));
        // Both the session widget and its configuration can be absent; the property name is then
        // empty, and the request can still be made.
        const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
        const QString property =
            session && session->userConfig() ? session->userConfig()->orgNameHotel : QString();
        const CustomerSupportTicket ticket = requestTicket(property);
        auto* request =
            new QPushButton(appIcon(AppIcon::email, themeColor(ColorRole::primary), 18), ticket.label);
        request->setObjectName(QStringLiteral("google_links_request"));
        styleOutlinedButton(request);
        // The ticket is captured by value because the click comes long after this method's local
        // variables are gone.
        connect(request, &QPushButton::clicked, this,
                [ticket] { detach(ticket.clicked(), "support ticket"); });
        column->addWidget(request, 0, Qt::AlignLeft);
        icon->setPixmap(appIconPixmap(AppIcon::travelExplore, themeColor(ColorRole::primary), 24));
    }
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(column, 1);
    layout()->addWidget(content_);
    show();
}
