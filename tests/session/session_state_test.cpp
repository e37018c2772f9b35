/*
 * Runs the session state against a scripted backend and checks what a load leaves behind: sign-in
 * status, error flags, configuration, lists and locale. A load asks for the user and then depends
 * on the essentials too; checklist and online-orders requests follow without the load waiting for
 * them, so the tests poll for their results. Loads and list reloads may overlap, and the one
 * started last wins. The locale lives in QSettings, which outlasts a single test and is therefore
 * cleared before and after.
 */
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "session_fixtures.h"

#include <QSettings>

namespace {

class SessionStateTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        QSettings().clear();
        session = std::make_unique<UserConfigInheritedWidget>(nullptr, &store, client.get());
        // The connection has no context object, so it lasts until the session is destroyed. The
        // fixture outlives the session, which keeps the captured pointer valid.
        QObject::connect(session.get(), &UserConfigInheritedWidget::changed, [this] { ++notifications; });
    }
    void TearDown() override {
        // The session was given plain pointers to the store and the client, so it goes before the
        // base fixture takes its parts down.
        session.reset();
        QSettings().clear();
        BackendTest::TearDown();
    }

    MemorySessionTokenStore store;
    std::unique_ptr<UserConfigInheritedWidget> session;
    // Number of changed() signals so far. Tests compare it before and after a step, because a load
    // may emit several.
    int notifications = 0;
};

}  // namespace

TEST_F(SessionStateTest, FirstStartWithoutTokenEndsUnauthenticated) {
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/user/"),
        ScriptedReply::json(401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("No session")}}));
    // Before the first load the status is unknown and loading is already reported, so a state that
    // has not asked yet cannot be taken for a signed-out one.
    EXPECT_EQ(session->authStatus(), AuthStatus::unknown);
    EXPECT_TRUE(session->loadingUser());
    await(session->start());
    EXPECT_EQ(session->authStatus(), AuthStatus::unauthenticated);
    EXPECT_FALSE(session->userConfig());
    EXPECT_FALSE(session->loadingUser());
    EXPECT_FALSE(backend.requests().first().hasHeader("X-Session-Token"));
    // The app headers go out even when there is no token.
    EXPECT_EQ(backend.requests().first().header("X-App-Platform"), "native");
}

TEST_F(SessionStateTest, SuccessfulLoadFillsConfigurationAndEssentials) {
    store.set(QStringLiteral("tok"));
    fixtures::signedIn(backend, 100,
                       fixtures::essentials({fixtures::room(1), fixtures::room(2)}, {fixtures::roomType(1)},
                                            {fixtures::menuItem(5)}));
    // Registered after signedIn(), so that this summary with a count of 3 is the one served.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
               ScriptedReply::json(200, fixtures::summary(3)));
    await(session->start());
    ASSERT_TRUE(session->userConfig());
    EXPECT_EQ(session->authStatus(), AuthStatus::authenticated);
    EXPECT_EQ(session->rooms().size(), 2);
    EXPECT_EQ(session->menuItems().size(), 1);
    // Room type 1 is the only one in the list and so gets the colour of the first position.
    EXPECT_EQ(session->roomTypeColors().value(1), QColor(0x4F1C51));
    EXPECT_EQ(session->supportTickets().size(), 3);
    EXPECT_FALSE(session->loadingEssentials());
    EXPECT_TRUE(session->appVersion().has_value());
    // start() does not wait for the online-orders request, so its count may arrive a little later.
    ASSERT_TRUE(waitUntil([&] { return session->onlineOrdersWaiting() == 3; }));
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/")), 1);
    // The loop also covers the follow-up requests, which need the token as much as the load
    // itself.
    for (const auto& request : backend.requests()) {
        EXPECT_EQ(request.header("X-Session-Token"), "tok") << request.path.toStdString();
    }
}

