/*
 * Decides which side-menu entries a signed-in role gets and answers the questions the menu asks
 * about them. buildMenuSections filters fixed entries by role number into sections.
 * navigationEntries flattens these into the candidates menuIsSelected compares with the current
 * location. The remaining functions turn an entry's path, a search text or a count into an action
 * name, a location or display text. Nothing is kept between calls, so a change of role, language
 * or count shows only after the sections are built again.
 */
#include "app/app_menu_entries.h"

#include "app_localizations.h"
#include "session/user_config.h"

#include <QUrl>

#include <initializer_list>

namespace {

bool roleIn(int role, std::initializer_list<int> allowed) {
    return std::find(allowed.begin(), allowed.end(), role) != allowed.end();
}

// Call order is display order. The entry is constructed before the check, so its label is looked
// up even when it is then dropped.
void addIf(QList<RootMenu>& entries, bool shown, RootMenu entry) {
    if (shown) {
        entries.append(std::move(entry));
    }
}

bool isAction(const QString& path) {
    return path.startsWith(QLatin1String("handler"));
}

}  // namespace

QList<MenuSection> buildMenuSections(const UserConfig& config, int onlineOrdersWaiting) {
    const AppLocalizations& l10n = AppLocalizations::current();
    // e filters the working sections; u decides only the settings and switch-org entries under
    // Account. The two may differ, so they are not interchangeable.
    const int e = config.effectiveRole();
    const int u = config.unclampedEffectiveRole();

    QList<RootMenu> operations;
    addIf(operations, roleIn(e, {100, 80, 60, 40, 50}),
          {l10n.drawerBookings(), MenuIcon::bookings, QStringLiteral("/room/bookings")});
    addIf(operations, roleIn(e, {100, 80, 60, 50}),
          {l10n.drawerOnlineOrders(), MenuIcon::onlineOrders, QStringLiteral("/online-orders"),
           onlineOrdersWaiting});
    addIf(operations, roleIn(e, {100, 80, 60, 40, 30}),
          {l10n.drawerRestaurant(), MenuIcon::restaurant, QStringLiteral("/restaurant/home")});
    // Shown to every role, so Operations is never empty: a role number found in no list still gets
    // this entry and Account.
    addIf(operations, true,
          {l10n.drawerHousekeeping(), MenuIcon::housekeeping, QStringLiteral("/housekeeping")});
    addIf(operations, roleIn(e, {100, 80}),
          {l10n.drawerHallBookings(), MenuIcon::hallBookings, QStringLiteral("/hall/bookings")});

    QList<RootMenu> salesGuests;
    addIf(salesGuests, roleIn(e, {100, 80, 60, 50}),
          {l10n.drawerGuests(), MenuIcon::guests, QStringLiteral("/guests")});
    addIf(salesGuests, roleIn(e, {100, 80, 60}),
          {l10n.drawerChannelManager(), MenuIcon::channelManager, QStringLiteral("/channel-manager")});
    addIf(salesGuests, roleIn(e, {100, 80, 60, 40}),
          {l10n.drawerInvoices(), MenuIcon::invoices, QStringLiteral("/invoices")});
    addIf(salesGuests, roleIn(e, {100, 80, 60}),
          {l10n.drawerOnlineServices(), MenuIcon::onlineServices, QStringLiteral("handler/public-links")});

    QList<RootMenu> business;
    addIf(business, roleIn(e, {100, 80, 60, 40}),
          {l10n.drawerReports(), MenuIcon::reports, QStringLiteral("/reports")});
    addIf(business, roleIn(e, {100, 80}),
          {l10n.creditCompaniesTitle(), MenuIcon::credit, QStringLiteral("/credit")});
    addIf(business, roleIn(e, {100, 80, 60}),
          {l10n.nightAuditTitle(), MenuIcon::nightAudit, QStringLiteral("/night-audit")});
    addIf(business, roleIn(e, {100, 80, 60, 40}),
          {l10n.drawerInventory(), MenuIcon::inventory, QStringLiteral("/inventory/home")});
    addIf(business, roleIn(e, {100, 80}),
          {l10n.drawerExpenses(), MenuIcon::expenses, QStringLiteral("/expenses/home")});
    addIf(business, roleIn(e, {100, 80, 60, 50, 40}),
          {l10n.shiftReportTitle(), MenuIcon::shiftReport, QStringLiteral("/shift-report")});
    addIf(business, roleIn(e, {100, 80}), {l10n.auditTitle(), MenuIcon::audit, QStringLiteral("/audit-log")});

    QList<RootMenu> account;
    addIf(account, u == 100, {l10n.drawerSettings(), MenuIcon::settings, QStringLiteral("/settings")});
    addIf(account, !config.superAdmin.isEmpty() || u == 100,
          {l10n.drawerMultiProperty(), MenuIcon::multiProperty, QStringLiteral("handler/switch-org")});
    account.append({l10n.settingsLanguage(), MenuIcon::language, QStringLiteral("handler/language")});
    account.append({l10n.drawerFeedback(), MenuIcon::feedback, QStringLiteral("handler/feedback")});
    account.append({l10n.drawerUserManual(), MenuIcon::userManual, QStringLiteral("handler/user-manual")});
    account.append({l10n.drawerContactSupport(), MenuIcon::support, QStringLiteral("handler/support")});
    account.append({l10n.drawerAbout(), MenuIcon::about, QStringLiteral("handler/about")});
    account.append({l10n.drawerLogout(), MenuIcon::logout, QStringLiteral("/logout")});

    QList<MenuSection> sections;
    // Drops a section without entries, so no bare title appears. Role 30, for example, passes no
    // check in salesGuests or business and ends up with Operations and Account alone. The lists
    // are moved from below and must not be read afterwards.
    const auto addSection = [&](const QString& id, const QString& title, QList<RootMenu> entries) {
        if (!entries.isEmpty()) {
            sections.append({id, title, std::move(entries)});
        }
    };
    addSection(menu_ids::operations, l10n.drawerSectionOperations(), std::move(operations));
    addSection(menu_ids::salesGuests, l10n.drawerSectionSalesGuests(), std::move(salesGuests));
    addSection(menu_ids::business, l10n.drawerSectionBusiness(), std::move(business));
    addSection(menu_ids::account, l10n.drawerSectionAccount(), std::move(account));
    return sections;
}

