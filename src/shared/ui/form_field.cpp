/*
 * Holds what the form's fields have in common: the caption, the error and help lines, and the path
 * from raw value to validated and converted value. A subclass builds its input, passes it to
 * setInput and calls onEdited when the user changes it. The field adds itself to the form on
 * construction and removes itself on destruction.
 */
#include "shared/ui/form_field.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/form_state.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QVBoxLayout>

FormField::FormField(FormState* form, QString name, QWidget* parent)
    : QWidget(parent),
      form_(form),
      name_(std::move(name)),
      layout_(new QVBoxLayout(this)),
      errorLabel_(plainLabel()) {
    setObjectName(name_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(4);
    errorLabel_->setObjectName(name_ + QStringLiteral("_error"));
    errorLabel_->setFont(themeFont(TextRole::bodySmall));
    errorLabel_->setStyleSheet(
        QStringLiteral("color: %1; padding-left: 11px;").arg(themeColorName(ColorRole::error)));
    errorLabel_->setWordWrap(true);
    errorLabel_->hide();
    if (form_) {
        // The subclass is not constructed yet, so add() must not call a virtual such as rawValue()
        // on this field.
        form_->add(this);
    }
}

FormField::~FormField() {
    // form_ is a QPointer and reads as null when the form was destroyed before its fields.
    if (form_) {
        form_->remove(this);
    }
}

QVariant FormField::value() const {
    return converter_ ? converter_(rawValue()) : rawValue();
}

void FormField::setValidator(Validator validator) {
    validator_ = std::move(validator);
}

bool FormField::validate() {
    // The validator sees the raw value, not the converted one. Without a validator the field
    // passes, and any message set from outside is cleared.
    setErrorText(validator_ ? validator_(rawValue()) : QString());
    return errorText_.isEmpty();
}

void FormField::setErrorText(const QString& text) {
    errorText_ = text;
    errorLabel_->setText(text);
    errorLabel_->setVisible(!text.isEmpty());
    if (helpLabel_) {
        helpLabel_->setVisible(text.isEmpty() && !helpLabel_->text().isEmpty());
    }
    showErrorState(!text.isEmpty());
}

void FormField::setHelpText(const QString& text) {
    if (!helpLabel_) {
        helpLabel_ = plainLabel();
        helpLabel_->setObjectName(name_ + QStringLiteral("_help"));
        helpLabel_->setFont(themeFont(TextRole::bodySmall));
        helpLabel_->setStyleSheet(QStringLiteral("color: %1; padding-left: 11px;")
                                      .arg(themeColorName(ColorRole::onSurfaceVariant)));
        helpLabel_->setWordWrap(true);
        // Call setInput first: before it indexOf gives -1, and the help line would land at index
        // 0, above the input.
        layout_->insertWidget(layout_->indexOf(errorLabel_) + 1, helpLabel_);
    }
    helpLabel_->setText(text);
    helpLabel_->setVisible(errorText_.isEmpty() && !text.isEmpty());
}

void FormField::setInput(QWidget* input, const QString& label) {
    if (!label.isEmpty()) {
        auto* caption = plainLabel(label);
        caption->setObjectName(name_ + QStringLiteral("_label"));
        caption->setFont(themeFont(TextRole::bodySmall));
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        caption->setBuddy(input);
        layout_->addWidget(caption);
    }
    layout_->addWidget(input);
    layout_->addWidget(errorLabel_);
}

void FormField::onEdited() {
    // A field without a message is not checked while the user edits, so errors first appear on
    // validate() and then follow the edits.
    if (!errorText_.isEmpty()) {
        validate();
    }
    Q_EMIT valueChanged();
}
