/*
 * Builds the rooms settings screen: a page frame around a tab widget whose first tab shows the
 * session's rooms as cards. The room list fills one setup bundle with callbacks for drawing,
 * editing and deleting a room, then hands it to the shared session list together with a reader and
 * a reload function. The page itself keeps just the grid pointer, since the rooms are read from
 * the session.
 */
#include "features/rooms_setup/ui/rooms_configuration.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/rooms_setup/ui/restrictions_list.h"
#include "features/rooms_setup/ui/room_addons_page.h"
#include "features/rooms_setup/ui/room_form.h"
#include "features/rooms_setup/ui/room_types_page.h"
#include "session/ui/session_list.h"
#include "session/user_config_inherited_widget.h"
#include "shared/services/room_services.h"
#include "shared/tab_query.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

RoomsConfiguration::RoomsConfiguration(std::optional<int> initialTab, QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget) {
    setObjectName(QStringLiteral("rooms_configuration"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    tabs_->setObjectName(QStringLiteral("rooms_settings_tabs"));
    tabs_->setDocumentMode(true);
    // The order of these calls fixes the tab indexes that initialTab and tabFromQuery use.
    tabs_->addTab(new RoomListPage, l10n.settingsTabRooms());
    tabs_->addTab(new RoomTypesPage, l10n.settingsTabRoomTypes());
    tabs_->addTab(new RoomAddonsPage, l10n.settingsTabAddOns());
    tabs_->addTab(new RestrictionsList, l10n.settingsTabRestrictions());
    const int start = initialTab.value_or(0);
    // An index outside the tabs falls back to the first one: 3 opens the restrictions, while 4 or
    // -1 opens the rooms. tabCount has to grow with the addTab calls, or an added tab could not be
    // opened from here.
    tabs_->setCurrentIndex(start >= 0 && start < tabCount ? start : 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsRoomsTitle(), .body = tabs_}));
}

int RoomsConfiguration::tabFromQuery(const std::optional<QString>& tab) {
    return tabFromQueryText(tab, tabCount);
}

RoomListPage::RoomListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("room_list_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    SettingsListSetup<Room> setup;
    setup.chrome = settingsListChrome(l10n.settingsRoomsNoDataTitle(), l10n.settingsRoomsNoDataBody(),
                                      DocsPage::propertySetup, QStringLiteral("fab_new_room"),
                                      l10n.settingsNewRoomButton());
    // Captures the page, so the callback must not be run after the page is gone.
    setup.inputs.titleAndBody = [this](const Room& room) { return card(room); };
    setup.inputs.itemText = [](const Room& room) { return room.toString(); };
    // The room is taken by value, so the coroutine owns it while the deletion is awaited.
    setup.inputs.remove = [](Room room) -> QCoro::Task<> {
        co_await RoomService::deleteRoom(std::move(room));
    };
    setup.inputs.deleteNotice = l10n.settingsMasterDataDeletionNotice(l10n.settingsMasterDataRoom());
    setup.form = [](std::optional<Room> room) -> QWidget* { return new RoomForm(std::move(room)); };
    // Without a session the list is empty instead of dereferencing null.
    const auto sessionRooms = [](const UserConfigInheritedWidget* session) {
        return session ? session->rooms() : QList<Room>();
    };
    grid_ = addSessionList(this, std::move(setup), SessionListSource<Room>{sessionRooms, &refetchRooms});
}

QString RoomListPage::defaultRateText(const Room& room) {
    // Being static, this has no widget to look the texts up from, hence current().
    return AppLocalizations::current().settingsDefaultRateValue(propertyAmountText(room.roomType.price));
}

// Both widgets are made without a parent, so the caller has to take them over.
std::pair<QWidget*, QWidget*> RoomListPage::card(const Room& room) const {
    QLabel* title = plainLabel(room.toString());
    title->setObjectName(QStringLiteral("room_card_title"));
    title->setFont(themeFont(TextRole::titleMedium));

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* rate = plainLabel(defaultRateText(room));
    rate->setObjectName(QStringLiteral("room_card_rate"));
    // The stretch of 1 gives the rate all spare width and pushes the tax title to the right edge.
    row->addWidget(rate, 1);
    QLabel* tax = plainLabel(room.roomType.tax.title);
    tax->setObjectName(QStringLiteral("room_card_tax"));
    row->addWidget(tax, 0, Qt::AlignRight);
    return {title, body};
}
