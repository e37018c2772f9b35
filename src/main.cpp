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
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Dovrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Dovrel"));

    // Read on a worker thread while the window goes on screen, ready when the first page is built.
    UnauthenticatedScaffold::prepareLogo();

    // The window goes on screen first, in the page colour; the catalogue, the theme's fonts and style sheet
    // and the first page are loaded once it is there, so nothing the user cannot see yet holds it back.
    Dovrel window{Dovrel::Empty{}};
    window.resize(Dovrel::firstSize(window.screen()->availableGeometry().size()));
    window.show();

    // Requests refused for want of a staff sign-in, a fresh PIN or an open shift open these dialogs over the
    // window.
    DialogStaffPromptProvider staffPrompts;
    staffPrompts.setOpenShiftPrompt([](QWidget* host) { return promptOpenShift(host); });
    StaffPromptProvider::setCurrent(&staffPrompts);

    afterFirstFrame(&window, [&app, &window] {
        LocalizationController::instance().reloadQtTranslations();
        Theme::apply(app);

        HttpClient& client = HttpClient::instance();
        installDedupInterceptor(client);
        installStaffInterceptor(client, [] {
            if (auto* session = UserConfigInheritedWidget::maybeOf(nullptr)) {
                detach(session->getUserInfo(), "getUserInfo");
            }
        });
        ShiftBanner::registerInBannerArea();
        installSideMenu();
        installFeatureConnections();

        window.build();
        window.start();
        // The icon is no part of the first page: decoding it and handing every pixel of it to the window
        // system would hold that page back. The window system keeps its own copy, so the client keeps none.
        afterFirstFrame(&window, [] {
            QApplication::setWindowIcon(
                bundledIconUnkept(QStringLiteral(":/assets/images/app-icon.png"), "png"));
        });

        // For smoke tests of a packaged build: start, show the first page, then leave cleanly.
        if (QCoreApplication::arguments().contains(QStringLiteral("--quit-after-start"))) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    return app.exec();
}
