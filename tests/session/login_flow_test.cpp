/*
 * Runs the application window against a scripted backend and checks sign-in, logout, the start
 * page by role, property switching and the widgets of the login page. A test scripts the replies,
 * puts a token in the store or leaves it empty, calls open(), and then steers with clicks or
 * router->go(). Replies and navigation arrive through the event loop, so results are polled with
 * waitUntil before they are compared. What is compared is mostly the location, the stored token
 * and the requests the backend recorded. A reply has to be scripted before the step that triggers
 * its request, and scripting the same method and path again replaces the earlier reply.
 */
#include "app/root_view.h"
#include "app/routes.h"
#include "app/theme.h"
#include "app_localizations.h"
#include "app_window_test.h"
#include "features/authentication/ui/email_login_code_confirm_form.h"
#include "features/authentication/ui/email_login_screen.h"
#include "features/authentication/ui/log_out_screen.h"
#include "log_capture.h"
#include "screenshots.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "session_fixtures.h"
#include "shared/services/app_update.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QWindow>

namespace {

// Two different values, so that a check can tell which stage a stored token or a request header
// belongs to: the code request hands out the pending one, the confirmation the final one.
const QString pendingToken = QStringLiteral("tok-pending-5b1e");
const QString finalToken = QStringLiteral("tok-final-9c2d");

// Both sign-in replies carry their token in this shape: {"meta": {"session_token": "..."}}.
QJsonObject withToken(const QString& token) {
    return QJsonObject{{QStringLiteral("meta"), QJsonObject{{QStringLiteral("session_token"), token}}}};
}

// The client's root view over a test backend, with the token kept in memory.
class LoginFlowTest : public AppWindowTest {
protected:
    // Polls instead of comparing once, because a route change may depend on replies that have not
    // come in yet. False means the path was not reached while waiting.
    bool landsOn(const QString& path) {
        return waitUntil([&] { return location() == path; });
    }

    // The login page of a signed-out user, once its language picker shows (null if it never does).
    QComboBox* openLanguagePicker() {
        scriptLogin();
        open();
        QComboBox* picker = nullptr;
        // Every poll looks the picker up afresh and keeps the pointer, so the lambda both searches
        // and tests. The result of the wait is dropped: a picker that exists but stays hidden is
        // still returned, which is why callers test the pointer and isVisible() together.
        waitUntil([&] {
            return (picker = find<QComboBox>(QStringLiteral("login_language_selector"))) &&
                   picker->isVisible();
        });
        return picker;
    }

    // The backend of a user who signs in with any address and the code "123456".
    void scriptLogin(int role = 100, QJsonObject essentials = fixtures::essentials({fixtures::room(1)},
                                                                                   {fixtures::roomType(1)})) {
        // The plain signed-in replies come first; what follows adds the token check and the
        // sign-in and sign-out calls on top of them.
        fixtures::signedIn(backend, role, essentials);
        // Makes the configuration depend on the token: without the final one, /api/user/ answers
        // 401 even though a 200 is scripted for it, and the login page shows. Returning nullopt
        // leaves the request to the scripted replies. The handler stays in force when a test
        // scripts /api/user/ again, so such a reply reaches only requests that carry the final
        // token.
        backend.setHandler([this](const RecordedRequest& request) -> std::optional<ScriptedReply> {
            if (request.path == QLatin1String("/api/user/") &&
                request.header("X-Session-Token") != finalToken) {
                return ScriptedReply::json(
                    401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("No session")}});
            }
            return std::nullopt;
        });
        // A 401 is the regular answer here, not a refusal: it carries the pending token, and the
        // client moves on to the code page.
        backend.on(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/request"),
                   ScriptedReply::json(401, withToken(pendingToken)));
        backend.on(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/confirm"),
                   ScriptedReply::json(200, withToken(finalToken)));
        // The 401 on deleting the session is deliberate too: a logout has to reach the login page
        // whatever this call answers.
        backend.on(QStringLiteral("DELETE"), QStringLiteral("/authentication/app/v1/auth/session/"),
                   ScriptedReply::json(401, QJsonObject{}));
        backend.on(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/"),
                   ScriptedReply::json(200, QJsonObject{}));
    }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper but not
    // the calling test, so callers go on to wait for the effect of the click themselves.
    void typeAndSubmit(const QString& input, const QString& text, const QString& button) {
        QLineEdit* edit = nullptr;
        // The field may belong to a page that opens only after a reply, so it is awaited. The
        // button is looked up once, after the field has become visible.
        ASSERT_TRUE(waitUntil([&] { return (edit = find<QLineEdit>(input)) && edit->isVisible(); }))
            << input.toStdString();
        edit->setText(text);
        auto* submit = find<QPushButton>(button);
        ASSERT_TRUE(submit);
        QTest::mouseClick(submit, Qt::LeftButton);
    }
};

}  // namespace

