#pragma once

#include <QObject>

#include <memory>

class ClockTimer;
class QAbstractScrollArea;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScrollBar;

// The horizontal scrollbar of wide grids: a 12-pixel rounded thumb without track, shown while the grid
// scrolls and fading out 600 ms after scrolling stops.
class GridHorizontalScrollbar : public QObject {
    Q_OBJECT
public:
    explicit GridHorizontalScrollbar(QAbstractScrollArea* grid);

    bool isShown() const;

    static constexpr int kFadeDelayMs = 600;
    static constexpr int kFadeDurationMs = 300;

private:
    void showNow();
    void fadeOut();

    QScrollBar* bar_;
    QGraphicsOpacityEffect* opacity_;
    QPropertyAnimation* fade_;
    std::shared_ptr<ClockTimer> delay_;
};
