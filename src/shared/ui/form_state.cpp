/*
 * Keeps the list of a form's fields, validates them, gathers their values and runs the submit
 * coroutine. submit() validates, raises the submitting flag, awaits the action and hands a failure
 * to failSubmit(), which turns it into the form's error. Apart from that, carryOver() gives
 * earlier raw values to the fields present and to those added later; fields that took a differing
 * value are noted in keptCarried_, and setValue() passes them by until endCarryOver().
 */
#include "shared/ui/form_state.h"

#include "app_localizations.h"
#include "core/http_client.h"
#include "shared/backend_error.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_field.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QScrollArea>
#include <QTimer>
#include <QWidget>

FormState::FormState(QObject* parent) : QObject(parent) {}

void FormState::add(FormField* field) {
    fields_.append(field);
    if (carried_.contains(field->name())) {
        // Added from the field's own constructor: it takes the value once it is whole.
        QPointer<FormState> self(this);
        // With the field as context the call is dropped if the field dies first; self covers the
        // form dying first.
        QTimer::singleShot(0, field, [self, field] {
            if (self) {
                self->carryInto(field);
            }
        });
    }
}

void FormState::remove(FormField* field) {
    // Called from the field's destructor, while its QPointer still points to it; entries already
    // cleared are swept out as well.
    fields_.removeIf([field](const QPointer<FormField>& entry) { return entry.isNull() || entry == field; });
}

// When two fields share a name, the one added first is found here, while values() keeps the one
// added last.
FormField* FormState::field(const QString& name) const {
    for (const auto& entry : fields_) {
        if (entry && entry->name() == name) {
            return entry;
        }
    }
    return nullptr;
}

QList<FormField*> FormState::fields() const {
    QList<FormField*> result;
    for (const auto& entry : fields_) {
        if (entry) {
            result.append(entry);
        }
    }
    return result;
}

bool FormState::validate() {
    FormField* firstFailing = nullptr;
    // The loop goes on past the first failure, so that all failing fields get their message at
    // once.
    for (FormField* field : fields()) {
        if (!field->validate()) {
            // Must come before the focus moves below: a field inside a closed group is hidden and
            // cannot take it.
            openGroupsAround(field);
            firstFailing = firstFailing ? firstFailing : field;
        }
    }
    if (firstFailing) {
        firstFailing->focusInput();
        for (QWidget* ancestor = firstFailing->parentWidget(); ancestor;
             ancestor = ancestor->parentWidget()) {
            // The walk does not stop at the first scroll area, so with nested ones the outer areas
            // scroll too.
            if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
                scroll->ensureWidgetVisible(firstFailing);
            }
        }
    }
    return !firstFailing;
}

void FormState::openGroupsAround(FormField* field) {
    for (QWidget* ancestor = field->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* tile = qobject_cast<FormExpansionTile*>(ancestor)) {
            tile->setExpanded(true);
        }
    }
}

QVariantMap FormState::values() const {
    QVariantMap result;
    for (FormField* field : fields()) {
        result.insert(field->name(), field->value());
    }
    return result;
}

QVariant FormState::value(const QString& name) const {
    FormField* named = field(name);
    return named ? named->value() : QVariant();
}

void FormState::setValue(const QString& name, const QVariant& value) {
    if (keptCarried_.contains(name)) {
        return;
    }
    if (FormField* named = field(name)) {
        named->setRawValue(value);
    }
}

void FormState::carryOver(const QHash<QString, QVariant>& rawValues) {
    carried_ = rawValues;
    keptCarried_.clear();
    for (FormField* each : fields()) {
        carryInto(each);
    }
}

void FormState::endCarryOver() {
    carried_.clear();
    keptCarried_.clear();
}

void FormState::carryInto(FormField* field) {
    const auto carried = carried_.constFind(field->name());
    // The deferred call from add() may come after endCarryOver() or after the field was removed;
    // both cases end here.
    if (carried == carried_.cend() || !fields_.contains(field)) {
        return;
    }
    const QVariant before = field->carryValue();
    // An equal value is not marked as kept, so setValue() can still fill this field.
    if (before == *carried) {
        return;
    }
    field->setRawValue(*carried);
    const QVariant now = field->carryValue();
    // Records without a comparison never compare equal: one of the same type counts as taken. A choice not
    // (yet) among a field's entries is not taken: the field keeps its own value and the carried one waits for
    // a field built with more of them.
    const bool taken = now == *carried || (now.metaType() == carried->metaType() && !now.isNull());
    // A field at "a" that is given "b" and reads back "b" is marked as kept. If it reads back an
    // invalid value, "a" is restored and "b" stays in carried_.
    if (taken) {
        keptCarried_.insert(field->name());
    } else {
        field->setRawValue(before);
    }
}

void FormState::setError(const QString& error) {
    if (error_ == error) {
        return;
    }
    error_ = error;
    Q_EMIT errorChanged(error_);
}

void FormState::setSubmitting(bool submitting) {
    if (submitting_ == submitting) {
        return;
    }
    submitting_ = submitting;
    Q_EMIT submittingChanged(submitting_);
}

Money formMoney(const QVariant& value) {
    const std::optional<Money> amount = Validators::moneyOf(value);
    if (!amount) {
        throw FormProblem(AppLocalizations::current().formValidatorNumeric());
    }
    return *amount;
}

namespace {

QString errorTextOf(const std::exception_ptr& failure) {
    // An exception_ptr reveals its type only by being thrown again.
    try {
        std::rethrow_exception(failure);
    } catch (const FormProblem& problem) {
        return problem.message();
    } catch (...) {
        return backendFormError(failure);
    }
}

}  // namespace

QCoro::Task<bool> FormState::submit(SubmitAction action) {
    // The flag is tested first, so a second submit neither validates again nor moves the focus.
    if (submitting_ || !validate()) {
        co_return false;
    }
    // setError() ignores an unchanged text, so clearing it here lets the same failure announce
    // itself again.
    setError(QString());
    setSubmitting(true);
    QPointer<FormState> self(this);
    std::exception_ptr failure;
    try {
        co_await action(values());
    } catch (...) {
        // co_await is not allowed inside a catch handler, so the failure is stored and dealt with
        // after it.
        failure = std::current_exception();
    }
    // The form may have been destroyed while the action ran; from here on members are touched only
    // if it still exists.
    if (!self) {
        co_return false;
    }
    if (failure) {
        // failSubmit() clears the flag itself, and nothing here touches the form afterwards.
        co_await failSubmit(failure);
        co_return false;
    }
    setSubmitting(false);
    co_return true;
}

QCoro::Task<> FormState::failSubmit(std::exception_ptr failure) {
    QPointer<FormState> self(this);
    if (isUnknownWriteOutcome(failure)) {
        // The write may have gone through: the form keeps what was typed, says so, and offers to send again
        // only once what it writes into stands loaded anew.
        setSubmitting(true);
        setError(withUnknownWriteNote(errorTextOf(failure), failure));
        co_await reloadAfterUnknownWrite(originWidget());
        if (!self) {
            co_return;
        }
    } else {
        setError(errorTextOf(failure));
    }
    setSubmitting(false);
}

// Gives the nearest widget among the form's QObject parents, or null when it has none.
QWidget* FormState::originWidget() const {
    for (QObject* at = parent(); at; at = at->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(at)) {
            return widget;
        }
    }
    return nullptr;
}

void FormState::requestSubmit() {
    if (!submitting_) {
        Q_EMIT submitRequested();
    }
}
