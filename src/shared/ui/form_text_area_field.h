#pragma once

#include "shared/ui/form_field.h"

class QPlainTextEdit;

// A text field of several lines; it grows from its minimum to its maximum number of lines, then scrolls.
class FormTextAreaField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString initialText;
        int minLines = 2;
        int maxLines = 3;
        Validator validator;
    };

    FormTextAreaField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return edit_; }

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool hasError) override;

private:
    void fitHeight();

    QPlainTextEdit* edit_;
    int minLines_;
    int maxLines_;
};
