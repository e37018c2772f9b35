#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// Paints an agency's corner flag: the half of the square above its diagonal from the top-left to the
// bottom-right corner, so the flag fills the top-right corner.
class CornerTrianglePainter {
public:
    explicit CornerTrianglePainter(QColor color) : color_(color) {}

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const CornerTrianglePainter& previous) const { return previous.color_ != color_; }

private:
    QColor color_;
};