TEST_F(LoginFlowTest, SignInLandsOnTheHomeScreenAndLogoutReturnsToLogin) {
    // Created before the window so that the capture spans the whole session; the loop at the end
    // searches it for both tokens.
    LogCapture log;
    scriptLogin();
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dovrel"));
    ASSERT_TRUE(
        waitUntil([&] { return find<EmailLoginScreen>(QStringLiteral("email_login_screen")) != nullptr; }));
    EXPECT_EQ(location(), QStringLiteral("/"));
    saveShot(*window, QStringLiteral("login"));

    typeAndSubmit(QStringLiteral("login_email_input"), QStringLiteral("frontdesk@lakeside-inn.example"),
                  QStringLiteral("login_submit"));
    // The pending token in the store shows that the first reply has been handled. The confirmation
    // must carry that token, so the code is not typed before this point.
    ASSERT_TRUE(waitUntil([&] { return store.token() == pendingToken; }));
    typeAndSubmit(QStringLiteral("login_otp_input"), QStringLiteral("123456"),
                  QStringLiteral("login_otp_submit"));
    ASSERT_TRUE(landsOn(QStringLiteral("/room/bookings")));
    saveShot(*window, QStringLiteral("home"));
    EXPECT_EQ(store.token(), finalToken);

    // Nothing has been cleared yet, so these lists cover the whole sign-in. The code request goes
    // out without a token header, since none was stored, and the confirmation carries the pending
    // token.
    const auto codeRequests =
        backend.requests(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/request"));
    ASSERT_EQ(codeRequests.size(), 1);
    EXPECT_EQ(codeRequests[0].json().toObject().value(QStringLiteral("email")).toString(),
              QStringLiteral("frontdesk@lakeside-inn.example"));
    EXPECT_FALSE(codeRequests[0].hasHeader("X-Session-Token"));
    const auto confirms =
        backend.requests(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/confirm"));
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirms[0].json().toObject().value(QStringLiteral("code")).toString(),
              QStringLiteral("123456"));
    EXPECT_EQ(confirms[0].header("X-Session-Token"), pendingToken.toUtf8());
    for (const QString& path : {QStringLiteral("/api/user/"), QStringLiteral("/api/user/essentials/")}) {
        const auto reads = backend.requests(QStringLiteral("GET"), path);
        ASSERT_FALSE(reads.isEmpty()) << path.toStdString();
        // The last read is the one that counts: /api/user/ was already read while signed out,
        // before the final token existed.
        const RecordedRequest& last = reads.last();
        EXPECT_EQ(last.header("X-Session-Token"), finalToken.toUtf8()) << path.toStdString();
        EXPECT_EQ(last.header("X-App-Version"), runningAppVersion().toString().toUtf8());
        EXPECT_EQ(last.header("X-App-Platform"), "native");
        EXPECT_EQ(last.header("X-App-OS"), "macos");
    }

    // The language is changed before the logout so that the check of app_locale below can show
    // that logging out leaves this setting alone. Clearing the requests makes the counts below
    // cover the logout by itself.
    window->session()->setLocale(QStringLiteral("de"));
    backend.clearRequests();
    router->go(QStringLiteral("/logout"));
    ASSERT_TRUE(landsOn(QStringLiteral("/")));
    ASSERT_TRUE(
        waitUntil([&] { return find<EmailLoginScreen>(QStringLiteral("email_login_screen")) != nullptr; }));
    EXPECT_EQ(backend.count(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/")), 1);
    EXPECT_EQ(backend.count(QStringLiteral("DELETE"), QStringLiteral("/authentication/app/v1/auth/session/")),
              1);
    EXPECT_EQ(store.token(), std::nullopt);
    // Logging out leads to another read of the configuration, and this one must no longer carry a
    // token.
    EXPECT_FALSE(backend.requests(QStringLiteral("GET"), QStringLiteral("/api/user/"))
                     .last()
                     .hasHeader("X-Session-Token"));
    EXPECT_EQ(QSettings().value(QStringLiteral("app_locale")).toString(), QStringLiteral("de"));

    for (const QString& token : {pendingToken, finalToken}) {
        EXPECT_FALSE(log.contains(token)) << "the log holds a session token";
    }
}

// A backend that never answers the two sign-out calls: the stored token is gone while the first one waits,
// both still carry it, and each gives up at its deadline so that the logout ends on the login page.
TEST_F(LoginFlowTest, LogoutForgetsTheStoredTokenFirstAndGoesOnWithoutAnswers) {
    // Keeps the test short: two calls that wait out their deadline one after the other take about
    // 2 x 300 = 600 ms. The setting is static and would carry over into later tests, so the last
    // statement sets it to zero.
    LogOutScreen::setCallDeadline(std::chrono::milliseconds(300));
    // With the final token stored before open(), the configuration read succeeds at once and the
    // window skips the login page.
    store.set(finalToken);
    scriptLogin();
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/"), ScriptedReply::never());
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/authentication/app/v1/auth/session/"),
               ScriptedReply::never());
    open();
    ASSERT_TRUE(landsOn(QStringLiteral("/room/bookings")));
    backend.clearRequests();
    router->go(QStringLiteral("/logout"));
    // Waits until the first call is recorded. Its reply never comes, so whatever holds at this
    // moment cannot depend on an answer.
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/")) == 1; }));
    EXPECT_EQ(store.token(), std::nullopt) << "the token is forgotten before the first call is answered";
    ASSERT_TRUE(landsOn(QStringLiteral("/")));
    const auto signOuts = backend.requests(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/"));
    const auto deletions =
        backend.requests(QStringLiteral("DELETE"), QStringLiteral("/authentication/app/v1/auth/session/"));
    ASSERT_EQ(signOuts.size(), 1);
    ASSERT_EQ(deletions.size(), 1);
    // The store was already empty while the first call was waiting, so the token for these headers
    // has to be held apart from the store until both calls are out.
    EXPECT_EQ(signOuts.first().header("X-Session-Token"), finalToken.toUtf8());
    EXPECT_EQ(deletions.first().header("X-Session-Token"), finalToken.toUtf8());
    // Reads are left out, as they may fall between the two calls; what matters is that the
    // sign-out is sent before the session is deleted, while the session still exists.
    QStringList order;
    for (const RecordedRequest& request : backend.requests()) {
        if (request.method != QLatin1String("GET")) {
            order.append(request.method);
        }
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("POST"), QStringLiteral("DELETE")}));
    EXPECT_FALSE(backend.requests(QStringLiteral("GET"), QStringLiteral("/api/user/"))
                     .last()
                     .hasHeader("X-Session-Token"))
        << "once the calls are over, nothing carries the token";
    LogOutScreen::setCallDeadline(std::chrono::milliseconds::zero());
}

TEST_F(LoginFlowTest, HomeScreenFollowsTheRole) {
    struct Case {
        int role;
        QJsonObject essentials;
        const char* home;
    };
    // Roles 20, 40 and 80 have start pages of their own, and 60 opens the bookings. For role 100
    // the content decides: a menu item without rooms gives /restaurant/home, while empty lists
    // fall back to /room/bookings. A property with rooms opens the bookings too, as the sign-in
    // test shows.
    const Case cases[] = {
        {20, fixtures::essentials({fixtures::room(1)}), "/housekeeping"},
        {40, fixtures::essentials({fixtures::room(1)}), "/restaurant/home"},
        {80, fixtures::essentials({fixtures::room(1)}), "/inventory/home"},
        {60, fixtures::essentials({fixtures::room(1)}), "/room/bookings"},
        {100, fixtures::essentials({}, {}, {fixtures::menuItem(1)}), "/restaurant/home"},
        {100, fixtures::essentials(), "/room/bookings"},
    };
    for (const Case& c : cases) {
        store.set(finalToken);
        scriptLogin(c.role, c.essentials);
        open();
        EXPECT_TRUE(landsOn(QString::fromLatin1(c.home)))
            << c.role << " landed on " << location().toStdString();
        // The window goes first because its central widget is the router's root navigator. The
        // next open() then starts from nothing and reads the stored token again.
        window.reset();
        router.reset();
    }
}

TEST_F(LoginFlowTest, RefusedOrUnreadableConfigurationsLeadToTheirScreens) {
    // Both variants start from a valid configuration and spoil one thing. Without "email" the
    // answer cannot be read, and with a minimum of 999.0.0 the running version is too low; the two
    // end on the same update page.
    QJsonObject unreadable = fixtures::userConfig();
    unreadable.remove(QStringLiteral("email"));
    QJsonObject tooOld = fixtures::userConfig();
    tooOld.insert(QStringLiteral("minimum_app_version"), QStringLiteral("999.0.0"));
    struct Case {
        ScriptedReply answer;
        const char* screen;
    };
    const Case cases[] = {
        {ScriptedReply::json(403, QJsonObject{}), "/ua/error"},
        {ScriptedReply::json(200, unreadable), "/ua/app-update-required"},
        {ScriptedReply::json(200, tooOld), "/ua/app-update-required"},
    };
    for (const Case& c : cases) {
        store.set(finalToken);
        // Uses the plain replies without the token check of scriptLogin, since the answer to
        // /api/user/ is itself the case. It has to be scripted after signedIn, which sets a 200
        // for the same path.
        fixtures::signedIn(backend);
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), c.answer);
        open();
        EXPECT_TRUE(landsOn(QString::fromLatin1(c.screen)))
            << c.screen << " got " << location().toStdString();
        window.reset();
        router.reset();
    }
}

