#include "shared/ui/page_carry_over.h"

#include "router/ui/navigator.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_state.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

namespace {

// Whether the object belongs to the page itself: one inside a window of its own (a dialog) does not.
bool ofPage(const QObject* object, const QWidget* page) {
    for (QObject* up = object->parent(); up && up != page; up = up->parent()) {
        const auto* widget = qobject_cast<QWidget*>(up);
        if (widget && widget->isWindow()) {
            return false;
        }
    }
    return true;
}

// The page's own parts of one kind, in the order they stand in the page.
template <typename T>
QList<T*> partsOf(const QWidget* page) {
    QList<T*> parts;
    for (T* part : page->findChildren<T*>()) {
        if (ofPage(part, page)) {
            parts.append(part);
        }
    }
    return parts;
}

// What a widget holds beside the page's forms; a child of the widget, so that it goes with it.
class StateKeeper : public QObject {
public:
    StateKeeper(QWidget* widget, QString key, std::function<QVariant()> save,
                std::function<void(const QVariant&)> restore)
        : QObject(widget), key(std::move(key)), save(std::move(save)), restore(std::move(restore)) {}

    QWidget* widget() const { return static_cast<QWidget*>(parent()); }

    const QString key;
    const std::function<QVariant()> save;
    const std::function<void(const QVariant&)> restore;
};

QList<StateKeeper*> keepersOf(const QWidget* page) {
    QList<StateKeeper*> keepers;
    for (QObject* object : page->findChildren<QObject*>()) {
        if (auto* keeper = dynamic_cast<StateKeeper*>(object); keeper && ofPage(keeper->widget(), page)) {
            keepers.append(keeper);
        }
    }
    return keepers;
}

StateKeeper* keeperOf(const QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (auto* keeper = dynamic_cast<StateKeeper*>(child)) {
            return keeper;
        }
    }
    return nullptr;
}

