#include "router/ui/navigator.h"

#include "router/ui/visual_tab_order.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <utility>

namespace {

std::function<void(QWidget*)>& pageClosingHandler() {
    static std::function<void(QWidget*)> handler;
    return handler;
}

void pageClosing(QWidget* window) {
    if (pageClosingHandler()) {
        pageClosingHandler()(window);
    }
}

Navigator::PageStateCarrier& pageStateCarrier() {
    static Navigator::PageStateCarrier carrier;
    return carrier;
}

// A child of the page, so that its hooks go with it.
class PageRebuildHooksHolder : public QObject {
public:
    PageRebuildHooksHolder(QObject* page, Navigator::RebuildHooks hooks)
        : QObject(page), hooks(std::move(hooks)) {}
    Navigator::RebuildHooks hooks;
};

PageRebuildHooksHolder* rebuildHooksHolderOf(const QWidget* page) {
    if (!page) {
        return nullptr;
    }
    for (QObject* child : page->children()) {
        if (auto* holder = dynamic_cast<PageRebuildHooksHolder*>(child)) {
            return holder;
        }
    }
    return nullptr;
}

}  // namespace

Navigator::Navigator(QString debugLabel, QWidget* parent)
    : QStackedWidget(parent), debugLabel_(std::move(debugLabel)) {
    setObjectName(debugLabel_);
    connect(qApp, &QApplication::focusChanged, this, &Navigator::followFocus);
}

// A focused widget of the page that goes away (a body rebuilt after a save, a page popped by Escape) would
// hand the keyboard to the next widget in the window's tab order, often the side menu, or to none: the page's
// keys (Escape to go back) would then stop working. The keyboard stays on the page shown instead. A focus the
// user moves out of the page themselves, by click or Tab, leaves a visible widget behind and is kept.
void Navigator::followFocus(QWidget* old, QWidget* now) {
    noteDisplacement(old, now);
    if (now && isAncestorOf(now)) {
        lastFocusInside_ = now;
        focusWasInside_ = true;
        // Only the stack whose page holds the widget keeps its place; the stacks around it hold it in a
        // frame.
        if (Navigator::of(now) == this) {
            spotWidget_ = now;
            spot_ = {now->objectName(), {}};
            for (QWidget* up = now->parentWidget(); up && up != this; up = up->parentWidget()) {
                spot_.blocks.append(up);
            }
        }
        return;
    }
    if (refocusQueued_ || (now && now->window() != window())) {
        return;
    }
    // The keyboard comes back from another window (a dialog closed) while the widget of the page it came from
    // went away meanwhile (the page rebuilt behind the dialog): Qt gives it to the first widget of the
    // window.
    if (now && (!old || old->window() != window()) && focusWasInside_ &&
        (!lastFocusInside_ || !lastFocusInside_->isVisible())) {
        refocusQueued_ = true;
        QTimer::singleShot(0, this, &Navigator::keepFocusOnPage);
        return;
    }
    if (!old || !isAncestorOf(old)) {
        return;
    }
    if (now && old->isVisible()) {
        // The user took the keyboard out of the stack: it is theirs to keep.
        focusWasInside_ = false;
        return;
    }
    // The focused widget was hidden or is being deleted; focus on no widget may also mean the window went
    // inactive (told apart once this has run).
    refocusQueued_ = true;
    QTimer::singleShot(0, this, &Navigator::keepFocusOnPage);
}

void Navigator::noteDisplacement(QWidget* old, QWidget* now) {
    if (!old || old != spotWidget_ || displaced_) {
        return;
    }
    // The widget stopped taking the keyboard without the user moving it: it was disabled while its action
    // runs, hidden or deleted as it rebuilds its block (a focus on no widget while the window stays active).
    const bool wentAway =
        !old->isVisible() || !old->isEnabled() || (!now && QApplication::activeWindow() == window());
    if (wentAway) {
        displace(spot_);
        return;
    }
    if (now && isAncestorOf(now)) {
        return;
    }
    // The keyboard left the page from a widget that still looks whole: one being deleted hands it to the
    // window. Told apart once the deletion has run.
    const QPointer<QWidget> leaving(old);
    QTimer::singleShot(0, this, [this, leaving, spot = spot_] {
        if (!displaced_ && (!leaving || !leaving->isVisible())) {
            displace(spot);
        }
    });
}

