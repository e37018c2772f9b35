#pragma once

#include "shared/ui/form_field.h"

class QCheckBox;
class QLabel;

// A check box whose label is rich text: links in it open through the platform's link opener instead of
// ticking the box. Its value is true or false.
class FormCheckboxField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString labelHtml;
        bool initial = false;
        Validator validator;
    };

    FormCheckboxField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return box_; }
    QLabel* label() const { return label_; }

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

    // A validator that passes only a ticked box.
    static Validator mustBeChecked(QString message);

protected:
    void showErrorState(bool hasError) override;

private:
    QCheckBox* box_;
    QLabel* label_;
};
