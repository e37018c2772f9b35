/*
 * Draws a checkable button as a track with a thumb, all from the state held by QAbstractButton:
 * checked, enabled, pressed, hovered and focused. Each paint layers track, halo, thumb and focus
 * ring in that order.
 */
#include "shared/ui/toggle_switch.h"

#include "shared/ui/theme_roles.h"

#include <QKeyEvent>
#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize ToggleSwitch::sizeHint() const {
    // After the inset of 4 in paintEvent() this leaves a track of 50 by 30, so its ends have a
    // radius of 15.
    return {58, 38};
}

// The track sits 3 pixels inside the widget, leaving room for the focus ring around it.
void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(4, 4, -4, -4);
    const qreal radius = track.height() / 2;
    const bool on = isChecked();
    QColor faded = themeColor(ColorRole::onSurface);
    faded.setAlphaF(0.12);
    QColor mark = themeColor(ColorRole::onSurface);
    mark.setAlphaF(0.38);
    // Disabled is tested before on, so a disabled switch has the same faded track either way and
    // only its thumb tells the state.
    const QColor trackColor = !isEnabled() ? faded
                              : on         ? themeColor(ColorRole::primary)
                                           : themeColor(ColorRole::surfaceContainerHighest);
    painter.setPen(on || !isEnabled() ? QPen(Qt::NoPen) : QPen(themeColor(ColorRole::outline), 2));
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, radius, radius);
    // With a track 30 high the thumb is 22 across when on or pressed and 14 when off. Its centre
    // lies at x 54 - 15 = 39 when on and 4 + 15 = 19 when off.
    const qreal thumb = on || isDown() ? track.height() - 8 : track.height() - 16;
    const qreal centreX = on ? track.right() - radius : track.left() + radius;
    if (isEnabled() && (underMouse() || isDown())) {
        QColor halo = themeColor(on ? ColorRole::primary : ColorRole::onSurface);
        halo.setAlphaF(isDown() ? 0.16 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        // Two pixels larger than the track's end and drawn before the thumb, so the halo shows
        // around both.
        painter.drawEllipse(QPointF(centreX, track.center().y()), radius + 2, radius + 2);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(!isEnabled() ? (on ? themeColor(ColorRole::surface) : mark)
                     : on         ? themeColor(ColorRole::onPrimary)
                                  : themeColor(ColorRole::outline));
    painter.drawEllipse(QPointF(centreX, track.center().y()), thumb / 2, thumb / 2);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(themeColor(ColorRole::primary), 2));
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // toggle() emits toggled() but not clicked(), unlike Space or the mouse, so code that must
        // notice every change should listen to toggled().
        toggle();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
