#include "features/authentication/ui/log_out_screen.h"

#include "core/clock.h"
#include "core/completer.h"
#include "core/detached_task.h"
#include "features/staff/staff_services.h"
#include "session/authentication_service.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLogout, "dovrel.session")

namespace {

std::chrono::milliseconds logoutCallDeadline = LogOutScreen::defaultCallDeadline;

// Neither sign-out may stop the logout: whatever they answer is ignored.
QCoro::Task<> signOutStaff(std::shared_ptr<CancelToken> cancelToken) {
    try {
        co_await StaffService::signOut(std::move(cancelToken));
    } catch (const std::exception&) {
    }
}

QCoro::Task<> deleteSession(std::shared_ptr<CancelToken> cancelToken) {
    try {
        co_await AuthenticationService::deleteSession(std::move(cancelToken));
    } catch (const HttpError& error) {
        qCDebug(lcLogout) << "Session deletion answered" << error.statusCode();
    } catch (const std::exception&) {
    }
}

QCoro::Task<> completeAfter(QCoro::Task<> call, Completer<bool> done) {
    co_await std::move(call);
    done.complete(true);
}

// Waits for the call until the deadline, then abandons its request and goes on: a backend that answers
// slowly, or a byte at a time, never holds the logout.
QCoro::Task<> awaitAtMostDeadline(QCoro::Task<> call, std::shared_ptr<CancelToken> cancelToken) {
    Completer<bool> done;
    const std::shared_ptr<ClockTimer> deadline =
        Clock::instance().startTimer(logoutCallDeadline, [done, cancelToken]() mutable {
            cancelToken->cancel();
            done.complete(false);
        });
    detach(completeAfter(std::move(call), done), "logout call");
    co_await done;
    deadline->cancel();
}

}  // namespace

std::chrono::milliseconds LogOutScreen::callDeadline() {
    return logoutCallDeadline;
}

void LogOutScreen::setCallDeadline(std::chrono::milliseconds deadline) {
    logoutCallDeadline = deadline > std::chrono::milliseconds::zero() ? deadline : defaultCallDeadline;
}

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
    QPointer<UserConfigInheritedWidget> session(&UserConfigInheritedWidget::of(this));
    SessionTokenStore& store = SessionTokenStore::instance();
    // The stored token goes first, so that closing the client while the backend is slow never leaves this
    // computer signed in; the two calls still carry it, from memory.
    const std::optional<QString> token = co_await store.read();
    if (session) {
        session->holdSessionToken(token);
    }
    co_await store.remove();
    auto staffToken = std::make_shared<CancelToken>();
    co_await awaitAtMostDeadline(signOutStaff(staffToken), staffToken);
    auto sessionToken = std::make_shared<CancelToken>();
    co_await awaitAtMostDeadline(deleteSession(sessionToken), sessionToken);
    if (!session) {
        co_return;
    }
    session->holdSessionToken(std::nullopt);
    co_await session->getUserInfo();
}