void Navigator::displace(const KeyboardSpot& spot) {
    displaced_ = spot;
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, &Navigator::returnKeyboard);
    // Meanwhile the keyboard stays on the page, whatever Qt gave it to.
    if (!refocusQueued_) {
        refocusQueued_ = true;
        QTimer::singleShot(0, this, &Navigator::keepFocusOnPage);
    }
}

void Navigator::forgetDisplacement() {
    displaced_.reset();
    qApp->removeEventFilter(this);
}

// The keyboard comes back to the control itself once it stands again (enabled again, or built anew in the
// rebuilt block), else to the block's next-step button once that shows.
void Navigator::returnKeyboard() {
    returnQueued_ = false;
    if (!displaced_) {
        return;
    }
    QWidget* page = currentWidget();
    QWidget* block = nullptr;
    for (const QPointer<QWidget>& up : std::as_const(displaced_->blocks)) {
        if (up && page && (up == page || page->isAncestorOf(up))) {
            block = up;
            break;
        }
    }
    if (!block) {
        // The page the keyboard was on is gone from view.
        forgetDisplacement();
        return;
    }
    if (!block->isVisible()) {
        return;
    }
    QWidget* target = nullptr;
    QWidget* nextStep = nullptr;
    for (QWidget* candidate : block->findChildren<QWidget*>()) {
        if (!candidate->isVisible() || !candidate->isEnabled() ||
            (candidate->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || candidate->window() != window()) {
            continue;
        }
        if (!displaced_->name.isEmpty() && candidate->objectName() == displaced_->name) {
            target = candidate;
            break;
        }
        if (!nextStep && candidate->property(nextStepProperty).toBool()) {
            nextStep = candidate;
        }
    }
    if (!target) {
        target = nextStep;
    }
    if (target) {
        forgetDisplacement();
        target->setFocus(Qt::OtherFocusReason);
    }
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
    if (!displaced_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            // The user moves on: the keyboard is theirs to place.
            if (const auto* widget = qobject_cast<QWidget*>(watched);
                widget && widget->window() == window()) {
                forgetDisplacement();
            }
            break;
        case QEvent::Show:
        case QEvent::EnabledChange:
            if (!returnQueued_) {
                if (const auto* widget = qobject_cast<QWidget*>(watched);
                    widget && widget->window() == window()) {
                    returnQueued_ = true;
                    QTimer::singleShot(0, this, &Navigator::returnKeyboard);
                }
            }
            break;
        default:
            break;
    }
    return false;
}

void Navigator::markNextStep(QWidget* button) {
    if (button) {
        button->setProperty(nextStepProperty, true);
    }
}

bool Navigator::focusNextPrevChild(bool next) {
    QWidget* from = QApplication::focusWidget();
    // A widget hidden with the keyboard hands it on from where it stood: its nearest part still shown.
    while (from && !from->isWindow() && !from->isVisible()) {
        from = from->parentWidget();
    }
    if (from && from->window() == window()) {
        if (QWidget* to = nextInVisualOrder(from, next)) {
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QStackedWidget::focusNextPrevChild(next);
}

void Navigator::keepFocusOnPage() {
    refocusQueued_ = false;
    QWidget* page = currentWidget();
    QWidget* focus = QApplication::focusWidget();
    if (!page || !isVisible() || !window()->isActiveWindow() ||
        (focus && (focus->window() != window() || isAncestorOf(focus)))) {
        return;
    }
    page->setFocus(Qt::OtherFocusReason);
}

void Navigator::setPageClosingHandler(std::function<void(QWidget* window)> handler) {
    pageClosingHandler() = std::move(handler);
}

Navigator::~Navigator() {
    // The pages deleted after this body still move the focus: the stack no longer follows it.
    disconnect(qApp, nullptr, this, nullptr);
    // Callers awaiting a result are released with nothing when the stack goes away, but only once its pages
    // are gone, the top one first: a caller resumed while its page still stood would go on working in
    // widgets that are about to be destroyed with the window (a list rebuilding its cards), where the guard
    // each keeps on its own widget after the wait now stops it.
    QList<Pushed> pushed = std::exchange(pushed_, {});
    // The keyboard leaves first, while every widget is whole: a widget deleted with the focus would tell
    // the others watching the focus of a move out of widgets half destroyed.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        focus->clearFocus();
    }
    for (auto it = pushed.rbegin(); it != pushed.rend(); ++it) {
        delete it->page.data();
    }
    delete base_.data();
    for (Pushed& entry : pushed) {
        entry.result.complete(QVariant());
    }
}

QWidget* Navigator::build(const PageFactory& factory) {
    QWidget* page = factory ? factory() : new QWidget;
    addWidget(page);
    setCurrentWidget(page);
    return page;
}

void Navigator::discard(QWidget* page) {
    if (page) {
        removeWidget(page);
        page->hide();
        page->deleteLater();
    }
}

void Navigator::setBase(PageFactory factory, QString key, QString location,
                        std::function<void(QWidget* page)> carry) {
    popAll();
    discard(base_);
    baseFactory_ = std::move(factory);
    baseKey_ = std::move(key);
    baseLocation_ = std::move(location);
    base_ = build(baseFactory_);
    if (carry && base_) {
        carry(base_);
    }
}

void Navigator::setPageStateCarrier(PageStateCarrier carrier) {
    pageStateCarrier() = std::move(carrier);
}

std::function<void(QWidget* page)> Navigator::carriedState(const QWidget* old) {
    return old && pageStateCarrier() ? pageStateCarrier()(old) : nullptr;
}

QWidget* Navigator::basePage() const {
    return base_;
}

void Navigator::setRebuildHooks(QWidget* page, RebuildHooks hooks) {
    if (PageRebuildHooksHolder* holder = rebuildHooksHolderOf(page)) {
        holder->hooks = std::move(hooks);
    } else if (page) {
        new PageRebuildHooksHolder(page, std::move(hooks));
    }
}

Navigator::PageFactory Navigator::rebuildFactory(const QWidget* page, PageFactory original) {
    const PageRebuildHooksHolder* holder = rebuildHooksHolderOf(page);
    if (holder && holder->hooks.currentState) {
        if (PageFactory current = holder->hooks.currentState()) {
            return current;
        }
    }
    return original;
}

Completer<QVariant> Navigator::push(PageFactory factory, QString location) {
    Completer<QVariant> result;
    pushEntry(Pushed{std::move(factory), std::move(location), result, nullptr});
    return result;
}

void Navigator::pushRebuilt(const Pushed& entry) {
    pushEntry(Pushed{entry.factory, entry.location, entry.result, nullptr, true, entry.carry});
}

void Navigator::pushEntry(Pushed entry) {
    // Listed before it is built and shown, so the page already knows it can go back.
    pushed_.append(std::move(entry));
    QWidget* page = build(pushed_.last().factory);
    pushed_.last().page = page;
    if (const auto carry = std::exchange(pushed_.last().carry, nullptr)) {
        carry(page);
    }
    // The keyboard follows to the page the user now sees, so that its keys (Escape to go back) work at once,
    // even when the page was opened from a dialog that has closed or the focus was nowhere.
    QWidget* focus = window()->focusWidget();
    if (!focus || !page->isAncestorOf(focus)) {
        page->setFocus(Qt::OtherFocusReason);
    }
    Q_EMIT pagePushed(page);
}

void Navigator::pop(const QVariant& result) {
    if (pushed_.isEmpty()) {
        return;
    }
    pageClosing(window());
    Pushed entry = pushed_.takeLast();
    discard(entry.page);
    QWidget* visible = top();
    if (visible) {
        setCurrentWidget(visible);
    }
    Q_EMIT pagePopped(visible);
    const QPointer<QWidget> uncovered(visible);
    entry.result.complete(result);
    if (entry.rebuilt && uncovered && uncovered == top()) {
        handOverResult(shownPageIn(uncovered), result);
    }
}

QWidget* Navigator::shownPageIn(QWidget* page) {
    // A shell's frame holds a stack of its own: the page it shows is the one the user worked on.
    for (Navigator* holder = Navigator::of(page); page;) {
        Navigator* inner = nullptr;
        for (Navigator* candidate : page->findChildren<Navigator*>()) {
            if (Navigator::of(candidate) == holder) {
                inner = candidate;
                break;
            }
        }
        if (!inner || !inner->top()) {
            return page;
        }
        holder = inner;
        page = inner->top();
    }
    return page;
}

void Navigator::handOverResult(QWidget* caller, const QVariant& result) {
    // The page that awaited this result was replaced by the rebuild, and its wait went with it. The page now
    // in its place takes the result where it says how; any other is built once more, as it stands, so that
    // it loads what the closed page may have changed, as its opener would have after the wait.
    const PageRebuildHooksHolder* holder = rebuildHooksHolderOf(caller);
    if (holder && holder->hooks.pushedPageClosed) {
        const auto closed = holder->hooks.pushedPageClosed;
        closed(result);
    } else if (Navigator* navigator = Navigator::of(caller)) {
        navigator->renew(caller);
    }
}

void Navigator::renew(QWidget* page) {
    PageFactory original;
    Pushed* entry = nullptr;
    if (page && page == base_) {
        original = baseFactory_;
    } else {
        for (Pushed& each : pushed_) {
            if (page && each.page == page) {
                entry = &each;
                original = each.factory;
            }
        }
        if (!entry) {
            return;
        }
    }
    const PageFactory factory = rebuildFactory(page, original);
    if (!factory) {
        return;
    }
    const std::function<void(QWidget*)> carry = carriedState(page);
    const bool shown = currentWidget() == page;
    QWidget* fresh = factory();
    insertWidget(indexOf(page), fresh);
    if (shown) {
        setCurrentWidget(fresh);
    }
    if (entry) {
        entry->page = fresh;
    } else {
        base_ = fresh;
    }
    discard(page);
    if (carry) {
        carry(fresh);
    }
}

void Navigator::popAll() {
    if (!pushed_.isEmpty()) {
        pageClosing(window());
    }
    while (!pushed_.isEmpty()) {
        Pushed entry = pushed_.takeLast();
        discard(entry.page);
        entry.result.complete(QVariant());
    }
    if (base_) {
        setCurrentWidget(base_);
    }
}

QList<Navigator::Pushed> Navigator::takePushed() {
    QList<Pushed> taken = pushed_;
    pushed_.clear();
    for (Pushed& entry : taken) {
        entry.factory = rebuildFactory(entry.page, entry.factory);
        entry.carry = carriedState(entry.page);
        entry.rebuilt = true;
        discard(entry.page);
        entry.page = nullptr;
    }
    if (base_) {
        setCurrentWidget(base_);
    }
    return taken;
}

QWidget* Navigator::top() const {
    for (auto it = pushed_.rbegin(); it != pushed_.rend(); ++it) {
        if (it->page) {
            return it->page;
        }
    }
    return base_;
}

std::optional<QString> Navigator::topLocation() const {
    for (auto it = pushed_.rbegin(); it != pushed_.rend(); ++it) {
        if (!it->location.isEmpty()) {
            return it->location;
        }
    }
    return std::nullopt;
}

Navigator* Navigator::of(const QWidget* widget) {
    for (QObject* object = widget ? widget->parent() : nullptr; object; object = object->parent()) {
        if (auto* navigator = qobject_cast<Navigator*>(object)) {
            return navigator;
        }
    }
    return nullptr;
}

void Navigator::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && canPop()) {
        event->accept();
        pop();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}
