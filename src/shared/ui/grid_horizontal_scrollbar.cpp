/*
 * Shows the bar at full opacity whenever the grid's horizontal value changes and lets it vanish
 * again once the value has rested. Each change cancels the pending delay and any running fade,
 * then starts a new delay, whose callback starts the fade. Only the opacity changes, so the bar
 * keeps its place in the grid throughout.
 */
#include "shared/ui/grid_horizontal_scrollbar.h"

#include "core/clock.h"
#include "shared/ui/theme_roles.h"

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>

GridHorizontalScrollbar::GridHorizontalScrollbar(QAbstractScrollArea* grid)
    : QObject(grid),
      bar_(grid->horizontalScrollBar()),
      opacity_(new QGraphicsOpacityEffect(bar_)),
      fade_(new QPropertyAnimation(opacity_, "opacity", this)) {
    setObjectName(QStringLiteral("grid_horizontal_scrollbar"));
    bar_->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: transparent; height: 12px; margin: 0; }"
                       "QScrollBar::handle:horizontal { background: %1; border-radius: 6px;"
                       " min-width: 18px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal"
                       " { background: transparent; }")
            .arg(themeColorName(ColorRole::outlineVariant)));
    opacity_->setOpacity(0.0);
    bar_->setGraphicsEffect(opacity_);
    fade_->setDuration(kFadeDurationMs);
    fade_->setEndValue(0.0);
    connect(bar_, &QScrollBar::valueChanged, this, [this] {
        showNow();
        // The timer may fire after this object is gone, so its callback checks a guarded pointer.
        // Steps at 0 ms and 400 ms start the fade at 1000 ms, not at 600.
        QPointer<GridHorizontalScrollbar> self(this);
        delay_ = Clock::instance().startTimer(std::chrono::milliseconds(kFadeDelayMs), [self] {
            if (self) {
                self->fadeOut();
            }
        });
    });
}

bool GridHorizontalScrollbar::isShown() const {
    return opacity_->opacity() > 0.0;
}

void GridHorizontalScrollbar::showNow() {
    if (delay_) {
        delay_->cancel();
    }
    // Stopped before the opacity is set: a fade still running would overwrite the 1.0 on its next
    // step.
    fade_->stop();
    opacity_->setOpacity(1.0);
}

void GridHorizontalScrollbar::fadeOut() {
    fade_->setStartValue(opacity_->opacity());
    fade_->start();
}
