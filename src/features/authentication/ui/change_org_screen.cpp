/*
 * Shows a progress indicator while the user is moved to another property. The constructor queues
 * two steps on the event loop: first a pop of whatever the router can still close, then the
 * coroutine that switches, reloads the session and navigates by the reloaded role. The page can be
 * destroyed during any wait, so the coroutine tests a guarded pointer before it uses the page
 * again.
 */
#include "features/authentication/ui/change_org_screen.h"

#include "core/clock.h"
#include "router/auth_redirection.h"
#include "router/ui/app_router.h"
#include "session/authentication_service.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QBoxLayout>
#include <QPointer>
#include <QTimer>

SessionProgressPage::SessionProgressPage(QWidget* parent) : QWidget(parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addStretch(1);
    column->addWidget(new FullScreenProgress(body));
    column->addSpacing(16);
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppScaffold({.showAppBar = false, .hideDrawer = true, .body = body}, this));
}

ChangeOrgScreen::ChangeOrgScreen(qint64 changeTo, QWidget* parent)
    : SessionProgressPage(parent), changeTo_(changeTo) {
    setObjectName(QStringLiteral("change_org_screen"));
    // The property-switch dialog may still be open above the new location.
    QTimer::singleShot(0, this, [] {
        if (AppRouter* router = AppRouter::instance(); router && router->canPop()) {
            router->pop();
        }
    });
    QTimer::singleShot(0, this, [this] { run(); });
}

QCoro::Task<> ChangeOrgScreen::run() {
    QPointer<ChangeOrgScreen> self(this);
    co_await Clock::instance().sleep(std::chrono::milliseconds(startDelayMs));
    // The page may have closed during the 200 ms wait, and changeTo_ is a member of it.
    if (!self) {
        co_return;
    }
    std::optional<QString> failure;
    try {
        co_await AuthenticationService::changeOrg(changeTo_);
    } catch (const std::exception& error) {
        failure = backendFormError(error);
    }
    if (failure && self) {
        SnackBarMessenger::of(window())->showSnackBar(*failure, MessageType::error);
    }
    // A refused switch does not end the work: the session is reloaded all the same, and the page
    // leaves for the home of the role then loaded.
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(self ? self.data() : nullptr);
    if (!session) {
        co_return;
    }
    co_await session->getUserInfo();
    if (!self || !session->userConfig()) {
        co_return;
    }
    if (AppRouter* router = AppRouter::instance()) {
        // The two flags run in opposite senses: no rooms and three menu items pass true and true.
        router->go(homePathForRole(session->userConfig()->role, session->rooms().isEmpty(),
                                   !session->menuItems().isEmpty()));
    }
}
