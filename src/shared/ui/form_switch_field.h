#pragma once

#include "shared/ui/form_field.h"

class ToggleSwitch;

// A yes/no field: a bold title (and an optional explanation) beside a switch. Its value is a boolean.
class FormSwitchField : public FormField {
    Q_OBJECT
public:
    FormSwitchField(FormState* form, const QString& name, const QString& title, bool initialValue,
                    const QString& subtitle = {}, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return switch_; }

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool) override {}

private:
    ToggleSwitch* switch_;
};
