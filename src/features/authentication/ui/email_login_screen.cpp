#include "features/authentication/ui/email_login_screen.h"
#include "core/detached_task.h"

#include "app_localizations.h"
#include "features/authentication/ui/email_login_code_confirm_form.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/auth_utils.h"
#include "session/authentication_service.h"
#include "session/session_interceptor.h"
#include "session/session_token_store.h"
#include "session/ui/language_selector.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/customer_support_ticket.h"
#include "shared/ui/after_first_frame.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/frame_icons.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/version_check.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "shared/validators.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtMath>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLogin, "dovrel.login")

namespace {

const AppLocalizations& loginTexts() {
    return AppLocalizations::current();
}

UserConfigInheritedWidget& session(const QObject* context) {
    return UserConfigInheritedWidget::of(context);
}

QWidget* serverUnavailableNotice(QObject* context) {
    FullPageNotice::Options options;
    options.type = MessageType::error;
    options.message = new TitleSubtitleMessage(loginTexts().authServerUnavailableTitle(),
                                               loginTexts().authServerUnavailableBody());
    options.docsPage = DocsPage::home;
    // A passing failure must not lock the page: the retry loads the configuration again.
    options.onRefresh = [context](bool) { session(context).getUserInfo(); };
    auto* notice = new FullPageNotice(options);
    notice->setObjectName(QStringLiteral("login_server_unavailable"));
    return notice;
}

// The language picker, as wide as its widest name like any combo box, measuring only the names in Latin
// letters: the Thai and Japanese names are far narrower, and measuring them would load the system's Thai and
// CJK fonts at start for a page that does not show them.
class LoginLanguageComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override { return latinSizeHint(); }
    QSize minimumSizeHint() const override { return latinSizeHint(); }

protected:
    // QComboBox answers every change of style by building its popup list to restyle it, and the page gets
    // such a change when the router places it. Until the popup exists there is nothing to restyle: it is
    // built in the current style when first opened, and the size hints above are computed afresh.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::StyleChange && !findChild<QAbstractItemView*>()) {
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }

    // The popup, built once the picker is styled, would copy the picker's transparent background into its
    // palette: its frame is drawn in the application's palette.
    void childEvent(QChildEvent* event) override {
        QComboBox::childEvent(event);
        if (event->polished() && event->child()->isWidgetType()) {
            auto* popup = static_cast<QWidget*>(event->child());
            if (popup->isWindow()) {
                popup->setPalette(QApplication::palette(this));
            }
        }
    }

private:
    static bool writtenInLatin(const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            const QChar::Script script = c.script();
            return script == QChar::Script_Latin || script == QChar::Script_Common ||
                   script == QChar::Script_Inherited;
        });
    }

    // QComboBox's own measure (text, icon and spacing, then the style's frame and arrow) over those names.
    QSize latinSizeHint() const {
        const QFontMetrics& metrics = fontMetrics();
        bool hasIcon = false;
        QSize contents;
        for (int i = 0; i < count(); ++i) {
            const QString text = itemText(i);
            if (!writtenInLatin(text)) {
                continue;
            }
            int width = metrics.boundingRect(text).width();
            if (!itemIcon(i).isNull()) {
                hasIcon = true;
                width += iconSize().width() + 4;
            }
            contents.setWidth(std::max(contents.width(), width));
        }
        contents.setHeight(std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
        if (hasIcon) {
            contents.setHeight(std::max(contents.height(), iconSize().height() + 2));
        }
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    }
};

}  // namespace

const QList<QPair<QString, QString>>& EmailLoginScreen::languages() {
    static const QList<QPair<QString, QString>> list = [] {
        QList<QPair<QString, QString>> pairs;
        for (const LanguageDialog::Choice& choice : LanguageDialog::choices()) {
            pairs.append({choice.code.value_or(QString()), choice.nativeName});
        }
        return pairs;
    }();
    return list;
}

