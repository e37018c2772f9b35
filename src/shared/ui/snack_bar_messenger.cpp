#include "shared/ui/snack_bar_messenger.h"

#include "shared/ui/app_snack_bar.h"
#include "shared/ui/window_width.h"

#include <QEvent>
#include <QWidget>

namespace {
constexpr int kMargin = 12;
}

SnackBarMessenger::SnackBarMessenger(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("snack_bar_messenger"));
    window->installEventFilter(this);
}

SnackBarMessenger* SnackBarMessenger::of(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* existing = window->findChild<SnackBarMessenger*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new SnackBarMessenger(window);
}

void SnackBarMessenger::showSnackBar(SnackBar* bar) {
    bar->hide();
    bar->setParent(window_);
    waiting_.enqueue(bar);
    if (!current_) {
        showNext();
    }
}

void SnackBarMessenger::hideCurrentSnackBar() {
    if (current_) {
        current_->dismiss();
    }
}

void SnackBarMessenger::showNext() {
    while (!waiting_.isEmpty() && !current_) {
        current_ = waiting_.dequeue();
    }
    if (!current_) {
        return;
    }
    SnackBar* bar = current_;
    connect(bar, &SnackBar::closed, this, [this, bar] {
        bar->deleteLater();
        if (current_ == bar) {
            current_ = nullptr;
        }
        showNext();
    });
    place();
    bar->show();
    bar->raise();
    bar->start();
}

void SnackBarMessenger::place() {
    if (!current_) {
        return;
    }
    const int width = std::min(window_->width() - 2 * kMargin, kMaxContentWidth);
    const int height =
        current_->heightForWidth(width) > 0 ? current_->heightForWidth(width) : current_->sizeHint().height();
    current_->setGeometry((window_->width() - width) / 2, window_->height() - height - kMargin, width,
                          height);
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        place();
    } else if (watched == window_ && event->type() == QEvent::ChildAdded && current_) {
        current_->raise();
    }
    return QObject::eventFilter(watched, event);
}
