/*
 * Switches a tool button between icon with text and icon alone by the width of the window it sits
 * in. follow() finds that window, moves the event filter to it and applies the style; it runs at
 * construction, on a new parent, on show and on each resize of the window.
 */
#include "shared/ui/responsive_button.h"

#include "shared/ui/mnemonic_text.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QEvent>

ResponsiveButton::ResponsiveButton(const QString& label, const QIcon& icon, std::optional<QColor> color,
                                   QWidget* parent)
    : QToolButton(parent), label_(label), color_(color) {
    setObjectName(QStringLiteral("responsive_button"));
    setIcon(icon);
    setIconSize(QSize(20, 20));
    // Escaped because a button reads an ampersand as a shortcut mark; the tooltip uses the label
    // as given.
    setText(escapeMnemonic(label));
    setCursor(Qt::PointingHandCursor);
    setFont(themeFont(TextRole::labelLarge));
    QColor hover = themeColor(ColorRole::onSurface);
    hover.setAlphaF(0.08);
    // The radius of 20 is half of the least height, 24 plus 8 above and below, which makes the
    // ends round.
    setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; border-radius: 20px;"
                                 " padding: 8px 12px; min-height: 24px; }"
                                 "QToolButton:hover { background: %3; }")
                      .arg(color_ ? cssColor(*color_) : QStringLiteral("transparent"),
                           themeColorName(ColorRole::onSurface),
                           color_ ? cssColor(color_->darker(108)) : cssColor(hover)));
    follow();
}

bool ResponsiveButton::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        follow();
    }
    return QToolButton::event(event);
}

bool ResponsiveButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        follow();
    }
    return QToolButton::eventFilter(watched, event);
}

void ResponsiveButton::follow() {
    QWidget* host = window();
    // Without a parent the button is its own window, so there is nothing to watch yet. After a
    // move, the filter leaves the former window so that its resizes no longer count.
    if (host != this && host != watchedWindow_) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = host;
        watchedWindow_->installEventFilter(this);
    }
    compact_ = host != this && !isWideWindow(this);
    setToolButtonStyle(compact_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    setToolTip(compact_ ? label_ : QString());
}
