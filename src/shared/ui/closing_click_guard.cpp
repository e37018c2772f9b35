#include "shared/ui/closing_click_guard.h"

#include "core/clock.h"
#include "router/ui/navigator.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>

namespace {

QPointer<ClosingClickGuard> installedClosingClickGuard;

int doubleClickInterval() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// A second press that moved less than a drag needs still belongs to the click before it, even when the hand
// moved a little more than the platform allows for a double click.
int sameSpotDistance() {
    const QStyleHints* hints = QGuiApplication::styleHints();
    return std::max(hints->mouseDoubleClickDistance(), hints->startDragDistance());
}

bool withinDoubleClickInterval(const QDateTime& since) {
    const qint64 elapsed = since.msecsTo(Clock::instance().now());
    return elapsed >= 0 && elapsed < doubleClickInterval();
}

}  // namespace

void ClosingClickGuard::install() {
    if (installedClosingClickGuard || !qApp) {
        return;
    }
    installedClosingClickGuard = new ClosingClickGuard(qApp);
    qApp->installEventFilter(installedClosingClickGuard);
    Navigator::setPageClosingHandler(&ClosingClickGuard::pageClosing);
}

void ClosingClickGuard::pageClosing(QWidget* window) {
    if (installedClosingClickGuard && window) {
        installedClosingClickGuard->closing(window);
    }
}

void ClosingClickGuard::closing(QWidget* beneath) {
    if (lastPress_ && beneath && withinDoubleClickInterval(lastPress_->at)) {
        closingPress_ = lastPress_;
        beneath_ = beneath;
    }
}

bool ClosingClickGuard::dropsPress(const QObject* receiver, const QMouseEvent* press) {
    if (!closingPress_) {
        return false;
    }
    if (!beneath_ || !withinDoubleClickInterval(closingPress_->at)) {
        closingPress_.reset();
        return false;
    }
    const QPoint moved = press->globalPosition().toPoint() - closingPress_->globalPosition;
    return moved.manhattanLength() <= sameSpotDistance() && landsBeneath(receiver);
}

// A window opened since (a dialog asked for again) takes its clicks: it was not beneath what closed.
bool ClosingClickGuard::landsBeneath(const QObject* receiver) const {
    if (receiver->isWidgetType()) {
        return static_cast<const QWidget*>(receiver)->window() == beneath_;
    }
    return receiver == beneath_->windowHandle();
}

// Mouse events pass the filter once for the window and once for the widget that receives them; both see
// the same decision, and an event dropped for the window never reaches a widget.
bool ClosingClickGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* press = static_cast<const QMouseEvent*>(event);
            if (dropsPress(watched, press)) {
                droppedButtons_ |= press->button();
                return true;
            }
            lastPress_ = Press{Clock::instance().now(), press->globalPosition().toPoint()};
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* release = static_cast<const QMouseEvent*>(event);
            if (droppedButtons_.testFlag(release->button())) {
                droppedButtons_.setFlag(release->button(), false);
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            lastPress_.reset();
            break;
        case QEvent::Hide: {
            // A dialog hidden by the program has finished (a window system's hide is a minimised window).
            const auto* dialog = qobject_cast<const QDialog*>(watched);
            if (dialog && dialog->isWindow() && dialog->parentWidget() && !event->spontaneous()) {
                closing(dialog->parentWidget()->window());
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