TEST_F(SessionStateTest, OutcomesOfAFailedLoad) {
    // One way for a load to fail. A reply left as nullopt keeps the good one from signedIn(), so a
    // case breaks a single request.
    struct Case {
        const char* name;
        std::optional<ScriptedReply> user;
        std::optional<ScriptedReply> essentials;
        AuthStatus status;
        bool authError;
        bool parseFailed;
    };
    const QJsonObject detail{{QStringLiteral("detail"), QStringLiteral("no")}};
    // Taking out one required key makes the answer unreadable although its status is 200. The
    // essentials below are broken in the same way.
    QJsonObject broken = fixtures::userConfig();
    broken.remove(QStringLiteral("messages"));
    QJsonObject badEssentials = fixtures::essentials();
    badEssentials.remove(QStringLiteral("taxes"));
    // A 401 on either request ends signed out without an error flag, and so does a 500 for the
    // user. A 403 keeps the status authenticated and raises authError. An unreadable 200 answer
    // does the same and also sets configParseFailed, since the server did accept the session.
    const Case cases[] = {
        {"403", ScriptedReply::json(403, detail), std::nullopt, AuthStatus::authenticated, true, false},
        {"401", ScriptedReply::json(401, detail), std::nullopt, AuthStatus::unauthenticated, false, false},
        {"500", ScriptedReply::json(500, detail), std::nullopt, AuthStatus::unauthenticated, false, false},
        {"unreadable configuration", ScriptedReply::json(200, broken), std::nullopt,
         AuthStatus::authenticated, true, true},
        {"refused essentials", std::nullopt, ScriptedReply::json(401, detail), AuthStatus::unauthenticated,
         false, false},
        {"unreadable essentials", std::nullopt, ScriptedReply::json(200, badEssentials),
         AuthStatus::authenticated, true, true},
    };
    // The cases share one session, so a flag left over from the case before would show: the 401
    // case expects authError to be false right after the 403 case has set it.
    for (const Case& c : cases) {
        // Restores the good replies, otherwise the broken reply of the previous case would still
        // be served.
        fixtures::signedIn(backend);
        if (c.user) {
            backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), *c.user);
        }
        if (c.essentials) {
            backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/essentials/"), *c.essentials);
        }
        EXPECT_FALSE(await(session->getUserInfo())) << c.name;
        // Holds for the essentials cases too, where the user request itself succeeded: a
        // configuration is not kept unless the whole load worked.
        EXPECT_FALSE(session->userConfig()) << c.name;
        EXPECT_EQ(session->authStatus(), c.status) << c.name;
        EXPECT_EQ(session->authError(), c.authError) << c.name;
        EXPECT_EQ(session->configParseFailed(), c.parseFailed) << c.name;
        // The backend answered in all these cases, and an answer of whatever status is not a
        // network error.
        EXPECT_FALSE(session->networkError()) << c.name;
    }
}

TEST_F(SessionStateTest, FlagsClearWhenALaterLoadGetsAnAnswer) {
    auto unreachable = std::make_unique<HttpClient>(QUrl(QStringLiteral("http://127.0.0.1:1")));
    // The session was built with the other client, yet its load goes through the current instance,
    // so swapping the instance is enough to cut it off.
    HttpClient::setInstance(unreachable.get());
    EXPECT_FALSE(await(session->getUserInfo()));
    EXPECT_TRUE(session->networkError());
    EXPECT_EQ(session->authStatus(), AuthStatus::unauthenticated);

    // Has to happen before the local client goes out of scope, and the loads below need the
    // backend again.
    HttpClient::setInstance(client.get());
    // Even a refusal proves that the network works: the 403 clears networkError and sets authError
    // in its place.
    backend.onOnce(QStringLiteral("GET"), QStringLiteral("/api/user/"),
                   ScriptedReply::json(403, QJsonObject{}));
    EXPECT_FALSE(await(session->getUserInfo()));
    EXPECT_FALSE(session->networkError());
    EXPECT_TRUE(session->authError());

    // A successful load then clears authError as well.
    fixtures::signedIn(backend);
    EXPECT_TRUE(await(session->getUserInfo()));
    EXPECT_FALSE(session->authError());
    EXPECT_FALSE(session->networkError());
}

