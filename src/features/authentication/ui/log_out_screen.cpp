#include "features/authentication/ui/log_out_screen.h"

#include "core/clock.h"
#include "features/staff/staff_services.h"
#include "session/authentication_service.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLogout, "dovrel.session")

LogOutScreen::LogOutScreen(QWidget* parent) : SessionProgressPage(parent) {
    setObjectName(QStringLiteral("log_out_screen"));
    QTimer::singleShot(0, this, [this] { run(); });
}

QCoro::Task<> LogOutScreen::run() {
    QPointer<LogOutScreen> self(this);
    co_await Clock::instance().sleep(std::chrono::milliseconds(startDelayMs));
    if (!self) {
        co_return;
    }
    UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // Neither sign-out may stop the logout: the token is forgotten whatever they answer.
    try {
        co_await StaffService::signOut();
    } catch (const std::exception&) {
    }
    try {
        co_await AuthenticationService::deleteSession();
    } catch (const HttpError& error) {
        qCDebug(lcLogout) << "Session deletion answered" << error.statusCode();
    } catch (const std::exception&) {
    }
    co_await SessionTokenStore::instance().remove();
    co_await session.getUserInfo();
}
