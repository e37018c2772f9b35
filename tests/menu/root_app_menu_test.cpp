/*
 * Drives the app's menu with simulated clicks and keys and checks what comes out of it: the
 * router's location, stored settings, opened dialogs and URLs, badges and widths. The fixture
 * installs a router before a menu is built, and showMenu() then puts a new menu in a new window,
 * so whatever one menu passes on to the next has to live outside its widgets. Lookups go by object
 * name in the current window. The last test puts the menu into page frames, beside the page and
 * inside the drawer, and saves pictures of them.
 */
#include "../folios/session_backend_test.h"
#include "app/app_drawer.h"
#include "build_settings.h"
#include "features/feedback/ui/app_feedback_form.h"
#include "router/ui/app_router.h"
#include "screenshots.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/page_frame.h"
#include "shared/url_launcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The page is just a label with its own location, so navigation works without building real
// screens. The shell name has to match the one shell given to the router in SetUp().
RouteDef route(const QString& path) {
    RouteDef def;
    def.path = path;
    def.shell = QStringLiteral("main");
    def.builder = [](const RouteContext& context) { return new QLabel(context.location.toString()); };
    return def;
}

// Records the dialogs the menu opens instead of showing them.
class RecordingDialogs : public DialogProvider {
public:
    // Takes over as the application's dialog provider for as long as the object lives, so a test
    // declares it as a local before it clicks.
    RecordingDialogs() { DialogProvider::setInstance(this); }
    ~RecordingDialogs() override { DialogProvider::setInstance(nullptr); }

    // Completes at once as if the user had cancelled, so no test blocks on a modal dialog. The
    // dialog is deleted later rather than here, which keeps the pointer valid while the caller
    // resumes with the result.
    QCoro::Task<int> run(QDialog* dialog) override {
        if (auto* form = qobject_cast<AppFeedbackForm*>(dialog)) {
            feedbackTriggers.append(form->trigger());
        }
        dialog->deleteLater();
        co_return QDialog::Rejected;
    }

    // One entry per feedback form, in the order of opening; dialogs of other types leave no trace
    // here.
    QStringList feedbackTriggers;
};

// Holds the router and the window that the tests share. The router has to be installed before
// showMenu() and must outlive the window, whose widgets work with it.
class RootAppMenuTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        QList<RouteDef> routes;
        // These are the destinations the tests visit; the first is also the start page.
        for (const char* path : {"/room/bookings", "/search", "/guests", "/housekeeping", "/online-orders"}) {
            routes.append(route(QString::fromLatin1(path)));
        }
        router =
            std::make_unique<AppRouter>(QList<ShellDef>{{QStringLiteral("main"), QString(), {}}}, routes);
        AppRouter::setInstance(router.get());
        // Gives each test the same known location, so the bookings entry is the current one when
        // the first menu appears.
        router->go(QStringLiteral("/room/bookings"));
    }
    void TearDown() override {
        // The window goes first, while the router its menu works with is still there. The global
        // pointer is then cleared before the router is destroyed, so it never points at a dead
        // object.
        window.reset();
        AppRouter::setInstance(nullptr);
        router.reset();
        SessionBackendTest::TearDown();
    }

    // A window of the given width with the menu at its left, as the wide layout places it.
    RootAppMenu* showMenu(int windowWidth) {
        // Replacing the window destroys the previous one together with its menu, so pointers from
        // an earlier showMenu() or child() call must not be used afterwards.
        window = std::make_unique<QWidget>();
        window->resize(windowWidth, 1000);
        auto* row = new QHBoxLayout(window.get());
        row->setContentsMargins(0, 0, 0, 0);
        auto* menu = new RootAppMenu(window.get());
        row->addWidget(menu);
        // The stretch takes up spare width, so the menu is not pulled wider than it asks to be.
        row->addStretch(1);
        window->show();
        // Keyboard focus belongs to the active window; without this, the check on
        // QApplication::focusWidget() could find nothing.
        QApplication::setActiveWindow(window.get());
        // Lets the show and layout events run, so that widths and visibility are settled when the
        // caller reads them.
        QCoreApplication::processEvents();
        return menu;
    }

    // Searches afresh on each call, which matters because navigation can replace the menu's
    // buttons. The type must fit as well as the name. A miss is recorded as a failure with the
    // name and yields null.
    template <typename T = QAbstractButton>
    T* child(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    void setWaitingOrders(int count) {
        // The reply has to be in place before the fetch asks for it. The events processed
        // afterwards give the menu its chance to take over the new count.
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
                   ScriptedReply::json(200, fixtures::summary(count)));
        await(session->fetchOnlineOrdersWaiting());
        QCoreApplication::processEvents();
    }

    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QWidget> window;
};

}  // namespace

