/*
 * Checks the application menu from the user's configuration to what is shown: which sections and
 * entries a role gets, their titles and badges, which entry is current for a path, and the small
 * texts and locations derived from entries. Menus are built by buildMenuSections from a config()
 * value, and the role test reduces them to section ids and paths before comparing. The fixture
 * fixes the language to English, since titles and labels are compared as literal texts.
 */
#include "app/app_menu_entries.h"
#include "app_localizations.h"
#include "session/user_config.h"
#include "test_helpers.h"

namespace {

// A menu reduced to what the role test compares. Labels, icons and badges are left out, so a
// change in those does not fail it.
struct Shown {
    QString section;
    QStringList paths;
    // Paths compare as lists, so their order counts as well as their presence.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this operator through the namespace of Shown and uses it to print a readable
// menu when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << shown.section.toStdString() << ": " << shown.paths.join(QLatin1Char(' ')).toStdString();
}

// Sections without entries are kept in the result, so one that buildMenuSections failed to drop
// would show up as a difference.
QList<Shown> shownPaths(const QList<MenuSection>& sections) {
    QList<Shown> shown;
    for (const MenuSection& section : sections) {
        Shown entry{section.id, {}};
        for (const RootMenu& menuEntry : section.entries) {
            entry.paths.append(menuEntry.path);
        }
        shown.append(entry);
    }
    return shown;
}

// The account's role and the role of the staff member signed in on it are separate: staffRole is
// nullopt while nobody has signed in. superAdmin adds a single other property, which is enough to
// offer switching.
UserConfig config(int role, bool requireStaffSignin, std::optional<int> staffRole, bool superAdmin) {
    UserConfig result;
    result.role = role;
    result.requireStaffSignin = requireStaffSignin;
    result.staffRole = staffRole;
    if (superAdmin) {
        result.superAdmin.append(SuperAdmin{7, QStringLiteral("Lakeside Inn")});
    }
    return result;
}

// The end of the Account section, the same for all roles tested here. Entries starting with
// handler/ name an action, the others a path.
const QStringList everyoneAccount = {
    QStringLiteral("handler/language"),    QStringLiteral("handler/feedback"),
    QStringLiteral("handler/user-manual"), QStringLiteral("handler/support"),
    QStringLiteral("handler/about"),       QStringLiteral("/logout")};

// The two entries that only some users get come first, so the expected list is built by putting
// them in front of the common ones.
QStringList withAdminAccount() {
    return QStringList{QStringLiteral("/settings"), QStringLiteral("handler/switch-org")} + everyoneAccount;
}

class MenuEntriesTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::setCurrentLocale(QStringLiteral("en")); }
    // Clears the stored language, so that tests run later in this process do not inherit English
    // from here.
    void TearDown() override { AppLocalizations::setCurrentLocale(QString()); }
};

}  // namespace

