/*
 * Builds the parts that report pages have in common: an icon, a refresh button, access to the
 * session's configuration, and the body for the page's current state. A page asks reportStateBody
 * for a widget and passes it to replaceReportBody, which swaps it into the page's layout and
 * updates the page's own pointer.
 */
#include "features/reports/ui/report_page_support.h"

#include "app_localizations.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// A tray with an arrow into it, in the given colour.
QPixmap reportDownloadIcon(const QColor& color, int size) {
    // The pixmap has twice the pixels in each direction for sharp edges on dense screens, while
    // drawing uses logical units: size 18 gives 36 by 36 pixels but coordinates from 0 to 18.
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the icon; at size 18 it is 2 units wide.
    QPen pen(color, size / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const qreal s = size;
    painter.drawLine(QPointF(s / 2, s * 0.12), QPointF(s / 2, s * 0.62));
    QPainterPath head;
    head.moveTo(s * 0.28, s * 0.42);
    head.lineTo(s / 2, s * 0.64);
    head.lineTo(s * 0.72, s * 0.42);
    painter.drawPath(head);
    QPainterPath tray;
    tray.moveTo(s * 0.15, s * 0.72);
    tray.lineTo(s * 0.15, s * 0.86);
    tray.lineTo(s * 0.85, s * 0.86);
    tray.lineTo(s * 0.85, s * 0.72);
    painter.drawPath(tray);
    return pixmap;
}

// Returns a copy, so the caller's configuration does not change with the session. Use
// reportHasUserConfig to tell an empty result from a loaded one.
UserConfig reportUserConfig(const QWidget* widget) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session && session->userConfig() ? *session->userConfig() : UserConfig();
}

bool reportHasUserConfig(const QWidget* widget) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session && session->userConfig();
}

// The button comes without a parent or a click handler; the page adds both.
QToolButton* reportRefreshButton(const QString& objectName) {
    auto* refresh = new QToolButton;
    refresh->setObjectName(objectName);
    refresh->setIcon(appIcon(AppIcon::refresh, themeColor(ColorRole::onSurfaceVariant)));
    refresh->setToolTip(AppLocalizations::current().commonRefresh() + QStringLiteral(" (F5)"));
    refresh->setAutoRaise(true);
    return refresh;
}

QWidget* reportStateBody(const std::optional<QString>& rangeNotice, bool loading,
                         const std::optional<QString>& error, const std::function<QWidget*()>& content,
                         const std::function<void(bool showLoading)>& onRefresh) {
    // The notice comes before the loading check, so a range that is too long never shows progress.
    if (rangeNotice) {
        return new FullPageNotice(
            {.type = MessageType::warning, .text = *rangeNotice, .docsPage = DocsPage::reports});
    }
    if (loading) {
        return new FullScreenProgress;
    }
    if (error) {
        auto* notice = new FullPageNotice({.type = MessageType::error,
                                           .text = *error,
                                           .onRefresh = onRefresh,
                                           .docsPage = DocsPage::reports});
        notice->setObjectName(QStringLiteral("report_error_notice"));
        return notice;
    }
    return content();
}

QWidget* reportNoDataNotice() {
    return new FullPageNotice(
        {.type = MessageType::info, .text = QStringLiteral("No data found"), .docsPage = DocsPage::reports});
}

// The old body is hidden at once but deleted later, because the swap may be started by its own
// Refresh button, whose signal must finish first. body may be null on the first call; next must
// not be.
void replaceReportBody(QVBoxLayout* holder, QWidget*& body, QWidget* next) {
    if (body) {
        holder->removeWidget(body);
        body->hide();
        body->deleteLater();
    }
    body = next;
    holder->addWidget(body);
}

QString reportSecondaryStyle() {
    return QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant));
}