TEST_F(SessionStateTest, OnlyTheLoadStartedLastIsApplied) {
    fixtures::signedIn(backend, 100);
    QJsonObject otherProperty = fixtures::userConfig(20);
    otherProperty.insert(QStringLiteral("org_name_hotel"), QStringLiteral("Second Property"));
    // One-time replies are handed out in the order they were queued: the first load gets the slow
    // one with role 100, the second the immediate one with role 20.
    backend.onOnce(QStringLiteral("GET"), QStringLiteral("/api/user/"),
                   ScriptedReply::json(200, fixtures::userConfig(100)).delayed(300));
    backend.onOnce(QStringLiteral("GET"), QStringLiteral("/api/user/"),
                   ScriptedReply::json(200, otherProperty));
    auto first = session->getUserInfo();
    // Makes sure the first load has taken the slow reply before the second one starts; otherwise
    // the two could swap replies.
    backend.waitForRequests(1);
    EXPECT_TRUE(await(session->getUserInfo()));
    // The first load got a good 200 answer and still reports false, because a newer load had
    // replaced it by then.
    EXPECT_FALSE(await(std::move(first)));
    ASSERT_TRUE(session->userConfig());
    EXPECT_EQ(session->userConfig()->orgNameHotel, QStringLiteral("Second Property"));
    EXPECT_EQ(session->userConfig()->role, 20);
}

TEST_F(SessionStateTest, ChecklistAndOnlineOrdersFollowTheEffectiveRoleAndThrottles) {
    // The throttles are measured on this clock, so time passes here only through advance().
    ScopedManualClock clock;
    struct Case {
        int role;
        int checklistRequests;
        int summaryRequests;
    };
    // Role 100 triggers both follow-up requests, role 50 just the summary, roles 40 and 20
    // neither. The clock stands still between the rounds, yet role 50 asks for the summary again:
    // the request that follows a load is not held back by the throttle.
    for (const Case& c : {Case{100, 1, 1}, Case{50, 0, 1}, Case{40, 0, 0}, Case{20, 0, 0}}) {
        backend.clearRequests();
        fixtures::signedIn(backend, c.role);
        EXPECT_TRUE(await(session->getUserInfo()));
        // The 2 stands for the user and essentials requests. Role 100 thus waits for 4 requests,
        // role 50 for 3 and the others for 2.
        waitUntil([&] { return backend.requests().size() >= 2 + c.checklistRequests + c.summaryRequests; },
                  2000);
        EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/")),
                  c.checklistRequests)
            << c.role;
        EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/")),
                  c.summaryRequests)
            << c.role;
    }

    fixtures::signedIn(backend, 100);
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/user/checklist/"),
        ScriptedReply::json(200, QJsonArray{QJsonObject{{QStringLiteral("key"), QStringLiteral("rooms")}}}));
    await(session->getUserInfo());
    // The checklist must have arrived before the requests are cleared, or the load's own request
    // could be counted below.
    ASSERT_TRUE(waitUntil([&] { return session->checklist().size() == 1; }));
    backend.clearRequests();
    await(session->maybeRefreshChecklist());
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/")), 0)
        << "within 5 s";
    // Six seconds are past the limit of 5, so the first call asks. The second finds the clock
    // unmoved and is held back, which leaves one request in total.
    clock->advance(std::chrono::seconds(6));
    await(session->maybeRefreshChecklist());
    await(session->maybeRefreshChecklist());
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/")), 1);

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
               ScriptedReply::json(500, QJsonObject{}));
    // The failure does not reach the caller here, but the attempt starts a new waiting time.
    await(session->fetchOnlineOrdersWaiting());
    const int before = backend.count(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"));
    clock->advance(std::chrono::seconds(29));
    await(session->maybeRefreshOnlineOrdersWaiting());
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/")), before)
        << "a failed request still counts for the throttle";
    // 29 + 2 = 31 seconds after the failed request, the next one may go out. The limit lies
    // between 29 and 31 seconds.
    clock->advance(std::chrono::seconds(2));
    await(session->maybeRefreshOnlineOrdersWaiting());
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/")),
              before + 1);
}

