#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class FormError;
class FormState;
class FormTextField;
class QComboBox;
class QStackedLayout;
class WideSubmitButtonWithLoading;

// The sign-in page at "/": asks the authentication API to e-mail a sign-in code and opens the code page when
// the login is pending. While the server cannot be reached it shows only a notice with a retry; while the
// configuration loads, a progress indicator.
class EmailLoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmailLoginScreen(QWidget* parent = nullptr);

    // The languages offered, the system's first: code (empty for the system) and the language's own name.
    static const QList<QPair<QString, QString>>& languages();

    QCoro::Task<> submitEmailLoginForm();
    bool isBusy() const { return busy_; }
    QString formErrorText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildForm();
    void ensureForm();
    QWidget* buildLanguagePicker(QWidget* parent);
    void updateFromSession();
    void setBusy(bool busy);
    void setFormError(const QString& text);
    void openCodePage();

    QStackedLayout* pages_;
    QWidget* notice_ = nullptr;
    QWidget* progress_;
    QWidget* formPage_ = nullptr;
    FormState* form_ = nullptr;
    FormError* formError_ = nullptr;
    FormTextField* email_ = nullptr;
    WideSubmitButtonWithLoading* submit_ = nullptr;
    QComboBox* language_ = nullptr;
    bool busy_ = false;
    bool versionChecked_ = false;
};
