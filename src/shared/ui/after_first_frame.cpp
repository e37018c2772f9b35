#include "shared/ui/after_first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kFirstFrameFallbackMs = 1000;

// Runs the action on the next turn of the loop, when the frame that was being painted has been handed over.
void runOnNextTurn(QWidget* context, std::function<void()> action) {
    if (context) {
        QTimer::singleShot(0, context, std::move(action));
    }
}

// Lives on the window until its first expose (or the fallback), then runs the action once.
class FirstExposeWatcher : public QObject {
public:
    FirstExposeWatcher(QWindow* window, QWidget* context, std::function<void()> action)
        : QObject(window), context_(context), action_(std::move(action)) {
        window->installEventFilter(this);
        QTimer::singleShot(kFirstFrameFallbackMs, this, [this] { finish(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            finish();
        }
        return false;
    }

private:
    void finish() {
        if (done_) {
            return;
        }
        done_ = true;
        parent()->removeEventFilter(this);
        // The expose paints the frame after this filter.
        runOnNextTurn(context_.data(), std::move(action_));
        deleteLater();
    }

    QPointer<QWidget> context_;
    std::function<void()> action_;
    bool done_ = false;
};

// Lives on a widget of a window already on screen until the widget is next painted (or the fallback), then
// runs the action once. A timer of no delay would run before the widget's paint, which Qt posts at a lower
// priority.
class NextPaintWatcher : public QObject {
public:
    NextPaintWatcher(QWidget* widget, std::function<void()> action)
        : QObject(widget), action_(std::move(action)) {
        widget->installEventFilter(this);
        widget->update();
        QTimer::singleShot(kFirstFrameFallbackMs, this, [this] { finish(); });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            finish();
        }
        return false;
    }

private:
    void finish() {
        if (done_) {
            return;
        }
        done_ = true;
        auto* widget = static_cast<QWidget*>(parent());
        widget->removeEventFilter(this);
        runOnNextTurn(widget, std::move(action_));
        deleteLater();
    }

    std::function<void()> action_;
    bool done_ = false;
};

}  // namespace

void afterFirstFrame(QWidget* widget, std::function<void()> action) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    if (!window || !widget->isVisible()) {
        runOnNextTurn(widget, std::move(action));
    } else if (window->isExposed()) {
        new NextPaintWatcher(widget, std::move(action));
    } else {
        new FirstExposeWatcher(window, widget, std::move(action));
    }
}
