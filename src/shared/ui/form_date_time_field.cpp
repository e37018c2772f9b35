#include "shared/ui/form_date_time_field.h"

#include "shared/ui/theme_roles.h"

#include <QDateTimeEdit>
#include <QStyle>

FormDateTimeField::FormDateTimeField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent), edit_(new QDateTimeEdit) {
    edit_->setObjectName(name + QStringLiteral("_input"));
    edit_->setCalendarPopup(true);
    edit_->setTimeSpec(Qt::LocalTime);
    edit_->setDisplayFormat(options.displayFormat);
    edit_->setDateTime(options.initial.toLocalTime());
    edit_->setFont(themeFont(TextRole::bodyLarge));
    edit_->setMinimumHeight(40);
    setValidator(std::move(options.validator));
    setInput(edit_, options.label);
    setFocusProxy(edit_);
    connect(edit_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        onEdited();
        Q_EMIT valueChanged();
    });
}

QDateTime FormDateTimeField::dateTime() const {
    return edit_->dateTime();
}

QVariant FormDateTimeField::rawValue() const {
    return edit_->dateTime();
}

void FormDateTimeField::setRawValue(const QVariant& value) {
    edit_->setDateTime(value.toDateTime().toLocalTime());
}

void FormDateTimeField::focusInput() {
    edit_->setFocus(Qt::OtherFocusReason);
}

void FormDateTimeField::showErrorState(bool hasError) {
    edit_->setProperty("hasError", hasError);
    edit_->style()->unpolish(edit_);
    edit_->style()->polish(edit_);
}
