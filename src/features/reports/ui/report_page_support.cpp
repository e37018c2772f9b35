#include "features/reports/ui/report_page_support.h"

#include "session/user_config_inherited_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

// A tray with an arrow into it, in the given colour.
QPixmap reportDownloadIcon(const QColor& color, int size) {
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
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

UserConfig reportUserConfig(const QWidget* widget) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session && session->userConfig() ? *session->userConfig() : UserConfig();
}

bool reportHasUserConfig(const QWidget* widget) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session && session->userConfig();
}
