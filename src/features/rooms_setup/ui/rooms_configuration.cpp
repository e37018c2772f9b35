#include "features/rooms_setup/ui/rooms_configuration.h"

#include "app/layout.h"
#include "app_localizations.h"
#include "features/rooms_setup/ui/restrictions_list.h"
#include "features/rooms_setup/ui/room_addons_page.h"
#include "features/rooms_setup/ui/room_form.h"
#include "features/rooms_setup/ui/room_types_page.h"
#include "features/settings/room_services.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QVBoxLayout>

RoomsConfiguration::RoomsConfiguration(std::optional<int> initialTab, QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget) {
    setObjectName(QStringLiteral("rooms_configuration"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    tabs_->setObjectName(QStringLiteral("rooms_settings_tabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(new RoomListPage, l10n.settingsTabRooms());
    tabs_->addTab(new RoomTypesPage, l10n.settingsTabRoomTypes());
    tabs_->addTab(new RoomAddonsPage, l10n.settingsTabAddOns());
    tabs_->addTab(new RestrictionsList, l10n.settingsTabRestrictions());
    const int start = initialTab.value_or(0);
    tabs_->setCurrentIndex(start >= 0 && start < tabCount ? start : 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsRoomsTitle(), .body = tabs_}));
}

int RoomsConfiguration::tabFromQuery(const std::optional<QString>& tab) {
    if (!tab || tab->isEmpty()) {
        return 0;
    }
    bool ok = false;
    const int index = tab->toInt(&ok);
    return ok && index >= 0 && index < tabCount ? index : 0;
}

RoomListPage::RoomListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("room_list_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const QPointer<UserConfigInheritedWidget> guardedSession(session);

    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsRoomsNoDataTitle();
    chrome.emptySubtitle = l10n.settingsRoomsNoDataBody();
    chrome.docsPage = DocsPage::propertySetup;
    chrome.addLabel = l10n.settingsNewRoomButton();
    chrome.addKey = QStringLiteral("fab_new_room");
    chrome.showDivider = true;

    GenericCrudGridPagination<Room>::Inputs inputs;
    inputs.items = session ? session->rooms() : QList<Room>();
    // The reload is only started: the session's answer reaches the list through its change signal.
    inputs.fetch = [guardedSession](QVariantMap) {
        return sessionReloadStarted<Room>(guardedSession, &refetchRooms);
    };
    inputs.titleAndBody = [this](const Room& room) { return card(room); };
    inputs.itemText = [](const Room& room) { return room.toString(); };
    inputs.itemForm = [this](std::optional<Room> room) { return openForm(std::move(room)); };
    inputs.remove = [](Room room) -> QCoro::Task<> { co_await RoomService::deleteRoom(std::move(room)); };
    inputs.deleteNotice = l10n.settingsMasterDataDeletionNotice(l10n.settingsMasterDataRoom());
    grid_ = new GenericCrudGridPagination<Room>(std::move(inputs), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    if (session) {
        connect(session, &UserConfigInheritedWidget::changed, this, [this, guardedSession] {
            if (guardedSession) {
                grid_->setItems(guardedSession->rooms());
            }
        });
    }
}

QString RoomListPage::defaultRateText(const Room& room) {
    return AppLocalizations::current().settingsDefaultRateValue(room.roomType.price.toText());
}

std::pair<QWidget*, QWidget*> RoomListPage::card(const Room& room) const {
    QLabel* title = plainLabel(room.toString());
    title->setObjectName(QStringLiteral("room_card_title"));
    title->setFont(themeFont(TextRole::titleMedium));

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* rate = plainLabel(defaultRateText(room));
    rate->setObjectName(QStringLiteral("room_card_rate"));
    row->addWidget(rate, 1);
    QLabel* tax = plainLabel(room.roomType.tax.title);
    tax->setObjectName(QStringLiteral("room_card_tax"));
    row->addWidget(tax, 0, Qt::AlignRight);
    return {title, body};
}

QCoro::Task<QVariant> RoomListPage::openForm(std::optional<Room> room) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([room] { return new RoomForm(room); });
    co_return co_await closed;
}
