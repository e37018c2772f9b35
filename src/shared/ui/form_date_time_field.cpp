/*
 * Wraps a QDateTimeEdit as a form field, with the editor itself holding the value. A change in the
 * editor reports an edit and emits valueChanged, whoever made it. The additional picked signal is
 * held back by settingValue_ while setRawValue runs, so its listeners hear of the user's changes
 * alone.
 */
#include "shared/ui/form_date_time_field.h"

#include "core/utilities.h"
#include "shared/ui/form_text_field.h"

#include <QDateTimeEdit>
#include <QStyle>

FormDateTimeField::FormDateTimeField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent), edit_(new QDateTimeEdit) {
    edit_->setObjectName(name + QStringLiteral("_input"));
    edit_->setCalendarPopup(true);
    edit_->setLocale(displayLocale());
    edit_->setDisplayFormat(options.displayFormat.isEmpty() ? dateTimeFmt.pattern() : options.displayFormat);
    edit_->setTimeSpec(Qt::LocalTime);
    edit_->setMinimumHeight(40);
    edit_->setStyleSheet(FormTextField::inputStyleSheet(QStringLiteral("QDateTimeEdit")));
    QDateTime initial = options.initial;
    // Cuts seconds and milliseconds: 14:35:48 becomes 14:35:00.
    initial.setTime(QTime(initial.time().hour(), initial.time().minute()));
    // Set before the signal is connected, so the initial value reports neither an edit nor a pick.
    edit_->setDateTime(initial);
    setValidator(std::move(options.validator));
    setInput(edit_, options.label);
    setFocusProxy(edit_);
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        onEdited();
        Q_EMIT valueChanged();
        if (!settingValue_) {
            Q_EMIT picked(value);
        }
    });
}

QDateTime FormDateTimeField::dateTime() const {
    return edit_->dateTime();
}

QVariant FormDateTimeField::rawValue() const {
    const QDateTime value = edit_->dateTime();
    return value.isValid() ? QVariant(value) : QVariant();
}

void FormDateTimeField::setRawValue(const QVariant& value) {
    // Works because setDateTime emits dateTimeChanged before it returns, while the flag is still
    // set. QDateTimeEdit ignores an invalid date and time, so a null value leaves the present one
    // standing.
    settingValue_ = true;
    edit_->setDateTime(value.toDateTime());
    settingValue_ = false;
}

void FormDateTimeField::focusInput() {
    edit_->setFocus(Qt::OtherFocusReason);
}

void FormDateTimeField::showErrorState(bool hasError) {
    // The style must be applied again for rules on this property to take effect.
    edit_->setProperty("hasError", hasError);
    edit_->style()->unpolish(edit_);
    edit_->style()->polish(edit_);
}
