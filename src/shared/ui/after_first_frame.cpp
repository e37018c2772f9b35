#include "shared/ui/after_first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kFirstFrameFallbackMs = 1000;

// Lives on what brings the frame until it does (or the fallback), then runs the action once on the next turn
// of the loop: a window not yet on screen brings it with its first expose, and a widget of a window already
// there with its next paint. The expose paints the frame after this filter, and the paint hands it over after
// it.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QObject* watched, QEvent::Type frameEvent, QWidget* context, std::function<void()> action)
        : QObject(watched), frameEvent_(frameEvent), context_(context), action_(std::move(action)) {
        watched->installEventFilter(this);
        QTimer::singleShot(kFirstFrameFallbackMs, this, [this] { finish(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == frameEvent_ &&
            (frameEvent_ != QEvent::Expose || static_cast<QWindow*>(watched)->isExposed())) {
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
        if (context_) {
            QTimer::singleShot(0, context_.data(), std::move(action_));
        }
        deleteLater();
    }

    QEvent::Type frameEvent_;
    QPointer<QWidget> context_;
    std::function<void()> action_;
    bool done_ = false;
};

}  // namespace

void afterFirstFrame(QWidget* widget, std::function<void()> action) {
    QWindow* window = widget->window()->windowHandle();
    if (!window || !widget->isVisible()) {
        QTimer::singleShot(0, widget, std::move(action));
    } else if (window->isExposed()) {
        // A timer of no delay would run before the widget's paint, which Qt posts at a lower priority. The
        // paint is asked for, so that a widget with nothing left to paint is not waited for until the
        // fallback.
        widget->update();
        new FrameWatcher(widget, QEvent::Paint, widget, std::move(action));
    } else {
        new FrameWatcher(window, QEvent::Expose, widget, std::move(action));
    }
}
