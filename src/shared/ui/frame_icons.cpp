/*
 * Draws each icon as vector strokes on a grid of 24 by 24 units and returns it as a pixmap icon.
 * frameIcon prepares a transparent pixmap and scales the painter from the grid to the wanted size,
 * then paint sets the pen and draws the chosen shape. The drawing helpers rely on that scale and
 * pen, so new shapes should use grid coordinates too.
 */
#include "shared/ui/frame_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawEye(QPainter& p, bool crossed) {
    QPainterPath eye;
    eye.moveTo(2, 12);
    // A quadratic curve goes halfway to its control point, so the lids peak at y = 7 and y = 17,
    // not at 2 and 22.
    eye.quadTo(12, 2, 22, 12);
    eye.quadTo(12, 22, 2, 12);
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
    if (crossed) {
        p.drawLine(QPointF(4, 3), QPointF(20, 21));
    }
}

void drawGlobe(QPainter& p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawEllipse(QPointF(12, 12), 4, 9);
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    // At 5 units from the centre the circle of radius 9 is about 7.5 wide to each side, so lines
    // reaching 7 to each side stay inside it.
    p.drawLine(QPointF(5, 7), QPointF(19, 7));
    p.drawLine(QPointF(5, 17), QPointF(19, 17));
}

void drawPhone(QPainter& p) {
    QPainterPath path;
    path.moveTo(6, 3);
    path.lineTo(9, 3);
    path.lineTo(10.5, 8);
    path.lineTo(8.5, 10);
    path.cubicTo(9.5, 12.5, 11.5, 14.5, 14, 15.5);
    path.lineTo(16, 13.5);
    path.lineTo(21, 15);
    path.lineTo(21, 18);
    path.cubicTo(21, 19.5, 19.5, 21, 18, 21);
    path.cubicTo(10, 20.5, 3.5, 14, 3, 6);
    path.cubicTo(3, 4.5, 4.5, 3, 6, 3);
    p.drawPath(path);
}

void drawBadge(QPainter& p, const QColor& color) {
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
        const double angle = i * M_PI / 8;
        // Sixteen points, 22.5 degrees apart, alternate between the two radii and give a star with
        // eight tips. The first is at (22.5, 12).
        const double radius = (i % 2 == 0) ? 10.5 : 8.5;
        const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    p.fillPath(star, color);
    // Replaces the pen set by paint, as a mark in the badge's own colour would vanish against its
    // fill.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 7), QPointF(12, 13));
    // The round cap turns this single point into a dot as wide as the pen.
    p.drawPoint(QPointF(12, 16.5));
}

void paint(QPainter& p, FrameIcon icon, const QColor& color) {
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case FrameIcon::menu:
            for (int y : {6, 12, 18}) {
                p.drawLine(QPointF(3, y), QPointF(21, y));
            }
            break;
        case FrameIcon::arrowBack:
            p.drawLine(QPointF(20, 12), QPointF(4, 12));
            p.drawLine(QPointF(4, 12), QPointF(11, 5));
            p.drawLine(QPointF(4, 12), QPointF(11, 19));
            break;
        case FrameIcon::visibility:
            drawEye(p, false);
            break;
        case FrameIcon::visibilityOff:
            drawEye(p, true);
            break;
        case FrameIcon::language:
            drawGlobe(p);
            break;
        case FrameIcon::phone:
            drawPhone(p);
            break;
        case FrameIcon::download:
            p.drawLine(QPointF(12, 3), QPointF(12, 15));
            p.drawLine(QPointF(6, 10), QPointF(12, 16));
            p.drawLine(QPointF(18, 10), QPointF(12, 16));
            p.drawLine(QPointF(4, 20), QPointF(20, 20));
            break;
        case FrameIcon::newReleases:
            drawBadge(p, color);
            break;
    }
}

}  // namespace

QIcon frameIcon(FrameIcon icon, const QColor& color, int size) {
    const qreal ratio = 2.0;
    // Two pixels per unit of size keep the icon sharp on dense screens: size 24 gives 48 by 48
    // pixels, still drawn in coordinates from 0 to 24.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    paint(painter, icon, color);
    painter.end();
    return QIcon(pixmap);
}