// Names a widget by where it stands in the page: the object names from the page down, a part without a name
// by its kind and its place among its unnamed siblings of that kind.
QString pathIn(const QWidget* widget, const QWidget* page) {
    QStringList parts;
    for (const QWidget* at = widget; at && at != page; at = at->parentWidget()) {
        QString part = at->objectName();
        if (part.isEmpty()) {
            int index = 0;
            if (const QWidget* parent = at->parentWidget()) {
                for (const QObject* sibling : parent->children()) {
                    if (sibling == at) {
                        break;
                    }
                    const auto* other = qobject_cast<const QWidget*>(sibling);
                    if (other && other->objectName().isEmpty() && other->metaObject() == at->metaObject()) {
                        ++index;
                    }
                }
            }
            part = QString::fromLatin1(at->metaObject()->className()) + QLatin1Char('#') +
                   QString::number(index);
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

struct CarriedPage {
    QList<QHash<QString, QVariant>> forms;
    // The field, else the widget, that last had the keyboard on the page shown.
    qsizetype focusForm = -1;
    QString focusField;
    QString focusPath;
    // What the page's keepers held, by key, in the order the keepers stand in the page.
    QHash<QString, QList<QVariant>> kept;
    // Where the scroll areas stood (sideways, down) and the tab each tab bar showed, by place in the page.
    QHash<QString, QPoint> scrolls;
    QHash<QString, int> tabs;
};

// What a page built again still waits to take back: lives on the page until the user works on it.
class PendingCarry : public QObject {
public:
    PendingCarry(QWidget* page, CarriedPage carried)
        : QObject(page), page_(page), carried_(std::move(carried)) {}

    QWidget* page() const { return page_; }
    const CarriedPage& carried() const { return carried_; }

    void applyAll() {
        for (StateKeeper* keeper : keepersOf(page_)) {
            restoreKeeper(keeper);
        }
        for (QTabBar* bar : partsOf<QTabBar>(page_)) {
            restoreTab(bar);
        }
        takeFocus(true);
        for (QAbstractScrollArea* area : partsOf<QAbstractScrollArea>(page_)) {
            restoreScroll(area);
        }
    }

    // A part of the page shows (built late, or made anew): it takes what waits for it.
    void shown(QWidget* widget) {
        if (StateKeeper* keeper = keeperOf(widget)) {
            restoreKeeper(keeper);
        }
        if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            restoreTab(bar);
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            restoreScroll(area);
        }
        if (focusWaits()) {
            takeFocus(false, widget);
        }
    }

    void restoreKeeper(StateKeeper* keeper) {
        if (served(keeper) || !ofPage(keeper->widget(), page_)) {
            return;
        }
        const QList<QVariant> values = carried_.kept.value(keeper->key);
        if (values.isEmpty()) {
            return;
        }
        qsizetype index = 0;
        for (StateKeeper* other : keepersOf(page_)) {
            if (other == keeper) {
                break;
            }
            if (other->key == keeper->key) {
                ++index;
            }
        }
        if (index >= values.size()) {
            return;
        }
        served_.append(keeper);
        keeper->restore(values.at(index));
    }

private:
    bool served(const QObject* object) const {
        return std::any_of(served_.cbegin(), served_.cend(),
                           [object](const QPointer<QObject>& each) { return each == object; });
    }

    void restoreTab(QTabBar* bar) {
        const auto index = carried_.tabs.constFind(pathIn(bar, page_));
        if (index == carried_.tabs.cend() || served(bar) || *index >= bar->count()) {
            return;
        }
        served_.append(bar);
        bar->setCurrentIndex(*index);
    }

    // Scrolls as far as the content allows now, and further as it grows (a list still loading).
    void restoreScroll(QAbstractScrollArea* area) {
        const auto position = carried_.scrolls.constFind(pathIn(area, page_));
        if (position == carried_.scrolls.cend() || served(area)) {
            return;
        }
        served_.append(area);
        const QPoint target = *position;
        const QPointer<QAbstractScrollArea> guarded(area);
        const auto scroll = [guarded, target] {
            if (guarded) {
                guarded->horizontalScrollBar()->setValue(target.x());
                guarded->verticalScrollBar()->setValue(target.y());
            }
        };
        scroll();
        connect(area->horizontalScrollBar(), &QScrollBar::rangeChanged, this, scroll);
        connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, scroll);
    }

    bool focusWaits() const { return !focusTaken_ && !carried_.focusPath.isEmpty(); }

    // The keyboard goes back to where it was; once the page stands it does so only while the keyboard is
    // on the page, never taking it from where the user has moved it since. A part shown late is looked for
    // among what just showed.
    void takeFocus(bool atOnce, QWidget* shown = nullptr) {
        if (focusTaken_ || (carried_.focusForm < 0 && carried_.focusPath.isEmpty())) {
            return;
        }
        QWidget* now = QApplication::focusWidget();
        if (!atOnce && now && now != page_ && !page_->isAncestorOf(now)) {
            return;
        }
        const QList<FormState*> forms = partsOf<FormState>(page_);
        if (carried_.focusForm >= 0 && carried_.focusForm < forms.size()) {
            if (FormField* field = forms.at(carried_.focusForm)->field(carried_.focusField);
                field && ofPage(field, page_)) {
                focusTaken_ = true;
                field->focusInput();
                return;
            }
        }
        QList<QWidget*> candidates = partsOf<QWidget>(shown ? shown : page_);
        if (shown) {
            candidates.prepend(shown);
        }
        for (QWidget* widget : candidates) {
            if (widget->isVisibleTo(page_) && pathIn(widget, page_) == carried_.focusPath) {
                focusTaken_ = true;
                widget->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    QWidget* page_;
    const CarriedPage carried_;
    QList<QPointer<QObject>> served_;
    bool focusTaken_ = false;
};

PendingCarry* pendingOf(const QWidget* page) {
    for (QObject* child : page->children()) {
        if (auto* pending = dynamic_cast<PendingCarry*>(child)) {
            return pending;
        }
    }
    return nullptr;
}

// Ends the carry-over of the pages the user works on again: from then on they fill themselves as usual. Until
// then, a part of a waiting page that shows takes what waits for it.
class PageCarryOverWatch : public QObject {
public:
    using QObject::QObject;

    void watch(QWidget* page) { pages_.append(page); }

    // The waiting page holding the widget, if any.
    PendingCarry* pendingAround(const QWidget* widget) {
        pages_.removeIf([](const QPointer<QWidget>& page) { return page.isNull(); });
        for (const QPointer<QWidget>& page : std::as_const(pages_)) {
            if (page == widget || page->isAncestorOf(widget)) {
                return pendingOf(page);
            }
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (pages_.isEmpty()) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Show:
                if (const auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isWindow()) {
                    if (PendingCarry* pending = pendingAround(widget)) {
                        pending->shown(const_cast<QWidget*>(widget));
                    }
                }
                return false;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
                break;
            default:
                return false;
        }
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            return false;
        }
        pages_.removeIf([widget](const QPointer<QWidget>& page) {
            if (!page) {
                return true;
            }
            if (page != widget && !page->isAncestorOf(widget)) {
                return false;
            }
            for (FormState* form : partsOf<FormState>(page)) {
                form->endCarryOver();
            }
            delete pendingOf(page);
            return true;
        });
        return false;
    }

private:
    QList<QPointer<QWidget>> pages_;
};

QPointer<PageCarryOverWatch> installedPageCarryOverWatch;

// What the old page stands at now; where it still waits for what it was handed itself (built again twice
// before the user touched it), what it was handed stands first.
CarriedPage carriedFrom(const QWidget* old) {
    const PendingCarry* pending = pendingOf(old);
    CarriedPage carried = pending ? pending->carried() : CarriedPage();
    const QList<FormState*> forms = partsOf<FormState>(old);
    carried.forms.clear();
    for (const FormState* form : forms) {
        QHash<QString, QVariant> values;
        for (const FormField* field : form->fields()) {
            values.insert(field->name(), field->carryValue());
        }
        values.insert(form->carriedValues());
        carried.forms.append(values);
    }
    QHash<QString, QList<QVariant>> kept;
    for (const StateKeeper* keeper : keepersOf(old)) {
        if (keeper->save) {
            kept[keeper->key].append(keeper->save());
        }
    }
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (!carried.kept.contains(it.key())) {
            carried.kept.insert(it.key(), it.value());
        }
    }
    for (const QAbstractScrollArea* area : partsOf<QAbstractScrollArea>(old)) {
        const QPoint position(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
        const QString path = pathIn(area, old);
        if (!position.isNull() && !carried.scrolls.contains(path)) {
            carried.scrolls.insert(path, position);
        }
    }
    for (const QTabBar* bar : partsOf<QTabBar>(old)) {
        const QString path = pathIn(bar, old);
        if (!carried.tabs.contains(path)) {
            carried.tabs.insert(path, bar->currentIndex());
        }
    }
    // The widget of the page that last had the keyboard, when the page is the one shown.
    const QWidget* focus = old->isVisibleTo(old->window()) ? old->focusWidget() : nullptr;
    if (focus && focus != old && old->isAncestorOf(focus) && ofPage(focus, old)) {
        carried.focusForm = -1;
        carried.focusField.clear();
        carried.focusPath = pathIn(focus, old);
        for (const QWidget* up = focus; up && up != old; up = up->parentWidget()) {
            if (const auto* field = qobject_cast<const FormField*>(up)) {
                carried.focusForm = forms.indexOf(field->form());
                carried.focusField = field->name();
                break;
            }
        }
    }
    return carried;
}

std::function<void(QWidget*)> carryStateOf(const QWidget* old) {
    CarriedPage carried = carriedFrom(old);
    return [carried](QWidget* page) {
        const QList<FormState*> now = partsOf<FormState>(page);
        for (qsizetype i = 0; i < now.size() && i < carried.forms.size(); ++i) {
            now.at(i)->carryOver(carried.forms.at(i));
        }
        auto* pending = new PendingCarry(page, carried);
        pending->applyAll();
        if (installedPageCarryOverWatch) {
            installedPageCarryOverWatch->watch(page);
        }
    };
}

}  // namespace

void installPageCarryOver() {
    if (installedPageCarryOverWatch || !qApp) {
        return;
    }
    installedPageCarryOverWatch = new PageCarryOverWatch(qApp);
    qApp->installEventFilter(installedPageCarryOverWatch);
    Navigator::setPageStateCarrier(&carryStateOf);
}

void keepOnRebuild(QWidget* widget, const QString& key, std::function<QVariant()> save,
                   std::function<void(const QVariant&)> restore) {
    auto* keeper = new StateKeeper(widget, key, std::move(save), std::move(restore));
    // Made from the widget's own constructor, before it stands in its page: it looks for what waits for it
    // once it does.
    QTimer::singleShot(0, keeper, [keeper] {
        if (installedPageCarryOverWatch) {
            if (PendingCarry* pending = installedPageCarryOverWatch->pendingAround(keeper->widget())) {
                pending->restoreKeeper(keeper);
            }
        }
    });
}