TEST_F(MenuEntriesTest, RolesDecideTheShownEntriesAndEmptySectionsDisappear) {
    struct Case {
        const char* name;
        UserConfig config;
        QList<Shown> expected;
    };
    // Role 100 is the admin, 20 the housekeeper and 40 the cashier. With staff sign-in required
    // and nobody signed in, the admin keeps five working entries and the whole Account section.
    // Once a cashier signs in, role 40 decides instead of 100: reports and invoices appear, while
    // guests, settings and switching go. Sections left empty, such as Business for the
    // housekeeper, must be missing altogether.
    const QList<Case> cases = {
        {"admin while staff must sign in and nobody has",
         config(100, true, std::nullopt, false),
         {{QStringLiteral("Operations"),
           {QStringLiteral("/room/bookings"), QStringLiteral("/online-orders"),
            QStringLiteral("/housekeeping")}},
          {QStringLiteral("Sales & Guests"), {QStringLiteral("/guests")}},
          {QStringLiteral("Business"), {QStringLiteral("/shift-report")}},
          {QStringLiteral("Account"), withAdminAccount()}}},
        {"admin without staff sign-in sees everything",
         config(100, false, std::nullopt, false),
         {{QStringLiteral("Operations"),
           {QStringLiteral("/room/bookings"), QStringLiteral("/online-orders"),
            QStringLiteral("/restaurant/home"), QStringLiteral("/housekeeping"),
            QStringLiteral("/hall/bookings")}},
          {QStringLiteral("Sales & Guests"),
           {QStringLiteral("/guests"), QStringLiteral("/channel-manager"), QStringLiteral("/invoices"),
            QStringLiteral("handler/public-links")}},
          {QStringLiteral("Business"),
           {QStringLiteral("/reports"), QStringLiteral("/credit"), QStringLiteral("/night-audit"),
            QStringLiteral("/inventory/home"), QStringLiteral("/expenses/home"),
            QStringLiteral("/shift-report"), QStringLiteral("/audit-log")}},
          {QStringLiteral("Account"), withAdminAccount()}}},
        {"housekeeper",
         config(20, false, std::nullopt, false),
         {{QStringLiteral("Operations"), {QStringLiteral("/housekeeping")}},
          {QStringLiteral("Account"), everyoneAccount}}},
        {"housekeeper with other properties",
         config(20, false, std::nullopt, true),
         {{QStringLiteral("Operations"), {QStringLiteral("/housekeeping")}},
          {QStringLiteral("Account"), QStringList{QStringLiteral("handler/switch-org")} + everyoneAccount}}},
        {"cashier signed in on an admin's account: the staff role counts, settings go",
         config(100, true, 40, false),
         {{QStringLiteral("Operations"),
           {QStringLiteral("/room/bookings"), QStringLiteral("/restaurant/home"),
            QStringLiteral("/housekeeping")}},
          {QStringLiteral("Sales & Guests"), {QStringLiteral("/invoices")}},
          {QStringLiteral("Business"),
           {QStringLiteral("/reports"), QStringLiteral("/inventory/home"), QStringLiteral("/shift-report")}},
          {QStringLiteral("Account"), everyoneAccount}}},
    };
    for (const Case& testCase : cases) {
        // The online order count is 0 here because Shown does not hold badges; the next test
        // covers them.
        EXPECT_EQ(shownPaths(buildMenuSections(testCase.config, 0)), testCase.expected) << testCase.name;
    }
}

TEST_F(MenuEntriesTest, TitlesAndLabelsComeFromTheCatalogueAndOnlyOnlineOrdersCarryTheCount) {
    const QList<MenuSection> sections = buildMenuSections(config(100, false, std::nullopt, false), 7);
    QStringList titles;
    for (const MenuSection& section : sections) {
        titles.append(section.title);
        for (const RootMenu& entry : section.entries) {
            // The count passed in is 7, and an entry other than online orders must keep a badge of
            // 0 instead of sharing it.
            EXPECT_EQ(entry.badge, entry.path == QLatin1String("/online-orders") ? 7 : 0)
                << entry.path.toStdString();
        }
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Operations"), QStringLiteral("Sales & Guests"),
                                   QStringLiteral("Business"), QStringLiteral("Account")}));
    // The positions hold only for the full admin menu: entry 4 of Operations is /hall/bookings,
    // and entry 1 of Business is /credit.
    EXPECT_EQ(sections[0].entries[4].label, QStringLiteral("Event Spaces"));
    EXPECT_EQ(sections[2].entries[1].label, QStringLiteral("Credit accounts"));
}

