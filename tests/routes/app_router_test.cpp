/*
 * Checks the router in three steps: its navigation on a small invented table, the application's
 * real route table, and the keyboard on a bare navigator. In the invented table each page is a
 * label showing the location it was built for, so topText() tells which page is on top. Most tests
 * go to a location, push over it, and then pop, go elsewhere or rebuild, watching both the
 * location and what the opener of the pushed page receives. The rebuild tests look navigators up
 * again by shell name afterwards, since pages and navigators may have been replaced.
 */
#include "router/ui/app_router.h"
#include "app/routes.h"
#include "test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

QWidget* labelled(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(text);
    return label;
}

RouteDef route(const QString& path, const QString& shell) {
    RouteDef def;
    def.path = path;
    def.shell = shell;
    // The text comes from the context at build time, query included, so "/a/7?x=1" appears on the
    // label exactly as it was pushed.
    def.builder = [](const RouteContext& context) { return labelled(context.location.toString()); };
    return def;
}

class AppRouterTest : public ::testing::Test {
protected:
    // "inner" names "outer" as its parent, while "outer" and "other" sit directly under the root.
    // A page at /inner/home therefore lies two shells deep.
    AppRouterTest()
        : router({{QStringLiteral("outer"), QString(), {}},
                  {QStringLiteral("inner"), QStringLiteral("outer"), {}},
                  {QStringLiteral("other"), QString(), {}}},
                 {route(QStringLiteral("/"), QStringLiteral("other")),
                  route(QStringLiteral("/a"), QStringLiteral("outer")),
                  route(QStringLiteral("/a/:id"), QStringLiteral("outer")),
                  route(QStringLiteral("/inner/home"), QStringLiteral("inner")),
                  route(QStringLiteral("/loop"), QStringLiteral("outer"))}) {
        router.rootNavigator()->resize(800, 600);
        router.rootNavigator()->show();
    }

    QString topText() const {
        // Walks down through nested navigators until it meets a page that is not one. The text is
        // empty when that page is not a label, as with the error page for an unknown location.
        QWidget* top = router.rootNavigator()->top();
        while (auto* navigator = qobject_cast<Navigator*>(top)) {
            top = navigator->top();
        }
        auto* label = qobject_cast<QLabel*>(top);
        return label ? label->text() : QString();
    }

    AppRouter router;
};

}  // namespace

TEST_F(AppRouterTest, GoShowsThePageInItsShells) {
    router.go(QStringLiteral("/inner/home"));
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/inner/home"));
    ASSERT_TRUE(router.navigator(QStringLiteral("inner")));
    // The shell nested in another one is itself the base page of its parent's navigator.
    EXPECT_EQ(router.navigator(QStringLiteral("outer"))->basePage(),
              router.navigator(QStringLiteral("inner")));
    EXPECT_EQ(topText(), QStringLiteral("/inner/home"));
    router.go(QStringLiteral("/a"));
    EXPECT_EQ(topText(), QStringLiteral("/a"));
}

TEST_F(AppRouterTest, PushReportsTheLocationAndPopCompletesWithTheResult) {
    router.go(QStringLiteral("/a"));
    // The task stays pending while the page is open, and pop() completes it with the value handed
    // over. It is moved into await() because a QCoro task can't be copied.
    auto pushed = router.push(QStringLiteral("/a/7?x=1"));
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/a/7?x=1"));
    EXPECT_EQ(topText(), QStringLiteral("/a/7?x=1"));
    EXPECT_TRUE(router.canPop());
    router.pop(QStringLiteral("done"));
    EXPECT_EQ(await(std::move(pushed)).toString(), QStringLiteral("done"));
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/a"));
    EXPECT_FALSE(router.canPop());

    // A go replaces the stack, and the opener still gets an answer: its task completes with an
    // invalid QVariant and doesn't hang.
    auto dropped = router.push(QStringLiteral("/a/8"));
    router.go(QStringLiteral("/inner/home"));
    EXPECT_FALSE(await(std::move(dropped)).isValid()) << "a go closes pushed pages with nothing";
}

TEST_F(AppRouterTest, SameLocationKeepsThePage) {
    router.go(QStringLiteral("/a"));
    // Comparing widget pointers shows whether the page was kept or built anew. The same location
    // keeps it; /a/1 matches another route and gets a new page.
    QWidget* page = router.navigator(QStringLiteral("outer"))->basePage();
    router.go(QStringLiteral("/a"));
    EXPECT_EQ(router.navigator(QStringLiteral("outer"))->basePage(), page);
    router.go(QStringLiteral("/a/1"));
    EXPECT_NE(router.navigator(QStringLiteral("outer"))->basePage(), page);
}

