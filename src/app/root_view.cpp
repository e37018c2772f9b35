#include "app/root_view.h"

#include "app/routes.h"
#include "app/theme.h"
#include "core/detached_task.h"
#include "router/auth_redirection.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/after_first_frame.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/page_frame.h"

#include <QPalette>
#include <QPointer>

namespace {

// The page frames redraw their banners and drawer button whenever the session they belong to changes.
void followSessionInPageFrames() {
    setPageSessionFollower([](QWidget* page, std::function<void()> changed) {
        if (auto* session = UserConfigInheritedWidget::maybeOf(page)) {
            QObject::connect(session, &UserConfigInheritedWidget::changed, page, std::move(changed));
        }
    });
}

}  // namespace

Dovrel::Dovrel(AppRouter* router, QWidget* parent) : Dovrel(Empty{}, parent) {
    build(router);
}

Dovrel::Dovrel(Empty, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("dovrel_root"));
    setWindowTitle(QStringLiteral("Dovrel"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::pageBackground());
    setPalette(colours);
}

void Dovrel::build(AppRouter* router) {
    if (session_) {
        return;
    }
    // The application's palette serves from here on.
    setPalette(QPalette());
    session_ = new UserConfigInheritedWidget(this);
    router_ = router ? router : &routes();
    installDesktopConventions();
    followSessionInPageFrames();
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
    // The pages show the configuration being loaded in the stored language; the credential store is read and
    // the configuration asked for once that is on screen.
    session_->prepare();
    afterFirstFrame(this, [session = QPointer<UserConfigInheritedWidget>(session_)] {
        if (session) {
            detach(session->start(), "Starting the session");
        }
    });
}

QSize Dovrel::firstSize(const QSize& available) {
    constexpr int titleBar = 32;
    return QSize(1280, 800).boundedTo(QSize(available.width(), available.height() - titleBar));
}

QColor Dovrel::stateColor(bool selected) {
    return ::stateColor(selected);
}