TEST_F(SessionStateTest, ANonCountingRoleResetsTheOnlineOrdersCount) {
    fixtures::signedIn(backend, 100);
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
               ScriptedReply::json(200, fixtures::summary(4)));
    await(session->getUserInfo());
    ASSERT_TRUE(waitUntil([&] { return session->onlineOrdersWaiting() == 4; }));
    // The next load gives a role that does not count online orders. The 4 from before must not
    // stay visible, so the fetch ends with 0.
    fixtures::signedIn(backend, 40);
    await(session->getUserInfo());
    await(session->fetchOnlineOrdersWaiting());
    EXPECT_EQ(session->onlineOrdersWaiting(), 0);
}

TEST_F(SessionStateTest, RefetchReplacesOneListAndNotifies) {
    fixtures::signedIn(backend);
    await(session->getUserInfo());
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/rooms/"),
               ScriptedReply::json(200, QJsonArray{fixtures::room(7), fixtures::room(8)}));
    const int before = notifications;
    await(session->fetchRooms());
    EXPECT_EQ(session->rooms().size(), 2);
    // Compares with "greater than", as the test does not fix how many signals a single refetch may
    // send.
    EXPECT_GT(notifications, before);

    const QJsonArray categories{QJsonObject{{QStringLiteral("id"), 1},
                                            {QStringLiteral("name"), QStringLiteral("Mains")},
                                            {QStringLiteral("priority"), 1},
                                            {QStringLiteral("deleted"), false}}};
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/menu/categories/"),
               ScriptedReply::json(200, categories));
    await(session->fetchMenuCategories());
    // Taken after the first fetch has filled the list, so that the second one brings an equal list
    // and nothing to report.
    const int settled = notifications;
    await(session->fetchMenuCategories());
    EXPECT_EQ(notifications, settled) << "an equal list notifies nobody";

    // Unlike the online-orders count, a failed list reload does reach the caller. The two rooms
    // loaded before stay in place.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/rooms/"), ScriptedReply::json(500, QJsonObject{}));
    EXPECT_EQ(awaitHttpError(session->fetchRooms()).statusCode(), 500);
    EXPECT_EQ(session->rooms().size(), 2);
}

TEST_F(SessionStateTest, OverlappingReloadsKeepTheLatestAnswerAndEndQuietlyWithoutTheState) {
    fixtures::signedIn(backend);
    await(session->getUserInfo());
    const QString rooms = QStringLiteral("/api/rooms/");
    // The first request gets this late answer with one room, the second the quick one with two, so
    // the size shows whose answer was kept.
    backend.onOnce(QStringLiteral("GET"), rooms,
                   ScriptedReply::json(200, QJsonArray{fixtures::room(1)}).delayed(300));
    backend.onOnce(QStringLiteral("GET"), rooms,
                   ScriptedReply::json(200, QJsonArray{fixtures::room(7), fixtures::room(8)}));
    auto superseded = session->fetchRooms();
    // The older request reaches the backend first, so that it is the one answered late: requests may travel
    // on connections of their own and arrive in either order.
    ASSERT_TRUE(waitUntil([&] { return backend.count(QStringLiteral("GET"), rooms) == 1; }));
    await(session->fetchRooms());
    // A superseded reload ends normally: it raises no error and leaves the list alone.
    await(std::move(superseded));
    ASSERT_EQ(session->rooms().size(), 2) << "the older answer, arriving last, is dropped";
    EXPECT_EQ(session->rooms().first().id, 7);

    // The delay keeps the request open while the session is destroyed below.
    backend.onOnce(QStringLiteral("GET"), rooms,
                   ScriptedReply::json(200, QJsonArray{fixtures::room(9)}).delayed(100));
    auto outliving = session->fetchRooms();
    session.reset();
    await(std::move(outliving));  // must not touch the state that is gone (the sanitizers would tell)
}

