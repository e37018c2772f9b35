#include "shared/ui/after_first_frame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kFirstFrameFallbackMs = 1000;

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
        // The expose paints the frame after this filter: the action runs on the next turn of the loop.
        if (context_) {
            QTimer::singleShot(0, context_.data(), std::move(action_));
        }
        deleteLater();
    }

    QPointer<QWidget> context_;
    std::function<void()> action_;
    bool done_ = false;
};

}  // namespace

void afterFirstFrame(QWidget* widget, std::function<void()> action) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    if (!window || !top->isVisible() || window->isExposed()) {
        QTimer::singleShot(0, widget, std::move(action));
        return;
    }
    new FirstExposeWatcher(window, widget, std::move(action));
}