// Submits the field by Return and by its icon, and expects the same outcome from both: one
// navigation to the search page and an empty field.
TEST_F(RootAppMenuTest, SearchGoesToTheSearchPageAndEmptiesTheField) {
    showMenu(1400);
    // Looked up once for all cases, so the test also relies on the field surviving the navigation
    // between them.
    auto* field = child<FormTextField>(QStringLiteral("query"));
    QLineEdit* edit = field->lineEdit();
    struct Case {
        QString typed;
        // No value means that the location carries no "q" at all, which is what input of blanks
        // alone leads to.
        std::optional<QString> query;
        bool byIcon;
    };
    const QList<Case> cases = {
        {QStringLiteral("  anna smith  "), QStringLiteral("anna smith"), false},
        {QStringLiteral("   "), std::nullopt, false},
        {QStringLiteral("Room 12"), QStringLiteral("Room 12"), true},
    };
    for (const Case& testCase : cases) {
        // Going back before the connection is made keeps this step out of the reported locations.
        router->go(QStringLiteral("/room/bookings"));
        QStringList reported;
        auto connection = QObject::connect(router.get(), &AppRouter::locationChanged,
                                           [&](const QString& location) { reported.append(location); });
        QTest::keyClicks(edit, testCase.typed);
        if (testCase.byIcon) {
            edit->findChild<QAction*>(QStringLiteral("query_search"))->trigger();
        } else {
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // The lambda refers to a list that ends with this pass, so it must be disconnected before
        // the next one navigates.
        QObject::disconnect(connection);
        const Location location = router->currentLocation();
        EXPECT_EQ(location.path, QStringLiteral("/search")) << testCase.typed.toStdString();
        EXPECT_EQ(location.queryValue(QStringLiteral("q")), testCase.query) << testCase.typed.toStdString();
        // Exactly one change per submission: a search that navigated twice would show up here even
        // though the final location is right.
        EXPECT_EQ(reported.size(), 1);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    // The outer blanks are dropped and the inner one is written as a plus sign in the query.
    EXPECT_EQ(menuSearchLocation(QStringLiteral("  anna smith  ")), QStringLiteral("/search?q=anna+smith"));
}

// Follows the "current" mark from entry to entry, first by mouse and then by keyboard.
TEST_F(RootAppMenuTest, EntriesNavigateByMouseAndKeyboardAndMarkTheCurrentOne) {
    showMenu(1400);
    EXPECT_TRUE(child(QStringLiteral("menu_entry:/room/bookings"))->property("current").toBool());

    QTest::mouseClick(child(QStringLiteral("menu_entry:/guests")), Qt::LeftButton);
    EXPECT_EQ(router->currentLocation().path, QStringLiteral("/guests"));
    // The router has its new location at once, but the menu's marks are read only after pending
    // events have run. The buttons are looked up again for the same reason.
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(QStringLiteral("menu_entry:/guests"))->property("current").toBool());
    EXPECT_FALSE(child(QStringLiteral("menu_entry:/room/bookings"))->property("current").toBool());

    QAbstractButton* housekeeping = child(QStringLiteral("menu_entry:/housekeeping"));
    housekeeping->setFocus(Qt::TabFocusReason);
    QTest::keyClick(housekeeping, Qt::Key_Return);
    EXPECT_EQ(router->currentLocation().path, QStringLiteral("/housekeeping"));
    QCoreApplication::processEvents();
    // A fresh lookup, since the button that received the key press may have been replaced by the
    // rebuild.
    QAbstractButton* rebuilt = child(QStringLiteral("menu_entry:/housekeeping"));
    EXPECT_TRUE(rebuilt->property("current").toBool());
    // The keyboard user keeps their place in the rebuilt menu.
    EXPECT_EQ(QApplication::focusWidget(), rebuilt);
}

// These two entries act without leaving the page: one opens a dialog, the other hands an address
// to the URL opener.
TEST_F(RootAppMenuTest, AccountActionsOpenTheFeedbackFormAndTheUserManual) {
    RecordingDialogs dialogs;
    QList<QUrl> opened;
    // Replaces the opener so that no browser starts. Returning true reports the address as opened.
    setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    showMenu(1400);
    QTest::mouseClick(child(QStringLiteral("menu_entry:handler/feedback")), Qt::LeftButton);
    QTest::mouseClick(child(QStringLiteral("menu_entry:handler/user-manual")), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The opener refers to the local list, so it has to be removed before the test ends.
    setUrlOpener({});
    EXPECT_EQ(dialogs.feedbackTriggers, QStringList{QStringLiteral("app_drawer")});
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromUtf8(dovrel::build::docsBaseUrl))});
    // Neither action may count as navigation, so the start page is still the current one.
    EXPECT_EQ(router->currentLocation().path, QStringLiteral("/room/bookings"));
}

