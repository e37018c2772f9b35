#pragma once

#include <QColor>
#include <QFrame>
#include <QSizeF>
#include <QString>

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

// The agency a booking came through, as a small chip in the agency's colour with its label (tooltip: the
// whole label). A front-desk booking (empty code) gets a hidden chip that takes no space.
class OtaChip : public QFrame {
    Q_OBJECT
public:
    explicit OtaChip(const QString& code, QWidget* parent = nullptr);
};