TEST_F(AppRouterTest, RedirectRunsBeforeNavigationAndOnRefresh) {
    // Captured by reference, so the redirect sees the change below, but the location doesn't move
    // until refresh() runs the redirect again.
    bool signedIn = false;
    router.setRedirect([&](const Location& location, const QString&) -> std::optional<QString> {
        if (location.path == QLatin1String("/loop")) {
            return QStringLiteral("/loop?n=") + QString::number(location.query.size() + 1) +
                   QStringLiteral("&m=1");
        }
        if (!signedIn && location.path != QLatin1String("/")) {
            return QStringLiteral("/");
        }
        if (signedIn && location.path == QLatin1String("/")) {
            return QStringLiteral("/a");
        }
        return std::nullopt;
    });
    // Signed out, /a/3 is sent to "/". Once signedIn is true, refresh() sends "/" on to /a.
    router.go(QStringLiteral("/a/3"));
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/"));
    signedIn = true;
    router.refresh();
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/a"));
    EXPECT_EQ(topText(), QStringLiteral("/a"));

    // The redirect lets this one through, since the user is signed in and the path is not "/". No
    // route matches it.
    router.go(QStringLiteral("/nowhere"));
    EXPECT_EQ(topText(), QString()) << "an unknown location shows the error page";
}

TEST_F(AppRouterTest, RebuildCreatesTheVisiblePagesAgainKeepingTheStack) {
    router.go(QStringLiteral("/a"));
    auto pushed = router.push(QStringLiteral("/a/5"));
    QWidget* before = router.navigator(QStringLiteral("outer"))->top();
    router.rebuild();
    // Lets work that the rebuild has queued run before the new pages are examined.
    QCoreApplication::processEvents();
    EXPECT_NE(router.navigator(QStringLiteral("outer"))->top(), before);
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/a/5"));
    EXPECT_EQ(topText(), QStringLiteral("/a/5"));
    // The task was created before the rebuild and still completes with the value popped from the
    // new page.
    router.pop(7);
    EXPECT_EQ(await(std::move(pushed)).toInt(), 7);
}

namespace {

// A page whose text changes after it was built, as a record screen's does after a write; built again, it
// shows its text as it last stood and notes the results it is handed for the pages it had pushed.
QLabel* changingPage(const QString& text, std::shared_ptr<QVariantList> taken) {
    // labelled() always makes a QLabel, so the static_cast holds.
    auto* page = static_cast<QLabel*>(labelled(text));
    Navigator::setRebuildHooks(
        page, {.currentState = [page, taken]() -> Navigator::PageFactory {
                   // The text is read when the hook is called, not when it is set, so later
                   // changes are included. The factory keeps the text and not the page, which is
                   // gone by the time it runs, and it goes through changingPage() again so that
                   // the new page gets hooks of its own.
                   return [text = page->text(), taken] { return changingPage(text, taken); };
               },
               .pushedPageClosed = [taken](const QVariant& result) { taken->append(result); }});
    return page;
}

// Wraps a completer in a task, the form that await() takes.
QCoro::Task<QVariant> resultOf(Completer<QVariant> closed) {
    co_return co_await closed;
}

}  // namespace

TEST_F(AppRouterTest, RebuildShowsPagesAsTheyLastStoodAndHandsOnResultsTheirOpenersAwaited) {
    const auto taken = std::make_shared<QVariantList>();
    router.go(QStringLiteral("/a"));
    Navigator* outer = router.navigator(QStringLiteral("outer"));
    auto* base = qobject_cast<QLabel*>(outer->basePage());
    ASSERT_TRUE(base);
    // The route built this page as a plain label without hooks, so they are attached here. From
    // then on a rebuild uses the page's own state in place of the route's builder.
    Navigator::setRebuildHooks(base, {.currentState = [base, taken]() -> Navigator::PageFactory {
                                          return [text = base->text(), taken] {
                                              return changingPage(text, taken);
                                          };
                                      },
                                      .pushedPageClosed = [taken](const QVariant& r) { taken->append(r); }});
    // Pushed straight on the navigator with its own factory. The location is given alongside, as
    // no route in the table describes this page.
    auto pushed = outer->push([taken] { return changingPage(QStringLiteral("folio, not invoiced"), taken); },
                              QStringLiteral("/a/folio"));
    auto* shown = qobject_cast<QLabel*>(outer->top());
    ASSERT_TRUE(shown);
    // Both pages now differ from what their builders would produce, so a rebuild that merely ran
    // those again would show the old texts.
    base->setText(QStringLiteral("booking, reloaded"));
    shown->setText(QStringLiteral("folio, settled"));

    router.rebuild();
    QCoreApplication::processEvents();
    outer = router.navigator(QStringLiteral("outer"));
    EXPECT_EQ(topText(), QStringLiteral("folio, settled")) << "not the page as it was first pushed";
    auto* rebuiltBase = qobject_cast<QLabel*>(outer->basePage());
    ASSERT_TRUE(rebuiltBase);
    EXPECT_EQ(rebuiltBase->text(), QStringLiteral("booking, reloaded"))
        << "not the page the route first built";
    EXPECT_EQ(router.currentLocation().toString(), QStringLiteral("/a/folio"));

    // The page that awaited the pushed page's result is gone: the page now beneath it takes the result.
    router.pop(7);
    // The value reaches both the original completer and, once, the hook of the page beneath.
    EXPECT_EQ(await(resultOf(pushed)).toInt(), 7);
    ASSERT_EQ(taken->size(), 1);
    EXPECT_EQ(taken->first().toInt(), 7);
    // A page pushed after the rebuild is awaited by a living page: nothing is handed on twice.
    auto again = outer->push([taken] { return changingPage(QStringLiteral("folio"), taken); });
    router.pop(8);
    // The opener gets 8 through its completer, and the list of handed-on results stays at the
    // single 7.
    EXPECT_EQ(await(resultOf(again)).toInt(), 8);
    EXPECT_EQ(taken->size(), 1);
}

