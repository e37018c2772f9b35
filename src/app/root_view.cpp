#include "app/root_view.h"

#include "app/routes.h"
#include "app/theme.h"
#include "router/auth_redirection.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/desktop_conventions.h"

Dovrel::Dovrel(AppRouter* router, QWidget* parent)
    : QMainWindow(parent),
      session_(new UserConfigInheritedWidget(this)),
      router_(router ? router : &routes()) {
    setObjectName(QStringLiteral("dovrel_root"));
    installDesktopConventions();
    setWindowTitle(QStringLiteral("Dovrel"));
    router_->setRedirect([session = session_](const Location& location, const QString& fullPath) {
        return authRedirection(session->redirectState(), location, fullPath);
    });
    setCentralWidget(router_->rootNavigator());
    // Queued: the redirect runs once the change that caused it has been applied in full.
    connect(session_, &UserConfigInheritedWidget::changed, router_, &AppRouter::refresh,
            Qt::QueuedConnection);
    connect(session_, &UserConfigInheritedWidget::localeChanged, router_, &AppRouter::rebuild,
            Qt::QueuedConnection);
    router_->go(QStringLiteral("/"));
}

void Dovrel::start() {
    session_->start();
}

QColor Dovrel::stateColor(bool selected) {
    return ::stateColor(selected);
}
