#pragma once

#include <QLabel>

class FormState;

// The form-error area: a strip in the error colour across a full-page form, or a rounded box above the fields
// of the login, sign-up and quick-setup forms. It takes no space while its text is empty; the text can be
// selected and copied.
class FormError : public QLabel {
    Q_OBJECT
public:
    explicit FormError(const QString& text = {}, bool boxed = false, QWidget* parent = nullptr);

    void setErrorText(const QString& text);
    // Follows the form's error text.
    void bindTo(FormState* form);

protected:
    bool event(QEvent* event) override;
};
