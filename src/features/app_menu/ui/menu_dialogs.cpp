#include "features/app_menu/ui/menu_dialogs.h"

AccountPanel::AccountPanel(QColor color, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(color);
    setObjectName(QStringLiteral("account_panel"));
}

QCoro::Task<> showSwitchOrgDialog(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}

QCoro::Task<> showPublicLinksDialog(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}

QCoro::Task<> showCustomerSupportDialog(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}

QCoro::Task<> showAboutBox(QWidget* context) {
    Q_UNUSED(context);
    co_return;
}
