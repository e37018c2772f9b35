/*
 * Asks for the e-mailed sign-in code and exchanges it for a session. Enter in the field and the
 * sign-in button both start the same coroutine, which the busy flag keeps from running twice at
 * once. An accepted code has its session token stored and the session reloaded, and the page
 * itself does no navigation then. A refused code either leaves a message in the form for another
 * try or closes the page with a snack bar. Every wait may outlive the page, so members are used
 * again only after a guarded pointer was checked.
 */
#include "features/authentication/ui/email_login_code_confirm_form.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "router/ui/navigator.h"
#include "session/auth_utils.h"
#include "session/authentication_service.h"
#include "session/session_interceptor.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "shared/validators.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

Q_LOGGING_CATEGORY(lcConfirm, "dovrel.login")

namespace {

const AppLocalizations& codeTexts() {
    return AppLocalizations::current();
}

}  // namespace

EmailLoginCodeConfirmForm::EmailLoginCodeConfirmForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("email_login_code_confirm"));
    auto* column = new QWidget;
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(16, 8, 16, 16);
    items->setSpacing(16);

    form_ = new FormState(column);
    formError_ = new FormError(QString(), true, column);
    formError_->setObjectName(QStringLiteral("login_otp_error"));
    items->addWidget(formError_);

    auto* info = plainLabel(codeTexts().verifyCodeInfo(), column);
    info->setWordWrap(true);
    items->addWidget(info);

    // The field starts with hidden text, which is why the eye below starts with the crossed-out
    // icon; the two have to change together.
    FormTextField::Options codeOptions;
    codeOptions.label = codeTexts().verifyCodeLabel();
    codeOptions.password = true;
    codeOptions.validator = Validators::required();
    code_ = new FormTextField(form_, QStringLiteral("code"), codeOptions, column);
    code_->setObjectName(QStringLiteral("login_otp_field"));
    code_->lineEdit()->setObjectName(QStringLiteral("login_otp_input"));
    eye_ = code_->lineEdit()->addAction(
        frameIcon(FrameIcon::visibilityOff, themeColor(ColorRole::onSurfaceVariant), 20),
        QLineEdit::TrailingPosition);
    eye_->setObjectName(QStringLiteral("login_otp_visibility"));
    connect(eye_, &QAction::triggered, this, &EmailLoginCodeConfirmForm::toggleCodeVisibility);
    items->addWidget(code_);
    connect(form_, &FormState::submitRequested, this,
            [this] { detach(submitEmailLoginForm(), "submitEmailLoginForm"); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* back = new QPushButton(codeTexts().commonBack(), column);
    back->setObjectName(QStringLiteral("login_otp_back"));
    styleTonalButton(back);
    connect(back, &QPushButton::clicked, this, [this] { close(false); });
    buttons->addWidget(back);
    submit_ = new WideSubmitButtonWithLoading(codeTexts().loginSignIn(), column);
    submit_->setObjectName(QStringLiteral("login_otp_submit"));
    submit_->setMinimumWidth(140);
    submit_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(submit_, &QPushButton::clicked, this,
            [this] { detach(submitEmailLoginForm(), "submitEmailLoginForm"); });
    buttons->addWidget(submit_);
    items->addLayout(buttons);
    items->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(withMaxWidth(column, 700));
    // The focus is set once the event loop runs, after the constructor has returned. With the
    // field as the timer's context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, code_, [field = code_] { field->focusInput(); });
}

// The line edit's echo mode is the only record of whether the code is hidden; no separate flag can
// drift from it.
bool EmailLoginCodeConfirmForm::isCodeHidden() const {
    return code_->lineEdit()->echoMode() == QLineEdit::Password;
}

void EmailLoginCodeConfirmForm::toggleCodeVisibility() {
    // Read before the mode changes, since isCodeHidden() looks at that same mode. From hidden,
    // hide becomes false, the text turns readable and the open eye is shown.
    const bool hide = !isCodeHidden();
    code_->lineEdit()->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    eye_->setIcon(frameIcon(hide ? FrameIcon::visibilityOff : FrameIcon::visibility,
                            themeColor(ColorRole::onSurfaceVariant), 20));
}

QString EmailLoginCodeConfirmForm::formErrorText() const {
    return formError_->text();
}

void EmailLoginCodeConfirmForm::setBusy(bool busy) {
    busy_ = busy;
    submit_->setLoading(busy);
}

void EmailLoginCodeConfirmForm::setFormError(const QString& text) {
    formError_->setErrorText(text);
}

void EmailLoginCodeConfirmForm::close(bool signInFailed) {
    // The window is looked up before the pop, which takes this page away; the snack bar still
    // needs it afterwards.
    QWidget* window = this->window();
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
    if (signInFailed) {
        SnackBarMessenger::of(window)->showSnackBar(codeTexts().verifySignInFailed(), MessageType::error);
    }
}

// Ignores a second call while the first is waiting. The busy flag is set only after validation has
// passed, so an incomplete form never blocks the next attempt.
QCoro::Task<> EmailLoginCodeConfirmForm::submitEmailLoginForm() {
    if (busy_) {
        co_return;
    }
    if (!form_->validate()) {
        setBusy(false);
        setFormError(invalidFormText());
        co_return;
    }
    setBusy(true);
    QPointer<EmailLoginCodeConfirmForm> self(this);
    // These two hold the outcome for the code after the try block: an answer means success, a
    // refusal means an HTTP error, and neither means that something else was thrown.
    std::optional<HttpResponse> answer;
    std::optional<HttpError> refusal;
    try {
        answer = co_await AuthenticationService::confirmLoginCode(code_->text());
    } catch (const HttpError& error) {
        refusal = error;
    } catch (const std::exception& error) {
        qCWarning(lcConfirm) << "The code confirmation failed unexpectedly:" << error.what();
    }
    if (answer) {
        // The token is stored before the page is checked, so it is kept even if the user left
        // while the request ran.
        co_await setSessionToken(answer->data, SessionTokenStore::instance());
        if (!self) {
            co_return;
        }
        SnackBarMessenger::of(window())->showSnackBar(codeTexts().authLoggedInSuccess(),
                                                      MessageType::success);
        // The busy state stays while the session loads: the redirect then replaces this page. Should the load
        // fail and the page stay, it says so instead of spinning on.
        UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
        const bool loaded = co_await session.getUserInfo();
        if (!loaded && self) {
            setBusy(false);
            setFormError(session.networkError() ? connectionErrorText() : genericErrorText());
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    setBusy(false);
    // Only a code worth retrying keeps the page open: an unexpected failure, a request without an
    // answer, or a 400. With another status, a 401 for example, the page closes and the sign-in
    // has to start again. The missing answer is sorted out first, before the status code is looked
    // at.
    if (!refusal) {
        setFormError(invalidFormText());
    } else if (isNoAnswer(*refusal)) {
        setFormError(backendFormError(*refusal));
    } else if (refusal->statusCode() == 400) {
        setFormError(codeTexts().loginInvalidInput());
    } else {
        close(true);
    }
}