TEST_F(LoginFlowTest, LoginFormReportsRefusedCodeRequests) {
    scriptLogin();
    struct Case {
        ScriptedReply answer;
        QString text;
    };
    // A 400 with an empty body yields the form's general text, while the 429 shows the "detail"
    // sent by the server word for word.
    const Case cases[] = {
        {ScriptedReply::json(400, QJsonObject{}), QStringLiteral("Invalid input")},
        {ScriptedReply::json(429, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Slow down")}}),
         QStringLiteral("Slow down")},
    };
    open(800);
    // Both cases run in one window, so the second also shows that a new error text replaces the
    // old one.
    for (const Case& c : cases) {
        backend.on(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/request"),
                   c.answer);
        typeAndSubmit(QStringLiteral("login_email_input"), QStringLiteral("a@b.example"),
                      QStringLiteral("login_submit"));
        auto* screen = find<EmailLoginScreen>(QStringLiteral("email_login_screen"));
        // Waits for isBusy() to end as well as for the text, so that the next submission does not
        // start while the previous request is still being handled.
        ASSERT_TRUE(waitUntil([&] { return screen->formErrorText() == c.text && !screen->isBusy(); }))
            << screen->formErrorText().toStdString();
        EXPECT_EQ(find<EmailLoginCodeConfirmForm>(QStringLiteral("email_login_code_confirm")), nullptr);
    }

    // scriptLogin answers this call with 401; here the same body comes with 200.
    backend.on(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/request"),
               ScriptedReply::json(200, withToken(pendingToken)));
    typeAndSubmit(QStringLiteral("login_email_input"), QStringLiteral("a@b.example"),
                  QStringLiteral("login_submit"));
    EXPECT_TRUE(waitUntil([&] {
        return find<EmailLoginCodeConfirmForm>(QStringLiteral("email_login_code_confirm"));
    })) << "a 2xx answer opens the code page like the pending 401";
    EXPECT_EQ(store.token(), pendingToken);
}

TEST_F(LoginFlowTest, InvalidEmailSendsNothing) {
    scriptLogin();
    // This is not the final token, so the configuration read gets a 401 and the login page opens.
    // The value must survive that answer as well as the rejected address.
    store.set(QStringLiteral("kept"));
    open();
    typeAndSubmit(QStringLiteral("login_email_input"), QStringLiteral("not-an-address"),
                  QStringLiteral("login_submit"));
    auto* screen = find<EmailLoginScreen>(QStringLiteral("email_login_screen"));
    // The error text shows that the input has been checked, so the count of zero below is not
    // merely taken too early.
    ASSERT_TRUE(waitUntil([&] { return !screen->formErrorText().isEmpty(); }));
    EXPECT_EQ(
        backend.count(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/request")), 0);
    EXPECT_EQ(store.token(), QStringLiteral("kept"));
}

TEST_F(LoginFlowTest, ServerUnavailableNoticeRetriesTheConfiguration) {
    scriptLogin();
    // A connection to this port is expected to fail, which gives a network error rather than an
    // HTTP status. The instance is set from a raw pointer and this test keeps ownership, so the
    // regular client is put back before the end of the test.
    auto unreachable = std::make_unique<HttpClient>(QUrl(QStringLiteral("http://127.0.0.1:1")));
    HttpClient::setInstance(unreachable.get());
    open();
    ASSERT_TRUE(waitUntil([&] {
        auto* notice = find<QWidget>(QStringLiteral("login_server_unavailable"));
        return notice && notice->isVisible();
    }));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("login_email_input"))->isVisible(), false);

    HttpClient::setInstance(client.get());
    // Starts the new read directly on the session instead of through the notice. No token is
    // stored, so the backend answers 401, and that is enough to count as reachable.
    window->session()->getUserInfo();
    ASSERT_TRUE(waitUntil([&] {
        auto* edit = find<QLineEdit>(QStringLiteral("login_email_input"));
        return edit && edit->isVisible();
    })) << "an answer clears the network flag and the form comes back";
}

TEST_F(LoginFlowTest, LanguageChangeKeepsTheLocation) {
    store.set(finalToken);
    scriptLogin();
    open();
    ASSERT_TRUE(landsOn(QStringLiteral("/room/bookings")));
    // The query is part of the comparison below, so a rebuild that kept the path but lost "?tab=2"
    // would fail.
    router->go(QStringLiteral("/settings/rooms?tab=2"));
    window->session()->setLocale(QStringLiteral("de"));
    // The location is expected not to change, so there is no event to wait for. The second pass
    // runs work that the first one may have posted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(location(), QStringLiteral("/settings/rooms?tab=2"));
    // The chosen language is written to QSettings, which outlives the window; this takes the
    // choice back for later tests.
    window->session()->setLocale(std::nullopt);
}

TEST_F(LoginFlowTest, PropertySwitchOpensTheHomeOfTheNewRole) {
    store.set(finalToken);
    scriptLogin(100);
    open();
    ASSERT_TRUE(landsOn(QStringLiteral("/room/bookings")));
    backend.on(QStringLiteral("PUT"), QStringLiteral("/api/user/change-org/12/"),
               ScriptedReply::json(200, QJsonObject{}));
    // The reload after the switch gets role 20, whose start page is /housekeeping. Both replies
    // are in place before the route is opened, because opening it sends the PUT.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"),
               ScriptedReply::json(200, fixtures::userConfig(20)));
    router->go(QStringLiteral("/change-org/12"));
    ASSERT_TRUE(landsOn(QStringLiteral("/housekeeping")));
    EXPECT_EQ(backend.count(QStringLiteral("PUT"), QStringLiteral("/api/user/change-org/12/")), 1);

    backend.on(QStringLiteral("PUT"), QStringLiteral("/api/user/change-org/13/"),
               ScriptedReply::json(
                   403, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not your property")}}));
    // The start page is /housekeeping before and after the refused switch, so the location alone
    // could not show a reload; the higher count does.
    const int reloads = backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/"));
    router->go(QStringLiteral("/change-org/13"));
    ASSERT_TRUE(landsOn(QStringLiteral("/housekeeping")))
        << "a refused switch still reloads and opens the home";
    EXPECT_GT(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/")), reloads);
}

TEST_F(LoginFlowTest, DeleteCacheForgetsOnlyTheToken) {
    store.set(finalToken);
    // Written straight to the settings, so that the check at the end can tell a cleared token from
    // cleared settings.
    QSettings().setValue(QStringLiteral("app_locale"), QStringLiteral("fr"));
    fixtures::signedIn(backend);
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(403, QJsonObject{}));
    open();
    ASSERT_TRUE(landsOn(QStringLiteral("/ua/error")));
    // Scripted before the click: once the token is gone the next read must look signed out, or the
    // 403 would lead back to the error page.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(401, QJsonObject{}));
    QPushButton* button = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (button = find<QPushButton>(QStringLiteral("auth_error_delete_cache"))); }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(landsOn(QStringLiteral("/")));
    EXPECT_EQ(store.token(), std::nullopt);
    EXPECT_EQ(QSettings().value(QStringLiteral("app_locale")).toString(), QStringLiteral("fr"));
    window->session()->setLocale(std::nullopt);
}

namespace {

// Notes whether the window was on screen when the session token was first read.
class FirstReadNotingStore : public MemorySessionTokenStore {
public:
    QCoro::Task<std::optional<QString>> read() override {
        // Just the first read records a value, and later reads leave it alone. A window pointer
        // that is still null would be recorded as false, so the test has to set it before the
        // event loop runs.
        if (++reads == 1) {
            exposedAtFirstRead = window && window->windowHandle() && window->windowHandle()->isExposed();
        }
        return MemorySessionTokenStore::read();
    }
    // Not owned; set by the test once open() has made the window.
    QWidget* window = nullptr;
    int reads = 0;
    // Empty until the first read, which lets the test wait for that read with has_value().
    std::optional<bool> exposedAtFirstRead;
};

}  // namespace

TEST_F(LoginFlowTest, CredentialsAreReadOnceTheFirstFrameIsOnScreenShowingTheProgress) {
    scriptLogin();
    FirstReadNotingStore noting;
    SessionTokenStore::setInstance(&noting);
    // The window goes before the store it reads from.
    struct CloseWindowFirst {
        std::unique_ptr<Dovrel>& window;
        // Locals are destroyed in reverse order, so this runs before the store goes away, also
        // when a failed ASSERT leaves the test early. The member is a reference, so the fixture's
        // own window is reset.
        ~CloseWindowFirst() { window.reset(); }
    } closeWindowFirst{window};
    // Has to be stored before open(), since the window takes its language from here while it is
    // being built.
    QSettings().setValue(UserConfigInheritedWidget::localeKey, QStringLiteral("de"));
    open();
    // Setting the pointer after open() is early enough because no read has happened yet, as the
    // check of noting.reads confirms. Up to that check the test does not wait, so it sees the
    // window as open() left it.
    noting.window = window.get();
    EXPECT_EQ(window->session()->locale(), QStringLiteral("de"))
        << "the first frame is in the stored language";
    auto* screen = find<EmailLoginScreen>(QStringLiteral("email_login_screen"));
    ASSERT_TRUE(screen);
    auto* progress = find<QWidget>(QStringLiteral("login_progress"));
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible()) << "the first frame shows the configuration being loaded";
    EXPECT_EQ(find<QWidget>(QStringLiteral("login_server_unavailable")), nullptr)
        << "the notice is built when first needed";
    EXPECT_EQ(noting.reads, 0) << "nothing is read before the event loop runs";

    ASSERT_TRUE(waitUntil([&] { return noting.exposedAtFirstRead.has_value(); }));
    EXPECT_TRUE(*noting.exposedAtFirstRead);
    ASSERT_TRUE(waitUntil([&] {
        auto* edit = find<QLineEdit>(QStringLiteral("login_email_input"));
        return edit && edit->isVisible();
    }));
    // The whole start, up to the visible form, costs a single configuration request.
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/")), 1);
}