QList<RootMenu> navigationEntries(const QList<MenuSection>& sections) {
    QList<RootMenu> entries;
    for (const MenuSection& section : sections) {
        if (section.id != menu_ids::account) {
            entries.append(section.entries);
        }
    }
    return entries;
}

bool menuIsSelected(const RootMenu& entry, const QList<RootMenu>& allEntries, const QString& currentPath) {
    if (isAction(entry.path)) {
        return false;
    }
    const RootMenu* best = nullptr;
    for (const RootMenu& candidate : allEntries) {
        if (isAction(candidate.path)) {
            continue;
        }
        // The added "/" makes the prefix end at a path part: "/guests" matches "/guests/7" but not
        // "/guestsbook".
        const bool matches =
            currentPath == candidate.path || currentPath.startsWith(candidate.path + QLatin1Char('/'));
        if (matches && (!best || candidate.path.size() > best->path.size())) {
            best = &candidate;
        }
    }
    // Paths are compared, not addresses, because entry may be a copy of the candidate.
    if (best) {
        return best->path == entry.path;
    }
    // Reached only when no candidate matched. At "/restaurant/tables" the entry "/restaurant/home"
    // is no prefix, but both have "restaurant" as part 1, since the leading "/" leaves part 0
    // empty. Account entries are left out by navigationEntries, so "/settings" is marked through
    // here.
    const QStringList currentParts = currentPath.split(QLatin1Char('/'));
    const QStringList entryParts = entry.path.split(QLatin1Char('/'));
    // Every string contains the empty string, so without the last check an entry "/" would be
    // marked at any location that gets this far.
    if (currentParts.size() < 2 || entryParts.size() < 2 || entryParts[1].isEmpty()) {
        return false;
    }
    return currentParts[1].contains(entryParts[1]);
}

std::optional<QString> menuAction(const QString& path) {
    if (!path.contains(QLatin1String("handler"))) {
        return std::nullopt;
    }
    // Parts count from 0: "handler/switch-org" gives "switch-org".
    return path.section(QLatin1Char('/'), 1, 1);
}

QString menuSearchLocation(const QString& text) {
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        return QStringLiteral("/search");
    }
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(query));
    // A plus sign typed by the user is already "%2B" here, so it stays distinct from a blank: "a+b
    // c" becomes "a%2Bb+c".
    encoded.replace(QLatin1String("%20"), QLatin1String("+"));
    return QStringLiteral("/search?q=") + encoded;
}

// Negative counts give no text either; 99 is still written out.
QString menuBadgeText(int badge) {
    if (badge <= 0) {
        return QString();
    }
    return badge >= 100 ? QStringLiteral("99+") : QString::number(badge);
}

// Gives the exact number where menuBadgeText caps it: 250 reads "(250)" here and "99+" there.
QString menuRailToolTip(const RootMenu& entry) {
    if (entry.badge < 1) {
        return entry.label;
    }
    return entry.label + QStringLiteral(" (") + QString::number(entry.badge) + QLatin1Char(')');
}
