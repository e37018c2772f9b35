/*
 * Queues the snack bars of one window and lets them out one by one. showSnackBar() adds a bar to
 * waiting_, showNext() makes it current_, sizes and shows it, and the bar's closed signal leads
 * back to showNext(). eventFilter() calls place() again when the window resizes or one of its
 * dialogs appears, moves or goes away.
 */
#include "shared/ui/snack_bar_messenger.h"

#include "shared/ui/app_snack_bar.h"
#include "shared/ui/window_width.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QRect>
#include <QVariant>
#include <QWidget>

namespace {
constexpr int kMargin = 12;
}

// The window is both parent and target, so the messenger dies with it. Events of the window arrive
// through both filters, so the reactions in eventFilter() have to bear running twice.
SnackBarMessenger::SnackBarMessenger(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("snack_bar_messenger"));
    window->installEventFilter(this);
    // Dialogs are windows of their own: their showing, moving and closing is seen application-wide.
    qApp->installEventFilter(this);
}

SnackBarMessenger* SnackBarMessenger::of(QWidget* widget) {
    QWidget* window = widget->window();
    // Only direct children count: a dialog parented to this window can have its own messenger,
    // which a recursive search would return by mistake.
    if (auto* existing = window->findChild<SnackBarMessenger*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new SnackBarMessenger(window);
}

SnackBar* SnackBarMessenger::showSnackBar(const QString& text, MessageType type,
                                          std::optional<int> displaySeconds,
                                          std::optional<SnackBarAction> action) {
    const auto time = displaySeconds ? std::chrono::seconds(*displaySeconds) : kDefaultSnackBarTime;
    auto* bar = new SnackBar(text, type, time, std::move(action));
    // An explicit hide keeps a waiting bar from appearing along with its window when that is shown
    // later.
    bar->hide();
    bar->setParent(window_);
    waiting_.enqueue(bar);
    if (!current_) {
        showNext();
    }
    return bar;
}

void SnackBarMessenger::hideCurrentSnackBar() {
    if (current_) {
        current_->dismiss();
    }
}

void SnackBarMessenger::showNext() {
    // A bar deleted while it waited leaves a null pointer. With null and B queued, the first pass
    // leaves current_ null and the second sets B.
    while (!waiting_.isEmpty() && !current_) {
        current_ = waiting_.dequeue();
    }
    if (!current_) {
        return;
    }
    SnackBar* bar = current_;
    connect(bar, &SnackBar::closed, this, [this, bar] {
        bar->deleteLater();
        // deleteLater() leaves the bar alive for now, so current_ must be cleared by hand or
        // showNext() would not take another.
        if (current_ == bar) {
            current_ = nullptr;
        }
        if (grownBy_ > 0) {
            window_->resize(window_->width(), window_->height() - grownBy_);
            grownBy_ = 0;
        }
        showNext();
    });
    // The dialog grows first, because place() measures from the window's bottom edge.
    makeRoomInDialog();
    place();
    bar->show();
    bar->raise();
    bar->start();
}

QRect SnackBarMessenger::pageArea(const QWidget* window) {
    int left = 0;
    for (const QWidget* panel : window->findChildren<QWidget*>()) {
        if (!panel->property(besidePageArea).toBool() || !panel->isVisibleTo(window) || panel->width() <= 0) {
            continue;
        }
        const QRect box(panel->mapTo(window, QPoint(0, 0)), panel->size());
        // Only a panel touching the left edge and narrower than the window counts. In a window
        // 1000 wide, a panel of 240 ends at 239, so the area starts at 240 and is 760 wide.
        if (box.left() <= 0 && box.right() + 1 < window->width()) {
            left = std::max(left, box.right() + 1);
        }
    }
    return QRect(left, 0, window->width() - left, window->height());
}

void SnackBarMessenger::place() {
    if (!current_) {
        return;
    }
    const QRect area = pageArea(window_);
    const int width = std::max(0, std::min(area.width() - 2 * kMargin, kMaxContentWidth));
    const int height =
        current_->heightForWidth(width) > 0 ? current_->heightForWidth(width) : current_->sizeHint().height();
    // QRect::bottom() is the last row inside, hence the + 1. With an area 600 high and a bar of
    // 48, the top is 599 + 1 - 48 - 12 = 540.
    const QRect atBottom(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height - kMargin,
                         width, height);
    current_->setGeometry(clearOfDialogs(atBottom, area));
    // Over the layer that dims the page behind a modal dialog.
    current_->raise();
}

bool SnackBarMessenger::isDialogOfWindow(QObject* object) const {
    auto* dialog = qobject_cast<QDialog*>(object);
    // Follows the chain of openers, so a dialog opened from another dialog of this window counts
    // too.
    for (QWidget* opener = dialog && dialog->isWindow() ? dialog->parentWidget() : nullptr; opener;
         opener = opener->window()->parentWidget()) {
        if (opener->window() == window_) {
            return true;
        }
    }
    return false;
}

QRect SnackBarMessenger::clearOfDialogs(QRect bar, const QRect& area) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !isDialogOfWindow(top)) {
            continue;
        }
        const QRect covered(window_->mapFromGlobal(top->frameGeometry().topLeft()),
                            top->frameGeometry().size());
        if (!covered.intersects(bar)) {
            continue;
        }
        // Above is tried first, then below; with room for neither the bar stays. For a dialog top
        // at 400 and a bar of 48, the bar takes 340 to 387.
        if (covered.top() - kMargin - bar.height() >= area.top()) {
            bar.moveBottom(covered.top() - kMargin - 1);
        } else if (covered.bottom() + kMargin + bar.height() <= area.bottom()) {
            bar.moveTop(covered.bottom() + kMargin + 1);
        }
    }
    return bar;
}

// A dialog grows by the bar while it shows, so the bar sits below the dialog's entries instead of over them.
void SnackBarMessenger::makeRoomInDialog() {
    if (!qobject_cast<QDialog*>(window_) || !current_ || grownBy_ > 0) {
        return;
    }
    const int width = std::min(window_->width() - 2 * kMargin, kMaxContentWidth);
    const int height =
        current_->heightForWidth(width) > 0 ? current_->heightForWidth(width) : current_->sizeHint().height();
    const int before = window_->height();
    window_->resize(window_->width(), before + height + kMargin);
    // Records the growth that really happened, as a maximum height can limit the resize; the
    // closed handler takes off just this much.
    grownBy_ = std::max(0, window_->height() - before);
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (current_ && watched != window_ &&
        (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) &&
        isDialogOfWindow(watched)) {
        // Once the dialog has settled, and after the dim layer it lays over the window.
        QMetaObject::invokeMethod(this, &SnackBarMessenger::place, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
    if (watched == window_ && event->type() == QEvent::Resize) {
        place();
    } else if (watched == window_ && event->type() == QEvent::ChildAdded && current_) {
        current_->raise();
    }
    return QObject::eventFilter(watched, event);
}