// The window the application puts on screen first holds nothing but the page colour; building it adds the
// session state and the pages, once.
TEST_F(LoginFlowTest, AnEmptyWindowGoesOnScreenFirstAndIsBuiltOnce) {
    scriptLogin();
    // Router and window are made by hand instead of through open(), so that the states before
    // build(), after it and after start() can be checked one by one.
    router = std::make_unique<AppRouter>(appShells(), appRouteTable());
    AppRouter::setInstance(router.get());
    window = std::make_unique<Dovrel>(Dovrel::Empty{});
    window->resize(1400, 900);
    window->show();
    EXPECT_EQ(window->session(), nullptr);
    EXPECT_EQ(window->centralWidget(), nullptr);
    EXPECT_EQ(window->palette().color(QPalette::Window), Theme::pageBackground());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    window->build(router.get());
    UserConfigInheritedWidget* session = window->session();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(window->centralWidget(), router->rootNavigator());
    // A second build() must change nothing: the session pointer stays the same and the window
    // still has one child of that type.
    window->build(router.get());
    EXPECT_EQ(window->session(), session);
    EXPECT_EQ(window->findChildren<UserConfigInheritedWidget*>().size(), 1);

    // Building alone is not the whole start: the form is awaited after this separate call.
    window->start();
    ASSERT_TRUE(waitUntil([&] {
        auto* edit = find<QLineEdit>(QStringLiteral("login_email_input"));
        return edit && edit->isVisible();
    }));
    EXPECT_EQ(location(), QStringLiteral("/"));
}

