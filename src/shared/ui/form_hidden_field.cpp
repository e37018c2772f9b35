/*
 * Stores a value without showing any input; setting an equal value is silent, a different one
 * counts as an edit.
 */
#include "shared/ui/form_hidden_field.h"

FormHiddenField::FormHiddenField(FormState* form, const QString& name, QVariant initial, QWidget* parent)
    : FormField(form, name, parent), value_(std::move(initial)) {
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FormHiddenField::setRawValue(const QVariant& value) {
    if (value_ == value) {
        return;
    }
    value_ = value;
    onEdited();
}
