/*
 * Builds one clickable row out of labels and turns a left click, Return, Enter or Space into a
 * call of the stored action. The constructor lays out the children once; after that the event
 * handlers share just the action and the hover flag. Entering and leaving switch that flag and ask
 * for a repaint, and painting reads it together with the focus to tint the background.
 */
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

ListTileArrowed::ListTileArrowed(const QString& title, std::function<void()> onTap, const QString& subtitle,
                                 const QIcon& leading, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("list_tile_arrowed"));
    setCursor(Qt::PointingHandCursor);
    // Keys reach keyPressEvent() only while the tile has the focus, which this policy grants by
    // Tab and by click.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(48);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(16);
    // Without an icon no label is added, so the title starts at the left edge instead of after an
    // empty slot.
    if (!leading.isNull()) {
        auto* icon = plainLabel();
        icon->setPixmap(leading.pixmap(24, 24));
        layout->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = plainLabel(title);
    titleLabel->setObjectName(QStringLiteral("list_tile_title"));
    titleLabel->setFont(themeFont(TextRole::titleMedium));
    elideLabel(titleLabel);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = plainLabel(subtitle);
        subtitleLabel->setObjectName(QStringLiteral("list_tile_subtitle"));
        subtitleLabel->setFont(themeFont(TextRole::bodyMedium));
        subtitleLabel->setStyleSheet(
            QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        subtitleLabel->setWordWrap(true);
        texts->addWidget(subtitleLabel);
    }
    layout->addLayout(texts, 1);
    auto* chevron = plainLabel();
    chevron->setPixmap(appIconPixmap(AppIcon::chevronRight, themeColor(ColorRole::onSurfaceVariant), 24));
    layout->addWidget(chevron);
}

void ListTileArrowed::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on the release inside the tile, so dragging off before letting go cancels the click. An
    // empty action is skipped, since calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

void ListTileArrowed::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && onTap_) {
        onTap_();
        return;
    }
    // Other keys, and these three while no action is set, go to the base class, which leaves them
    // to the parent.
    QWidget::keyPressEvent(event);
}

void ListTileArrowed::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ListTileArrowed::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ListTileArrowed::paintEvent(QPaintEvent*) {
    if (!hovered_ && !hasFocus()) {
        return;
    }
    QPainter painter(this);
    QColor overlay = themeColor(ColorRole::onSurface);
    // Focus wins over hover when both hold. No focus handler is needed for the repaint, as QWidget
    // updates itself when the focus comes or goes.
    overlay.setAlphaF(hasFocus() ? 0.10 : 0.06);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(overlay);
    painter.drawRoundedRect(rect(), 4, 4);
}
