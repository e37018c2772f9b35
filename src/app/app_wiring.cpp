#include "app/app_wiring.h"

#include "app/app_drawer.h"
#include "app/feature_connections.h"
#include "app/theme.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "core/request_dedup.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "features/staff/staff_interceptor.h"
#include "features/staff/ui/shift_banner.h"
#include "features/staff/ui/staff_prompts.h"
#include "localization_controller.h"
#include "session/user_config_inherited_widget.h"

#include <QApplication>

namespace {

// Requests refused for want of a staff sign-in, a fresh PIN or an open shift open these dialogs over the
// window.
DialogStaffPromptProvider& staffPrompts() {
    static DialogStaffPromptProvider prompts;
    return prompts;
}

}  // namespace

void wireApplication(QApplication& app, HttpClient& client) {
    LocalizationController::instance().reloadQtTranslations();
    Theme::apply(app);

    staffPrompts().setOpenShiftPrompt([](QWidget* host) { return promptOpenShift(host); });
    StaffPromptProvider::setCurrent(&staffPrompts());

    installDedupInterceptor(client);
    installStaffInterceptor(client, [] {
        if (auto* session = UserConfigInheritedWidget::maybeOf(nullptr)) {
            detach(session->getUserInfo(), "getUserInfo");
        }
    });
    // The banner area keeps every registration: a second window in one process must not show it twice.
    static const bool bannerRegistered = [] {
        ShiftBanner::registerInBannerArea();
        return true;
    }();
    Q_UNUSED(bannerRegistered);
    installSideMenu();
    installFeatureConnections();
}

void unwireApplication() {
    uninstallFeatureConnections();
    uninstallSideMenu();
    if (StaffPromptProvider::current() == &staffPrompts()) {
        StaffPromptProvider::setCurrent(nullptr);
    }
}
