/*
 * Shows the team members in a grid, each as an email beside a role menu, and stores a role as soon
 * as it is picked. The grid gets its rows from fetchOrgUsersPage() and its widgets from card(). A
 * pick in a menu starts changeUserRole(), which waits for the backend and ends in reload() whether
 * or not the write succeeded. reload() moves stamp_ forward, so the grid's fetch arguments differ
 * from the previous ones.
 */
#include "features/settings/ui/org_users_settings_page.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "session/settings_services.h"
#include "session/user_config.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The member list; the grid's own arguments (the reload stamp among them) are not sent.
QCoro::Task<CrudPage<OrgUser>> fetchOrgUsersPage(QVariantMap) {
    QList<OrgUser> users = co_await OrgConfigurationService::getOrgUsers();
    co_return CrudPage<OrgUser>{std::move(users), std::nullopt};
}

}  // namespace

OrgUsersSettingsPage::OrgUsersSettingsPage(QWidget* parent)
    : QWidget(parent), stamp_(Clock::instance().now()) {
    setObjectName(QStringLiteral("org_users_settings_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsNoUserFound();
    chrome.docsPage = DocsPage::permissions;
    chrome.showDivider = true;

    GenericCrudGridPagination<OrgUser>::Inputs inputs;
    inputs.fetch = &fetchOrgUsersPage;
    // The milliseconds matter: reload() may move the stamp by a single one, which a text in whole
    // seconds would lose.
    inputs.fetchArgs = {{QStringLiteral("f"), stamp_.toString(Qt::ISODateWithMs)}};
    inputs.titleAndBody = [this](const OrgUser& user) { return card(user); };
    inputs.itemText = [](const OrgUser& user) { return user.email; };
    grid_ = new GenericCrudGridPagination<OrgUser>(std::move(inputs), std::move(chrome));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsTabTeam(), .body = grid_}));
}

std::pair<QWidget*, QWidget*> OrgUsersSettingsPage::card(const OrgUser& user) {
    QLabel* email = plainLabel(user.email);
    email->setObjectName(QStringLiteral("org_user_email"));
    email->setFont(themeFont(TextRole::titleMedium));
    email->setContentsMargins(0, 0, 0, 8);

    // Without a session or its configuration the role list is empty, and the menu then has no
    // entries.
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const QList<PyTupleIntStr> roles =
        session && session->userConfig() ? session->userConfig()->roles : QList<PyTupleIntStr>();
    auto* menu = new QComboBox;
    menu->setObjectName(QStringLiteral("org_user_role_%1").arg(user.id));
    auto* model = new QStandardItemModel(menu);
    // Stays -1 when the member's role is not in the list, so the menu shows no role instead of a
    // wrong one.
    int current = -1;
    for (const PyTupleIntStr& role : roles) {
        auto* item = new QStandardItem(role.label);
        item->setData(role.code, Qt::UserRole);
        // The entry stays in the list, disabled, so that an admin's menu can still show it as the
        // current role.
        if (role.code == adminRole) {
            item->setEnabled(false);
        }
        if (role.code == user.settings.role) {
            // Read before the append, the row count is the index this item will get: with two rows
            // present, the third gets 2.
            current = model->rowCount();
        }
        model->appendRow(item);
    }
    menu->setModel(model);
    // Set after setModel(), which makes a choice of its own. It does not emit activated, so
    // building a card stores nothing.
    menu->setCurrentIndex(current);
    menu->setEnabled(user.settings.role != adminRole);
    menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The slot runs long after card() has returned, so it keeps its own copy instead of the
    // reference.
    const OrgUser member = user;
    connect(menu, &QComboBox::activated, this, [this, menu, member](int index) {
        const qint64 role = menu->itemData(index, Qt::UserRole).toLongLong();
        // activated also fires when the entry already shown is picked again; that sends nothing.
        if (role != member.settings.role) {
            auto running = changeUserRole(member, role);
        }
    });
    return {email, menu};
}

// The member is taken by value because the coroutine outlives the call that started it.
QCoro::Task<> OrgUsersSettingsPage::changeUserRole(OrgUser user, qint64 role) {
    // The page can be deleted during the wait. The window is noted beforehand, so an error can
    // still be shown there when only the page has gone.
    QPointer<OrgUsersSettingsPage> self(this);
    QPointer<QWidget> host(window());
    try {
        co_await OrgConfigurationService::updateOrgUser(user.id, role);
    } catch (...) {
        // Reloaded below in every case, the list also shows whether a change whose answer was lost was made.
        const QString text = backendWriteError(std::current_exception());
        if (host) {
            SnackBarMessenger::of(host)->showSnackBar(text, MessageType::error);
        }
    }
    // Either way the list is fetched again, so each menu shows the role actually stored.
    if (self) {
        reload();
    }
}

void OrgUsersSettingsPage::reload() {
    QDateTime next = Clock::instance().now();
    // The clock may not have moved on since the last stamp. With both at 10:00:00.005 the new
    // stamp becomes 10:00:00.006, so stamps strictly increase.
    if (next <= stamp_) {
        next = stamp_.addMSecs(1);
    }
    stamp_ = next;
    grid_->setFetchArgs({{QStringLiteral("f"), stamp_.toString(Qt::ISODateWithMs)}});
}