// Checks each click against the stored setting, then builds new menus to see that they start from
// what was stored.
TEST_F(RootAppMenuTest, FoldedSectionsAndTheRailAreRemembered) {
    RootAppMenu* menu = showMenu(1400);
    const QString key = RootAppMenu::collapsedSectionsKey;
    // Folded sections are stored by title in the order of folding. Folding Sales & Guests and then
    // Operations gives both in that order; unfolding the first leaves only Operations.
    QTest::mouseClick(child(QStringLiteral("menu_section:Sales & Guests")), Qt::LeftButton);
    EXPECT_EQ(QSettings().value(key).toStringList(), QStringList{QStringLiteral("Sales & Guests")});
    auto* entries = child<QWidget>(QStringLiteral("menu_section_entries:Sales & Guests"));
    // The setting is expected right after the click, while the entries get up to two seconds to
    // disappear.
    EXPECT_TRUE(waitUntil([&] { return !entries->isVisible(); }, 2000));
    QTest::mouseClick(child(QStringLiteral("menu_section:Operations")), Qt::LeftButton);
    EXPECT_EQ(QSettings().value(key).toStringList(),
              (QStringList{QStringLiteral("Sales & Guests"), QStringLiteral("Operations")}));
    QTest::mouseClick(child(QStringLiteral("menu_section:Sales & Guests")), Qt::LeftButton);
    EXPECT_EQ(QSettings().value(key).toStringList(), QStringList{QStringLiteral("Operations")});
    EXPECT_TRUE(waitUntil([&] { return entries->isVisible(); }, 2000));

    EXPECT_EQ(menu->width(), RootAppMenu::fullWidth);
    QTest::mouseClick(child<QToolButton>(QStringLiteral("menu_collapse")), Qt::LeftButton);
    // False stands for the rail and true for the full panel.
    EXPECT_FALSE(QSettings().value(RootAppMenu::preferredDrawerStateKey).toBool());
    EXPECT_TRUE(menu->isRail());
    EXPECT_EQ(menu->width(), RootAppMenu::railWidth);

    // A new menu, a wide and a narrow window: the rail stands only beside pages of a wide window.
    struct Case {
        int width;
        bool rail;
        int menuWidth;
    };
    // Both widths read the same stored rail preference. At 700 it is honoured; at 699, one pixel
    // less, the menu ignores it and has no width limit.
    for (const Case& testCase :
         {Case{700, true, RootAppMenu::railWidth}, Case{699, false, QWIDGETSIZE_MAX}}) {
        RootAppMenu* again = showMenu(testCase.width);
        EXPECT_EQ(again->isRail(), testCase.rail) << testCase.width;
        EXPECT_EQ(again->collapsedSections(), QStringList{QStringLiteral("Operations")});
        // On a narrow window the menu is not held to a width: it fills the drawer.
        EXPECT_EQ(again->maximumWidth(), testCase.menuWidth) << testCase.width;
        // The collapse button exists but is hidden in both cases, whereas the expand button exists
        // only in the rail.
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("menu_collapse"))->isVisible(), false);
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("menu_expand")) != nullptr, testCase.rail);
    }
    RootAppMenu* last = showMenu(700);
    QTest::mouseClick(child<QToolButton>(QStringLiteral("menu_expand")), Qt::LeftButton);
    EXPECT_TRUE(QSettings().value(RootAppMenu::preferredDrawerStateKey).toBool());

    // One toggle of the checklist tile and its stored state decides from then on.
    last->toggleGettingStarted(false);
    EXPECT_EQ(QSettings().value(key).toStringList(),
              (QStringList{QStringLiteral("Operations"), QStringLiteral("getting_started")}));
    EXPECT_TRUE(QSettings().value(RootAppMenu::gettingStartedSetByUserKey).toBool());
    last->toggleGettingStarted(true);
    EXPECT_EQ(QSettings().value(key).toStringList(), QStringList{QStringLiteral("Operations")});
    // Unfolding the tile does not clear the mark that the user has decided, and a new menu reads
    // it back.
    EXPECT_TRUE(showMenu(1400)->gettingStartedCollapseSetByUser());
}

