/*
 * Paints a clickable area around whatever its layout holds: background first, then the highlight
 * while hovered or pressed, then the focus ring. Its size hints come from that layout, and are
 * zero without one.
 */
#include "shared/ui/tap_area.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>

TapArea::TapArea(QColor highlight, int radius, QWidget* parent)
    : QAbstractButton(parent), highlight_(highlight), radius_(radius) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize TapArea::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize(0, 0);
}

QSize TapArea::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

void TapArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (background_.isValid()) {
        painter.setBrush(background_);
        painter.drawRoundedRect(rect(), radius_, radius_);
    }
    if (underMouse() || isDown()) {
        painter.setBrush(highlight_);
        painter.drawRoundedRect(rect(), radius_, radius_);
    }
    if (hasFocus()) {
        QColor ring = highlight_;
        // The ring is the highlight at four times its opacity, capped at full: 0.1 becomes 0.4,
        // while 0.3 becomes 1.
        ring.setAlphaF(std::min(1.0f, highlight_.alphaF() * 4));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius_, radius_);
    }
}

void TapArea::keyPressEvent(QKeyEvent* event) {
    // Return and Enter click at once; other keys, Space among them, go to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
