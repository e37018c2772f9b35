/*
 * Moves form input from a page about to be replaced to its successor. The navigator calls the
 * carrier with the old page and gets back a function that fills the new one; in between, the
 * values live in that function alone. An application-wide event filter then watches the filled
 * pages and ends the carry-over on the first real input. Forms are matched by position and fields
 * by name, so both pages should build their forms in the same order.
 */
#include "shared/ui/form_carry_over.h"

#include "router/ui/navigator.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_state.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The forms of the page itself, in order: a form inside a window of its own (a dialog) is not the page's.
QList<FormState*> pageForms(const QWidget* page) {
    QList<FormState*> forms;
    for (FormState* form : page->findChildren<FormState*>()) {
        bool inPage = true;
        // The walk stops below the page, so a page that is itself a window still counts its own
        // forms.
        for (QObject* up = form->parent(); up && up != page; up = up->parent()) {
            const auto* widget = qobject_cast<QWidget*>(up);
            if (widget && widget->isWindow()) {
                inPage = false;
                break;
            }
        }
        if (inPage) {
            forms.append(form);
        }
    }
    return forms;
}

// Ends the carry-over of the pages the user works on again: from then on their forms fill themselves as
// usual.
class FormCarryOverWatch : public QObject {
public:
    using QObject::QObject;

    void watch(QWidget* page) { pages_.append(page); }

protected:
    // Sees the events of the whole application, so it leaves early when no page waits and returns
    // false throughout: the input still reaches its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (pages_.isEmpty()) {
            return false;
        }
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
                break;
            default:
                return false;
        }
        // Qt also sends input to window objects that aren't widgets; those can't be matched to a
        // page.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            return false;
        }
        // Drops pages destroyed meanwhile along with the one being used; other pages keep their
        // carried values.
        pages_.removeIf([widget](const QPointer<QWidget>& page) {
            if (!page) {
                return true;
            }
            if (page != widget && !page->isAncestorOf(widget)) {
                return false;
            }
            for (FormState* form : pageForms(page)) {
                form->endCarryOver();
            }
            return true;
        });
        return false;
    }

private:
    QList<QPointer<QWidget>> pages_;
};

// Becomes null when the application object destroys its child, so a later application can install
// the watch again.
QPointer<FormCarryOverWatch> installedFormCarryOverWatch;

struct CarriedPage {
    QList<QHash<QString, QVariant>> forms;
    // Index into the forms, or -1 when no field had the keyboard.
    qsizetype focusForm = -1;
    QString focusField;
};

// Reads the old page at once and returns the function that restores it, or an empty function when
// the page has no forms.
std::function<void(QWidget*)> carryFormsOf(const QWidget* old) {
    const QList<FormState*> forms = pageForms(old);
    if (forms.isEmpty()) {
        return nullptr;
    }
    CarriedPage carried;
    for (const FormState* form : forms) {
        QHash<QString, QVariant> values;
        for (const FormField* field : form->fields()) {
            values.insert(field->name(), field->carryValue());
        }
        carried.forms.append(values);
    }
    // The widget of the page that last had the keyboard, when the page is the one shown.
    const QWidget* focus = old->isVisibleTo(old->window()) ? old->focusWidget() : nullptr;
    // The focused widget is usually an input inside a field, so the walk goes up to the nearest
    // field. If its form isn't one of the page's, indexOf gives -1 and the focus isn't restored.
    for (const QWidget* up = focus; focus && up && up != old; up = up->parentWidget()) {
        if (const auto* field = qobject_cast<const FormField*>(up)) {
            carried.focusForm = forms.indexOf(field->form());
            carried.focusField = field->name();
            break;
        }
    }
    // Captures copies of the values and no pointer to the old page, which may be gone by the time
    // this runs.
    return [carried](QWidget* page) {
        const QList<FormState*> now = pageForms(page);
        // Stops at the shorter list: with two forms carried and one on the new page, the second
        // form's values are dropped.
        for (qsizetype i = 0; i < now.size() && i < carried.forms.size(); ++i) {
            now.at(i)->carryOver(carried.forms.at(i));
        }
        if (carried.focusForm >= 0 && carried.focusForm < now.size()) {
            if (FormField* field = now.at(carried.focusForm)->field(carried.focusField)) {
                field->focusInput();
            }
        }
        // Watched only after the values are in place, and only if there are forms whose carry-over
        // must end.
        if (installedFormCarryOverWatch && !now.isEmpty()) {
            installedFormCarryOverWatch->watch(page);
        }
    };
}

}  // namespace

void installFormCarryOver() {
    if (installedFormCarryOverWatch || !qApp) {
        return;
    }
    installedFormCarryOverWatch = new FormCarryOverWatch(qApp);
    qApp->installEventFilter(installedFormCarryOverWatch);
    Navigator::setPageStateCarrier(&carryFormsOf);
}
