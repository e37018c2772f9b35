#include "app/app_drawer.h"
#include "app/feature_connections.h"
#include "app/layout.h"
#include "app/root_view.h"
#include "app/theme.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "core/request_dedup.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "features/staff/staff_interceptor.h"
#include "features/staff/ui/shift_banner.h"
#include "features/staff/ui/staff_prompts.h"
#include "localization_controller.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/after_first_frame.h"
#include "shared/ui/bundled_image.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Dovrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Dovrel"));
    LocalizationController::instance().reloadQtTranslations();
    Theme::apply(app);
    // Read on a worker thread while the window is being set up.
    UnauthenticatedScaffold::prepareLogo();

    HttpClient& client = HttpClient::instance();
    installDedupInterceptor(client);
    installStaffInterceptor(client, [] {
        if (auto* session = UserConfigInheritedWidget::maybeOf(nullptr)) {
            detach(session->getUserInfo(), "getUserInfo");
        }
    });

    // Requests refused for want of a staff sign-in, a fresh PIN or an open shift open these dialogs over the
    // window.
    DialogStaffPromptProvider staffPrompts;
    staffPrompts.setOpenShiftPrompt([](QWidget* host) { return promptOpenShift(host); });
    StaffPromptProvider::setCurrent(&staffPrompts);

    ShiftBanner::registerInBannerArea();
    installSideMenu();
    installFeatureConnections();
    Dovrel window;
    window.resize(1280, 800);
    window.show();
    window.start();
    // The icon is no part of the first frame: decoding it and handing every pixel of it to the window system
    // would hold the window back.
    afterFirstFrame(&window, [] {
        QApplication::setWindowIcon(
            QIcon(bundledPixmap(QStringLiteral(":/assets/images/app-icon.png"), "png")));
    });

    // For smoke tests of a packaged build: start, show the window, then leave cleanly.
    if (app.arguments().contains(QStringLiteral("--quit-after-start"))) {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
