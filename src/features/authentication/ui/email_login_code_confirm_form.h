#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class FormError;
class FormState;
class FormTextField;
class QAction;
class WideSubmitButtonWithLoading;

// The page on which the user types the e-mailed sign-in code. Pushed over the login page; on success the
// session state reloads and the redirect replaces both pages with the home screen.
class EmailLoginCodeConfirmForm : public QWidget {
    Q_OBJECT
public:
    explicit EmailLoginCodeConfirmForm(QWidget* parent = nullptr);

    QCoro::Task<> submitEmailLoginForm();
    bool isBusy() const { return busy_; }
    bool isCodeHidden() const;
    void toggleCodeVisibility();
    QString formErrorText() const;

private:
    void setBusy(bool busy);
    void setFormError(const QString& text);
    void close(bool signInFailed);

    FormState* form_;
    FormError* formError_;
    FormTextField* code_;
    QAction* eye_ = nullptr;
    WideSubmitButtonWithLoading* submit_;
    bool busy_ = false;
};
