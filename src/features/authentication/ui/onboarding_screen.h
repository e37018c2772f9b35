#pragma once

#include "features/authentication/signup_data.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <array>

class FormError;
class FormState;
class MessageBubble;
class QPushButton;
class Stepper;

// The wizard's steps, in their order.
enum class OnboardingStep { begin, property, administrator, verify };

// The sign-up wizard at "/ua/signup": in four steps it collects a new property and its administrator, checks
// the property with the backend, creates the administrator's account with a throw-away password (later logins
// use e-mailed codes), verifies the administrator's e-mail with the code the backend sends, creates the
// property and signs the user in.
class OnboardingScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingScreen(QWidget* parent = nullptr);

    // The Next/Login action of every step.
    QCoro::Task<> stepperContinueTapped();
    // Back: the previous step, or on the first step the wizard closes.
    void stepperBackTapped();

    // Checks the property with the backend and creates the administrator's account; true when the account was
    // created and its e-mail verification is pending.
    QCoro::Task<bool> signupFormSubmit();
    // Verifies the e-mail (once), creates the property and signs the user in.
    QCoro::Task<> verifyEmailFormSubmit();

    OnboardingStep currentStep() const { return current_; }
    QString stepErrorText(OnboardingStep step) const;
    FormState* form(OnboardingStep step) const { return forms_[index(step)]; }
    const SignupData& signupData() const { return data_; }
    bool isExistingUser() const { return existingUser_; }
    bool isSigningUp() const { return signingUp_; }
    bool isVerifying() const { return verifying_; }
    bool isEmailVerified() const { return emailVerified_; }
    Stepper* stepper() const { return stepper_; }

    // The text of a step's form that did not pass its checks.
    static QString invalidStepText();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static int index(OnboardingStep step) { return static_cast<int>(step); }

    QWidget* buildBegin();
    QWidget* buildProperty();
    QWidget* buildAdministrator();
    QWidget* buildVerify();
    QWidget* buildControls();
    QWidget* stepColumn(OnboardingStep step, QWidget** column);

    void setStep(OnboardingStep step);
    void setStepError(OnboardingStep step, const QString& text);
    void setSigningUp(bool busy);
    void setVerifying(bool busy);
    void updateControls();
    void updateOrientation();
    void leaveBegin();
    void leaveProperty();
    QString windowSizeText() const;
    // Shows the already-exists dialog and then closes the wizard.
    QCoro::Task<> reportExistingBusiness(SignupData data);
    void closeWizard();

    OnboardingStep current_ = OnboardingStep::begin;
    bool existingUser_ = false;
    bool signingUp_ = false;
    bool verifying_ = false;
    bool emailVerified_ = false;
    std::array<FormState*, 4> forms_{};
    std::array<FormError*, 4> errors_{};
    SignupData data_;

    Stepper* stepper_ = nullptr;
    QWidget* buttons_ = nullptr;
    MessageBubble* existingUserNotice_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
};

// Shown when the backend already knows the business: explains how to join it and offers a support e-mail.
class AccountAlreadyExistsDialog : public QDialog {
    Q_OBJECT
public:
    explicit AccountAlreadyExistsDialog(SignupData data, QWidget* parent = nullptr);

    // The e-mail link of the support request for joining the existing business.
    static QString supportMailtoLink(const SignupData& data);

private:
    SignupData data_;
};
