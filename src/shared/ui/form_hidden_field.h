#pragma once

#include "shared/ui/form_field.h"

// A field that shows nothing and has no check: it carries a value the form delivers with the others.
class FormHiddenField : public FormField {
    Q_OBJECT
public:
    FormHiddenField(FormState* form, const QString& name, QVariant initial = {}, QWidget* parent = nullptr);

    QVariant rawValue() const override { return value_; }
    void setRawValue(const QVariant& value) override;
    void focusInput() override {}

protected:
    void showErrorState(bool) override {}

private:
    QVariant value_;
};