TEST(AppRouteTable, MatchesTheApplicationsLocations) {
    AppRouter router(appShells(), appRouteTable());
    struct Case {
        const char* location;
        const char* pattern;
        const char* shell;
    };
    const Case cases[] = {
        {"/", "/", "unauthenticated_shell"},
        {"/ua/signup", "/ua/signup", "unauthenticated_shell"},
        {"/invoices/42", "/invoices/:invoiceId", "layout_shell"},
        {"/room/bookings/3/9", "/room/bookings/:folioId/:roomReservationId", "layout_shell"},
        {"/restaurant/home", "/restaurant/home", "restaurant_shell"},
        {"/hall/bookings/4", "/hall/bookings/:hallReservationId", "hall_reservation_shell"},
        {"/inventory/transactions?stock_item=3", "/inventory/transactions", "inventory_shell"},
        {"/expenses/vendors", "/expenses/vendors", "expense_shell"},
        {"/change-org/12", "/change-org/:changeTo", "layout_shell"},
    };
    for (const Case& c : cases) {
        // A row checks three things: that the location matches, which pattern wins, with its
        // parameters left as names, and which shell it opens in. The query takes no part in the
        // match, as the stock_item row shows.
        const auto match = router.match(Location::parse(QString::fromLatin1(c.location)));
        ASSERT_TRUE(match) << c.location;
        EXPECT_EQ(match->route->path, QString::fromLatin1(c.pattern));
        EXPECT_EQ(match->route->shell, QString::fromLatin1(c.shell));
    }
    EXPECT_FALSE(router.match(Location::parse(QStringLiteral("/no/such/page"))));
    // Adding or removing a route means changing this count too.
    EXPECT_EQ(appRouteTable().size(), 43);

    // Works out the page key as for a real navigation. It reads the match straight away, so it
    // takes locations that the table knows.
    const auto key = [&](const char* location) {
        const Location parsed = Location::parse(QString::fromLatin1(location));
        const auto match = router.match(parsed);
        return match->route->pageKey(RouteContext{parsed, match->params, {}, match->route->path});
    };
    // Another tab gives another key, while a missing tab and an empty one give the same key.
    EXPECT_NE(key("/settings/rooms?tab=2"), key("/settings/rooms?tab=1"));
    EXPECT_EQ(key("/settings/rooms"), key("/settings/rooms?tab="));
    EXPECT_EQ(key("/settings/organization"), QStringLiteral("org-settings-default"));
    EXPECT_EQ(key("/settings/organization?section=invoices"), QStringLiteral("org-settings-invoices"));
}

namespace {

// A page pushed while nothing in the window had the keyboard (the dialog that opened it has closed) takes it,
// so Escape goes back at once; one pushed while a field of the page beneath was focused takes it over too.
TEST(NavigatorKeyboard, APushedPageTakesTheKeyboardSoEscapeGoesBack) {
    QWidget window;
    auto* navigator = new Navigator(QStringLiteral("stack"), &window);
    navigator->resize(400, 300);
    navigator->setBase([] {
        auto* base = new QWidget;
        // The field that holds the focus in the second round.
        new QLineEdit(base);
        return base;
    });
    window.resize(400, 300);
    window.show();
    // Keyboard focus belongs to the active window, so the test waits for this one to become active
    // before it looks at focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    // Both rounds share one navigator. The Escape at the end of the first returns to the base
    // page, where the second one starts.
    for (bool fieldFocused : {false, true}) {
        SCOPED_TRACE(fieldFocused ? "a field beneath had the focus" : "nothing had the focus");
        if (fieldFocused) {
            navigator->basePage()->findChild<QLineEdit*>()->setFocus();
        } else if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
        auto closed = navigator->push([] { return new QWidget; });
        ASSERT_TRUE(navigator->canPop());
        QWidget* focus = QApplication::focusWidget();
        // The focus may rest on the pushed page itself or on a widget inside it; both let Escape
        // reach the navigator.
        ASSERT_TRUE(focus && (focus == navigator->top() || navigator->top()->isAncestorOf(focus)))
            << "the keyboard is on the pushed page";
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(navigator->canPop()) << "Escape went back";
    }
}

}  // namespace
