#pragma once

#include <QFrame>

class FormState;
class QLabel;

// The form-error area: a strip in the error colour across a full-page form, or a rounded box above the fields
// of the login, sign-up and quick-setup forms. It takes no space while its text is empty; the text can be
// selected and copied. The strip's text lines up with the form's column of at most 700.
class FormError : public QFrame {
    Q_OBJECT
public:
    explicit FormError(const QString& text = {}, bool boxed = false, QWidget* parent = nullptr);

    QString text() const;
    void setErrorText(const QString& text);
    // Follows the form's error text.
    void bindTo(FormState* form);

protected:
    bool event(QEvent* event) override;

private:
    QLabel* label_;
};