TEST_F(RootAppMenuTest, OnlineOrdersCountShowsAsBadgeInThePanelAndAsDotAndTooltipInTheRail) {
    // Earlier setup may already have loaded the summary, so the test looks for growth over this
    // number and not for a first request.
    const int summaryLoads =
        static_cast<int>(sent(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/")).size());
    RootAppMenu* menu = showMenu(1400);
    // Once on screen the menu asks the session for a due refresh of the count.
    EXPECT_TRUE(waitUntil([&] {
        return sent(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/")).size() >
               summaryLoads;
    }));
    const QString entry = QStringLiteral("menu_entry:/online-orders");
    struct Case {
        int count;
        QString badge;
        QString railToolTip;
    };
    // The badge is empty for 0 and capped for 120 as "99+", while the tooltip gives the exact
    // number and drops the brackets at 0.
    const QList<Case> cases = {{0, QString(), QStringLiteral("Online orders")},
                               {7, QStringLiteral("7"), QStringLiteral("Online orders (7)")},
                               {120, QStringLiteral("99+"), QStringLiteral("Online orders (120)")}};
    for (const Case& testCase : cases) {
        // Each pass ends in the rail, so the next has to return to the panel before it checks the
        // badge there.
        if (menu->isRail()) {
            menu->toggleDrawerState();
        }
        setWaitingOrders(testCase.count);
        EXPECT_EQ(child(entry)->property("badgeText").toString(), testCase.badge) << testCase.count;
        menu->toggleDrawerState();
        EXPECT_EQ(child(entry)->toolTip(), testCase.railToolTip) << testCase.count;
        // The rail keeps the same badge text as a property, even for the capped count.
        EXPECT_EQ(child(entry)->property("badgeText").toString(), testCase.badge) << testCase.count;
    }
}

// Checks where the frame puts the menu on each side of the 700 pixel limit and saves one picture
// per case.
TEST_F(RootAppMenuTest, InTheFramesOfThePages) {
    installSideMenu();
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
               ScriptedReply::json(200, fixtures::summary(7)));
    await(session->fetchOnlineOrdersWaiting());
    // A property half-way through its setup, so the pictures show the checklist tile too.
    QJsonArray checklist;
    for (const char* key : {"rooms", "reservation", "checkin", "checkout", "invoice"}) {
        // The size is read before the entry is appended, so it is 0 and 1 for the first two steps,
        // which are done, and 2 to 4 for the other three, which are not.
        const bool done = checklist.size() < 2;
        checklist.append(QJsonObject{{"key", key}, {"done", done}, {"current", 0}, {"target", 0}});
    }
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/"),
               ScriptedReply::json(200, checklist));
    await(session->fetchChecklist());
    struct Case {
        QString name;
        int width;
        bool expanded;
    };
    for (const Case& testCase : {Case{QStringLiteral("menu_full_1400"), 1400, true},
                                 Case{QStringLiteral("menu_rail_1400"), 1400, false},
                                 Case{QStringLiteral("menu_drawer_699"), 699, true}}) {
        // Stored before the layout is created, so that its menu starts in the wanted state.
        QSettings().setValue(RootAppMenu::preferredDrawerStateKey, testCase.expanded);
        auto* scaffold = new AppScaffold({.title = QStringLiteral("Bookings")});
        AppLayout layout(scaffold);
        layout.resize(testCase.width, 1150);
        layout.show();
        QCoreApplication::processEvents();
        auto* sideMenu = qobject_cast<RootAppMenu*>(layout.sideMenu());
        ASSERT_TRUE(sideMenu);
        // From 700 pixels on, the menu stands beside the page and the scaffold offers no drawer;
        // below that, the side menu is hidden and the drawer has a menu of its own.
        if (testCase.width >= 700) {
            EXPECT_TRUE(sideMenu->isVisible());
            EXPECT_EQ(sideMenu->width(), testCase.expanded ? RootAppMenu::fullWidth : RootAppMenu::railWidth);
            EXPECT_FALSE(scaffold->hasDrawer());
        } else {
            EXPECT_FALSE(sideMenu->isVisible());
            scaffold->openDrawer();
            QCoreApplication::processEvents();
            auto* drawer = scaffold->findChild<AppDrawer*>();
            ASSERT_TRUE(drawer);
            EXPECT_FALSE(drawer->menu()->isRail());
            EXPECT_EQ(drawer->menu()->width(), drawer->width());
            EXPECT_FALSE(drawer->menu()->findChild<QWidget*>(QStringLiteral("menu_collapse"))->isVisible());
            // Taken here because the drawer must still be open in the picture; the Escape key
            // below closes it.
            saveShot(layout, testCase.name);
            QTest::keyClick(drawer, Qt::Key_Escape);
            // Deferred deletions normally wait until control returns to an event loop. Sending
            // them here completes them before the drawer's state is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(scaffold->isDrawerOpen());
            continue;
        }
        saveShot(layout, testCase.name);
    }
    // Undoes installSideMenu(), so that later tests do not get a side menu in their layouts.
    uninstallSideMenu();
}