TEST_F(MenuEntriesTest, CurrentEntryByLongestPrefixThenByTheFirstPathPart) {
    const QList<MenuSection> sections = buildMenuSections(config(100, false, std::nullopt, false), 0);
    const QList<RootMenu> navigation = navigationEntries(sections);
    // Of the full admin menu, 5 entries of Operations, 3 of Sales & Guests, 7 of Business and
    // /settings make 16. The handler/ actions and /logout are not places one can be in, so they do
    // not count. The cases below depend on this list, hence the assertion.
    ASSERT_EQ(navigation.size(), 16);
    // /room/bookings/12/40 lies below an entry's path. /restaurant/reservation/5 does not lie
    // below /restaurant/home and is matched by its first part, restaurant. /guests-archive still
    // selects /guests, although its first part only begins that way. Paths that fit no entry, the
    // root and an empty path select nothing.
    const QList<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("/room/bookings/12/40"), {QStringLiteral("/room/bookings")}},
        {QStringLiteral("/room/bookings"), {QStringLiteral("/room/bookings")}},
        {QStringLiteral("/restaurant/reservation/5"), {QStringLiteral("/restaurant/home")}},
        {QStringLiteral("/settings/rooms"), {QStringLiteral("/settings")}},
        {QStringLiteral("/expenses/vendors"), {QStringLiteral("/expenses/home")}},
        {QStringLiteral("/housekeeping/tasks"), {QStringLiteral("/housekeeping")}},
        {QStringLiteral("/guests-archive"), {QStringLiteral("/guests")}},
        {QStringLiteral("/online-orders"), {QStringLiteral("/online-orders")}},
        {QStringLiteral("/receivables"), {}},
        {QStringLiteral("/search"), {}},
        {QStringLiteral("/"), {}},
        {QString(), {}},
    };
    for (const auto& [path, expected] : cases) {
        // Every selected entry is collected, not just the first one found, so two entries marked
        // at the same time fail the comparison too.
        QStringList current;
        for (const MenuSection& section : sections) {
            for (const RootMenu& entry : section.entries) {
                if (menuIsSelected(entry, navigation, path)) {
                    current.append(entry.path);
                }
            }
        }
        EXPECT_EQ(current, expected) << path.toStdString();
    }

    // The longer of two matching entries wins even when it comes later; an action never is current.
    const QList<RootMenu> nested = {{QStringLiteral("A"), MenuIcon::reports, QStringLiteral("/a")},
                                    {QStringLiteral("AB"), MenuIcon::reports, QStringLiteral("/a/b")},
                                    {QStringLiteral("H"), MenuIcon::about, QStringLiteral("handler/a")}};
    // Selection depends on the whole list: /a also contains /a/b/c but has to give way to /a/b.
    EXPECT_FALSE(menuIsSelected(nested[0], nested, QStringLiteral("/a/b/c")));
    EXPECT_TRUE(menuIsSelected(nested[1], nested, QStringLiteral("/a/b/c")));
    // /a/b is no match for /a/bc, because the path must go on with a new part after it, so the
    // shorter /a is current.
    EXPECT_TRUE(menuIsSelected(nested[0], nested, QStringLiteral("/a/bc")));
    EXPECT_FALSE(menuIsSelected(nested[2], nested, QStringLiteral("/handler/a")));
}

TEST_F(MenuEntriesTest, SearchLocationBadgeAndActions) {
    // Outer spaces are trimmed, and a text that is then empty gets no query at all. Inner spaces
    // become +, so a typed + has to be written as %2B to stay distinct. Likewise & and = would
    // split the query and # would end it if they were not escaped; é is escaped as its two UTF-8
    // bytes.
    const QList<std::pair<QString, QString>> searches = {
        {QStringLiteral("  anna smith  "), QStringLiteral("/search?q=anna+smith")},
        {QStringLiteral("   "), QStringLiteral("/search")},
        {QString(), QStringLiteral("/search")},
        {QStringLiteral("a+b&c=d"), QStringLiteral("/search?q=a%2Bb%26c%3Dd")},
        {QStringLiteral("café #12"), QStringLiteral("/search?q=caf%C3%A9+%2312")},
    };
    for (const auto& [text, location] : searches) {
        EXPECT_EQ(menuSearchLocation(text), location) << text.toStdString();
    }

    // 99 is the last count the badge writes in full; from 100 on it says 99+, while the tooltip
    // keeps the exact number. A count of 0 leaves the badge empty and the tooltip without
    // brackets.
    const QList<std::tuple<int, QString, QString>> badges = {
        {0, QString(), QStringLiteral("Online orders")},
        {7, QStringLiteral("7"), QStringLiteral("Online orders (7)")},
        {99, QStringLiteral("99"), QStringLiteral("Online orders (99)")},
        {100, QStringLiteral("99+"), QStringLiteral("Online orders (100)")},
        {120, QStringLiteral("99+"), QStringLiteral("Online orders (120)")},
    };
    for (const auto& [count, text, tooltip] : badges) {
        EXPECT_EQ(menuBadgeText(count), text) << count;
        const RootMenu entry{QStringLiteral("Online orders"), MenuIcon::onlineOrders,
                             QStringLiteral("/online-orders"), count};
        EXPECT_EQ(menuRailToolTip(entry), tooltip) << count;
    }

    // The part after handler/ is the action's name. A path gives nullopt, which lets a caller tell
    // an action from a place to go to.
    EXPECT_EQ(menuAction(QStringLiteral("handler/switch-org")), QStringLiteral("switch-org"));
    EXPECT_EQ(menuAction(QStringLiteral("/guests")), std::nullopt);
}
