/*
 * Puts a title, and a subtitle when one is given, beside a toggle switch and offers the switch's
 * checked state as the field's value. No copy of the value is kept: rawValue reads the switch and
 * setRawValue writes to it, so the two cannot drift apart.
 */
#include "shared/ui/form_switch_field.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/switch_title.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FormSwitchField::FormSwitchField(FormState* form, const QString& name, const QString& title,
                                 bool initialValue, const QString& subtitle, QWidget* parent)
    : FormField(form, name, parent), switch_(new ToggleSwitch) {
    switch_->setObjectName(name + QStringLiteral("_input"));
    switch_->setChecked(initialValue);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new SwitchTitle(title);
    titleLabel->setBuddy(switch_);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = plainLabel(subtitle);
        subtitleLabel->setWordWrap(true);
        subtitleLabel->setFont(themeFont(TextRole::bodyMedium));
        subtitleLabel->setStyleSheet(
            QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        texts->addWidget(subtitleLabel);
    }
    layout->addLayout(texts, 1);
    // The texts take the spare width (stretch 1 against 0), which pushes the switch to the end of
    // the row and lets a long subtitle wrap.
    layout->addWidget(switch_, 0, Qt::AlignVCenter);
    setInput(row, QString());
    setFocusProxy(switch_);
    // Connected after setChecked above, so applying the initial value does not run onEdited.
    connect(switch_, &ToggleSwitch::toggled, this, &FormSwitchField::onEdited);
}

QVariant FormSwitchField::rawValue() const {
    return switch_->isChecked();
}

void FormSwitchField::setRawValue(const QVariant& value) {
    switch_->setChecked(value.toBool());
}

void FormSwitchField::focusInput() {
    switch_->setFocus(Qt::OtherFocusReason);
}