TEST_F(SessionStateTest, RoomTypeColoursFollowTheListOrder) {
    QList<RoomType> types;
    // The ids run from 100 to 113, so an id minus 100 is the position in the list.
    for (int i = 0; i < 14; ++i) {
        types.append(RoomType::fromJson(fixtures::roomType(100 + i)));
    }
    const auto colors = UserConfigInheritedWidget::assignRoomTypeColors(types);
    // Position 13 has the colour of position 0 again: colours repeat in a long list, so a colour
    // alone does not identify a room type.
    EXPECT_EQ(colors.value(113), colors.value(100));
    EXPECT_EQ(colors.value(108), QColor(0x4F1C51));
    EXPECT_EQ(colors.value(109), QColor(0x005B41));
    // Reversing puts 113 first, and it then gets the colour expected for the first position.
    std::reverse(types.begin(), types.end());
    EXPECT_EQ(UserConfigInheritedWidget::assignRoomTypeColors(types).value(113), QColor(0x4F1C51));
}

TEST_F(SessionStateTest, TaxChoicesNeedAConfiguration) {
    QJsonObject essentials = fixtures::essentials();
    QJsonObject tax{{QStringLiteral("id"), 2},
                    {QStringLiteral("title"), QStringLiteral("VAT")},
                    {QStringLiteral("editable"), true}};
    // Fills comp_1 with comp_1_rate up to comp_5 with comp_5_rate, so that the tax has all five
    // components.
    for (int i = 1; i <= 5; ++i) {
        tax.insert(QStringLiteral("comp_%1").arg(i), QStringLiteral("C%1").arg(i));
        tax.insert(QStringLiteral("comp_%1_rate").arg(i), QStringLiteral("1.00"));
    }
    essentials.insert(QStringLiteral("taxes"), QJsonArray{tax});
    fixtures::signedIn(backend, 100, essentials);
    ASSERT_TRUE(await(session->getUserInfo()));
    ASSERT_EQ(session->taxChipOptions().size(), 1);
    EXPECT_EQ(session->taxChipOptions().first().label, QStringLiteral("VAT"));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(401, QJsonObject{}));
    await(session->getUserInfo());
    // A refused load drops the configuration but keeps the lists from the load before. The choices
    // depend on both, so they turn empty although the tax is still there.
    EXPECT_EQ(session->taxes().size(), 1);
    EXPECT_TRUE(session->taxChipOptions().isEmpty());
}

TEST_F(SessionStateTest, LocaleIsStoredAndRemoved) {
    // Only the language part is kept: "de_DE" becomes "de", in the settings and in the state.
    session->setLocale(QStringLiteral("de_DE"));
    EXPECT_EQ(QSettings().value(QStringLiteral("app_locale")).toString(), QStringLiteral("de"));
    EXPECT_EQ(session->locale(), QStringLiteral("de"));
    // A second state over the same settings plays the next start of the app. Its load is refused,
    // which shows that the locale does not depend on being signed in.
    UserConfigInheritedWidget next(nullptr, &store, client.get());
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(401, QJsonObject{}));
    await(next.start());
    EXPECT_EQ(next.locale(), QStringLiteral("de"));
    // Having no locale means that the key is gone, not that an empty value is stored.
    session->setLocale(std::nullopt);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("app_locale")));
    EXPECT_EQ(session->locale(), std::nullopt);
}
