/*
 * Fills the triangle between the top-left, top-right and bottom-right corners in one colour,
 * scaled to the given size.
 */
#include "shared/ui/corner_triangle_painter.h"

#include <QPainter>
#include <QPainterPath>

void CornerTrianglePainter::paint(QPainter& painter, const QSizeF& size) const {
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(size.width(), 0);
    triangle.lineTo(size.width(), size.height());
    triangle.closeSubpath();
    painter.fillPath(triangle, color_);
}