// The application's style sheet for one test: the login page's looks live there.
struct AppStyleSheet {
    // The sheet applies to the whole application, so the destructor takes it off again for later
    // tests. Create the object before the window, so that the page is laid out with it from the
    // start.
    AppStyleSheet() { qApp->setStyleSheet(Theme::styleSheet()); }
    ~AppStyleSheet() { qApp->setStyleSheet(QString()); }
};

TEST_F(LoginFlowTest, LanguagePickerIsAsWideAsAComboBoxOfItsLatinNames) {
    const AppStyleSheet sheet;
    QComboBox* picker = openLanguagePicker();
    ASSERT_TRUE(picker && picker->isVisible());
    saveShot(*window, QStringLiteral("login_form"));
    // A plain combo box beside it, with the same look and only the names written in Latin letters.
    QComboBox plain(picker->parentWidget());
    // Style sheet rules can select by object name, so the same name under the same parent gives
    // both boxes the same rules.
    plain.setObjectName(picker->objectName());
    for (int i = 0; i < picker->count(); ++i) {
        const QString code = picker->itemData(i).toString();
        // Leaves out the two entries whose names are not in Latin letters. Equal size hints then
        // show that these names do not affect the picker's width.
        if (code != QLatin1String("th") && code != QLatin1String("ja")) {
            plain.addItem(picker->itemIcon(i), picker->itemText(i), code);
        }
    }
    // This box is never shown, so its style has to be applied explicitly before its size hints are
    // compared.
    plain.ensurePolished();
    EXPECT_EQ(picker->sizeHint(), plain.sizeHint());
    EXPECT_EQ(picker->minimumSizeHint(), plain.minimumSizeHint());
    // Equal hints could both be too small, so this adds a lower bound: the picker must be wider
    // than one of its long names.
    EXPECT_GT(picker->sizeHint().width(),
              picker->fontMetrics().horizontalAdvance(QStringLiteral("Bahasa Melayu")));
}

TEST_F(LoginFlowTest, LanguagePickerBuildsItsPopupWhenFirstOpened) {
    const AppStyleSheet sheet;
    QComboBox* picker = openLanguagePicker();
    ASSERT_TRUE(picker && picker->isVisible());
    // Has to stay ahead of the calls to view() below, because view() creates the list when there
    // is none.
    EXPECT_EQ(picker->findChild<QAbstractItemView*>(), nullptr) << "placing the page builds no popup list";

    picker->showPopup();
    // The list sits inside a top-level window of its own, and that window's visibility and palette
    // are what is checked.
    QWidget* popup = picker->view()->window();
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }));
    EXPECT_EQ(picker->view()->model()->rowCount(), picker->count());
    // The popup's frame in the application's colours, not in the picker's transparent background.
    EXPECT_EQ(popup->palette().color(QPalette::Window),
              QApplication::palette(picker).color(QPalette::Window));
    // Gives the comparison above its meaning: if the picker had the application's colour itself, a
    // popup that inherited from it would pass as well.
    EXPECT_NE(picker->palette().color(QPalette::Window), popup->palette().color(QPalette::Window));
    picker->hidePopup();
}
