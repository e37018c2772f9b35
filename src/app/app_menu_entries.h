#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct UserConfig;

// The picture of a menu entry; the side menu maps each to one of the application's icons.
enum class MenuIcon {
    bookings,
    onlineOrders,
    restaurant,
    housekeeping,
    hallBookings,
    guests,
    channelManager,
    invoices,
    onlineServices,
    reports,
    credit,
    nightAudit,
    inventory,
    expenses,
    shiftReport,
    audit,
    settings,
    multiProperty,
    language,
    feedback,
    userManual,
    support,
    about,
    logout,
};

// One entry of the side menu. The path is a route ("/guests") or an action written "handler/<name>".
struct RootMenu {
    QString label;
    MenuIcon icon = MenuIcon::housekeeping;
    QString path;
    int badge = 0;

    bool operator==(const RootMenu& other) const = default;
};

// One section of the side menu. The id stays English in every language: collapsed sections are stored by it.
struct MenuSection {
    QString id;
    QString title;
    QList<RootMenu> entries;
};

namespace menu_ids {
inline const QString operations = QStringLiteral("Operations");
inline const QString salesGuests = QStringLiteral("Sales & Guests");
inline const QString business = QStringLiteral("Business");
inline const QString account = QStringLiteral("Account");
// Kept among the collapsed sections while the getting-started tile is folded.
inline const QString gettingStarted = QStringLiteral("getting_started");
}  // namespace menu_ids

// The sections the configuration's roles allow, in display order: Operations, Sales & Guests and Business
// when they keep an entry, then Account, which always has some. The online-orders entry carries the count.
QList<MenuSection> buildMenuSections(const UserConfig& config, int onlineOrdersWaiting);

// The entries of the shown sections other than Account, in menu order: the candidates of menuIsSelected.
QList<RootMenu> navigationEntries(const QList<MenuSection>& sections);

// Whether the entry marks the current location. The longest entry of allEntries whose path equals the path or
// is a "/"-prefix of it wins, the first in menu order among equals; when no entry matches that way, an entry
// is current when the location's first path part contains its own. Actions are never current.
bool menuIsSelected(const RootMenu& entry, const QList<RootMenu>& allEntries, const QString& currentPath);

// The action named by an entry path written "handler/<name>"; nothing for a route.
std::optional<QString> menuAction(const QString& path);

// Where a search from the menu goes: "/search" for a blank text, else "/search?q=" with the trimmed text
// encoded as a query component (a blank as "+").
QString menuSearchLocation(const QString& text);

// The count on an entry: nothing for 0, "99+" from 100.
QString menuBadgeText(int badge);

// The tooltip of an entry in the icon rail: the label, followed by " (count)" when a count is shown.
QString menuRailToolTip(const RootMenu& entry);