EmailLoginScreen::EmailLoginScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("email_login_screen"));
    pages_ = new QStackedLayout(this);
    progress_ = new FullScreenProgress(this);
    progress_->setObjectName(QStringLiteral("login_progress"));
    pages_->addWidget(progress_);
    // The form is built when first shown: at start the page shows its progress indicator until the session
    // has been asked for, so the form is no part of the first frame (it is built while that answer is
    // awaited, see showEvent).
    connect(&session(this), &UserConfigInheritedWidget::changed, this, &EmailLoginScreen::updateFromSession);
    updateFromSession();
}

QWidget* EmailLoginScreen::buildForm() {
    // Built from the outside in, every widget under its final parent: the scroll area measures the content it
    // is given, which styles that content, and moving styled widgets under another parent styles them again.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("login_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* box = new QWidget;
    auto* boxLayout = new MaxWidthLayout(700, box);
    scroll->setWidget(box);
    auto* column = new QWidget(box);
    boxLayout->addWidget(column);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(16, 8, 16, 16);
    items->setSpacing(16);

    form_ = new FormState(column);
    formError_ = new FormError(QString(), true, column);
    formError_->setObjectName(QStringLiteral("login_form_error"));
    items->addWidget(formError_);

    FormTextField::Options emailOptions;
    emailOptions.label = loginTexts().loginEmailLabel();
    emailOptions.validator = Validators::compose({Validators::required(), Validators::email()});
    email_ = new FormTextField(form_, QStringLiteral("email"), emailOptions, column);
    email_->setObjectName(QStringLiteral("login_email_field"));
    email_->lineEdit()->setObjectName(QStringLiteral("login_email_input"));
    email_->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    items->addWidget(email_);
    connect(form_, &FormState::submitRequested, this,
            [this] { detach(submitEmailLoginForm(), "submitEmailLoginForm"); });

    submit_ = new WideSubmitButtonWithLoading(loginTexts().loginSignIn(), column);
    submit_->setObjectName(QStringLiteral("login_submit"));
    connect(submit_, &QPushButton::clicked, this,
            [this] { detach(submitEmailLoginForm(), "submitEmailLoginForm"); });
    items->addWidget(submit_);

    auto* signup = new QPushButton(loginTexts().loginSignupPrompt(), column);
    signup->setObjectName(QStringLiteral("signup_button"));
    // The forward arrow is an icon after the label: as a text character it would make the first page load a
    // fallback font only for it.
    signup->setIcon(appIcon(AppIcon::arrowForward, themeColor(ColorRole::primary), 18));
    signup->setIconSize(QSize(18, 18));
    signup->setLayoutDirection(Qt::RightToLeft);
    styleTextButton(signup);
    connect(signup, &QPushButton::clicked, this, [] {
        if (AppRouter* router = AppRouter::instance()) {
            detach(router->push(QStringLiteral("/ua/signup")), "push");
        }
    });
    // Absolute: the button lays itself out right to left, which would turn a plain right alignment to the left.
    items->addWidget(signup, 0, Qt::AlignRight | Qt::AlignAbsolute);
    items->addSpacing(56 - 16);
    items->addWidget(buildLanguagePicker(column), 0, Qt::AlignHCenter);

    const CustomerSupportTicket ticket{QStringLiteral("generic"), loginTexts().loginContactSupport(),
                                       QStringLiteral("Help me with"), QString()};
    auto* support = new QPushButton(frameIcon(FrameIcon::phone, themeColor(ColorRole::primary), 18),
                                    ticket.label, column);
    support->setObjectName(QStringLiteral("login_contact_support"));
    styleTextButton(support);
    connect(support, &QPushButton::clicked, this, [ticket] { ticket.clicked(); });
    items->addWidget(support);
    items->addStretch(1);
    // The scroll area's and the language picker's looks are in the application's style sheet.
    return scroll;
}

QWidget* EmailLoginScreen::buildLanguagePicker(QWidget* parent) {
    language_ = new LoginLanguageComboBox(parent);
    language_->setObjectName(QStringLiteral("login_language_selector"));
    const QIcon globe = frameIcon(FrameIcon::language, themeColor(ColorRole::onSurfaceVariant), 16);
    for (const auto& [code, name] : languages()) {
        language_->addItem(globe, name, code);
    }
    const QString current = session(this).locale().value_or(QString());
    language_->setCurrentIndex(std::max(0, language_->findData(current)));
    connect(language_, &QComboBox::activated, this, [this](int index) {
        const QString code = language_->itemData(index).toString();
        // The language change builds every screen again: let this one finish its signal first.
        QTimer::singleShot(0, &session(this), [context = &session(this), code] {
            context->setLocale(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
        });
    });
    return language_;
}

void EmailLoginScreen::updateFromSession() {
    const UserConfigInheritedWidget& state = session(this);
    if (state.networkError()) {
        // Built when first needed: most starts never show it.
        if (!notice_) {
            notice_ = serverUnavailableNotice(this);
            pages_->addWidget(notice_);
        }
        pages_->setCurrentWidget(notice_);
    } else if (state.loadingUser() || (state.userConfig() && state.loadingEssentials())) {
        pages_->setCurrentWidget(progress_);
    } else {
        ensureForm();
        pages_->setCurrentWidget(formPage_);
        email_->focusInput();
    }
}

void EmailLoginScreen::ensureForm() {
    if (formPage_) {
        return;
    }
    formPage_ = buildForm();
    pages_->addWidget(formPage_);
    submit_->setLoading(busy_);
}

void EmailLoginScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (formPage_ && pages_->currentWidget() == formPage_) {
        email_->focusInput();
    }
    if (!versionChecked_) {
        versionChecked_ = true;
        // The check loads the TLS library and the system's certificates: not before the page is on screen.
        // The form, still hidden behind the progress indicator, is built then too, while the session is asked
        // for.
        afterFirstFrame(this, [this] {
            ensureForm();
            detach(VersionCheck::newerSoftVersionCheck(this), "newerSoftVersionCheck");
        });
    }
}

QString EmailLoginScreen::formErrorText() const {
    return formError_ ? formError_->text() : QString();
}

void EmailLoginScreen::setBusy(bool busy) {
    busy_ = busy;
    if (submit_) {
        submit_->setLoading(busy);
    }
}

void EmailLoginScreen::setFormError(const QString& text) {
    ensureForm();
    formError_->setErrorText(text);
}

void EmailLoginScreen::openCodePage() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->push([] { return new EmailLoginCodeConfirmForm; });
    }
}

QCoro::Task<> EmailLoginScreen::submitEmailLoginForm() {
    if (busy_) {
        co_return;
    }
    ensureForm();
    if (!form_->validate()) {
        setBusy(false);
        setFormError(invalidFormText());
        co_return;
    }
    setBusy(true);
    QPointer<EmailLoginScreen> self(this);
    const QString email = email_->text();
    co_await SessionTokenStore::instance().remove();
    std::optional<HttpResponse> answer;
    std::optional<HttpError> refusal;
    std::exception_ptr other;
    try {
        answer = co_await AuthenticationService::requestLoginCode(email);
    } catch (const HttpError& error) {
        refusal = error;
    } catch (...) {
        other = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    setBusy(false);
    // The pending login normally comes as a 401; a 2xx answer carries the same news.
    const bool pending = answer || (refusal && refusal->statusCode() == 401);
    if (pending) {
        const QJsonValue body = answer ? answer->data : refusal->response->data;
        co_await setSessionToken(body, SessionTokenStore::instance());
        if (self) {
            openCodePage();
        }
    } else if (refusal && isNoAnswer(*refusal)) {
        setFormError(loginTexts().loginNetworkError(refusal->message));
    } else if (refusal && refusal->statusCode() == 400) {
        setFormError(loginTexts().loginInvalidInput());
    } else if (refusal) {
        setFormError(backendFormError(*refusal));
    } else {
        qCWarning(lcLogin) << "The code request failed unexpectedly";
        setFormError(invalidFormText());
    }
}
