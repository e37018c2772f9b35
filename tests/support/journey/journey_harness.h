#pragma once

#include "demo_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class AppRouter;
class Dovrel;
class HttpClient;
class MemorySessionTokenStore;
class SessionTokenStore;

// The whole client as a user meets it, for journeys through the real window:
//  - the demo backend served in this process on loopback (the one `--demo` starts), able to hold an answer
//  back;
//  - the client pointed at it, with the session token kept in memory;
//  - the main window wired by the same function main() calls (interceptors, staff prompts, theme, side menu,
//    feature connections) over the application's own route table, shown at 1400 × 900;
//  - links the client opens are recorded instead of reaching the desktop (`openedLinks()`).
//
// Widgets are found by object name in every top-level window (the main window, dialogs, menus and pickers),
// and worked with mouse and keys as a user works them. Every request the client sends stays in the backend's
// log; `mark()` and `writesSince()` tell which writes (POST, PUT, PATCH, DELETE) one user action caused.
//
// Time is the system clock's: waits poll the event loop and stretch under the sanitizers
// (DOVREL_TEST_WAIT_SCALE). One harness at a time per process; the demo's records keep their changes for as
// long as the process runs.
class JourneyHarness {
public:
    struct Options {
        // Where the client keeps its session token (the caller keeps ownership); none: in memory.
        SessionTokenStore* tokenStore = nullptr;
        // Keeps the preferences file as it is at start and at the end, as between two runs of the client.
        bool keepPreferences = false;
    };

    JourneyHarness();
    explicit JourneyHarness(Options options);
    ~JourneyHarness();
    JourneyHarness(const JourneyHarness&) = delete;
    JourneyHarness& operator=(const JourneyHarness&) = delete;

    // Signs in through the login page (the address, then the demo's code "123456"); true once the signed-in
    // home page shows.
    bool signIn(const QString& email = QStringLiteral("frontdesk@demo.example"));

    DemoBackend& backend() { return *backend_; }
    Dovrel& window() { return *window_; }
    AppRouter& router() { return *router_; }
    // The router's location, with its query ("/room/bookings", "/search?q=anna").
    QString location() const;
    // Goes to a location as a link inside the client would.
    void go(const QString& location);

    // --- Widgets
    // --------------------------------------------------------------------------------------------- The
    // widget with this object name and type, preferring a visible one, in any top-level window; null when
    // there is none.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return qobject_cast<T*>(
            findWidget(name, [](QWidget* widget) { return qobject_cast<T*>(widget) != nullptr; }));
    }
    // Every visible widget of this type and object name, in any top-level window.
    template <typename T = QWidget>
    QList<T*> findAll(const QString& name) const {
        QList<T*> found;
        for (QWidget* widget : visibleWidgets(name)) {
            if (auto* typed = qobject_cast<T*>(widget)) {
                found.append(typed);
            }
        }
        return found;
    }
    // Waits until a visible widget of this name and type shows; null (and a test failure is up to the caller)
    // when none does in time.
    template <typename T = QWidget>
    T* waitFor(const QString& name, int timeoutMs = 5000) {
        T* found = nullptr;
        waitUntil(
            [&] {
                found = find<T>(name);
                return found && found->isVisible();
            },
            timeoutMs);
        return found && found->isVisible() ? found : nullptr;
    }
    // The visible button whose text (without mnemonic "&") is this, in any top-level window.
    QAbstractButton* buttonWithText(const QString& text) const;
    // The dialog or window on top (the active modal widget, else the active window, else the main window).
    QWidget* topWindow() const;

    // Processes events until the predicate holds or the time runs out (stretched under the sanitizers).
    static bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);
    // Processes events for this long: for checking that something does not happen.
    static void settle(int milliseconds = 100);

    // --- Mouse and keys
    // -------------------------------------------------------------------------------------- A left click at
    // the point (the widget's centre by default). The widget must be visible.
    void click(QWidget* widget, QPoint at = {});
    // Clicks the visible widget with this name; fails the current test when there is none.
    bool click(const QString& name);
    void doubleClick(QWidget* widget, QPoint at = {});
    // Replaces the text of a line edit key by key, as a user selects it and types over it.
    void type(QWidget* lineEdit, const QString& text);
    // Types into the visible line edit with this name; false when there is none.
    bool type(const QString& name, const QString& text);
    // A key press and release on the widget, or on the focused widget of the window on top.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* target = nullptr);
    // Lets the platform's double-click interval pass, as a person's next click would after a page or dialog
    // closed on a click (the page beneath ignores clicks until then).
    static void waitOutClosingClick();

    // --- What the backend received
    // --------------------------------------------------------------------------- The position in the request
    // log now; requests after it are the ones the next actions cause.
    qsizetype mark() const;
    QList<RecordedRequest> requestsSince(qsizetype mark) const;
    // The writes (POST, PUT, PATCH, DELETE) received since the mark, in order.
    QList<RecordedRequest> writesSince(qsizetype mark) const;
    // "METHOD path" of each write since the mark: readable in a failed expectation.
    QStringList writeLinesSince(qsizetype mark) const;
    // Waits until a request with this method and path arrived after the mark; returns it (the last of them).
    std::optional<RecordedRequest> waitForRequest(const QString& method, const QString& path, qsizetype since,
                                                  int timeoutMs = 5000);
    // Requests with this method and path since the mark.
    QList<RecordedRequest> requestsSince(qsizetype mark, const QString& method, const QString& path) const;

    // --- What the user saw
    // ------------------------------------------------------------------------------------ The text of every
    // snack bar shown since the harness started, in order.
    QStringList snackBars() const { return snackBars_; }
    // Waits until a snack bar with this text has shown after the first `since` ones. Bars show one after the
    // other for up to 7 seconds each, so a new one may wait for the one on screen.
    bool waitForSnackBar(const QString& text, qsizetype since = 0, int timeoutMs = 10000) const;
    // The links the client handed to the platform's opener since the harness started (none is opened for
    // real).
    QList<QUrl> openedLinks() const { return openedLinks_; }
    // Saves the window on top as <name>.png into $DOVREL_SCREENSHOTS, when that is set.
    void shot(const QString& name);

private:
    class SnackBarWatcher;
    QWidget* findWidget(const QString& name, const std::function<bool(QWidget*)>& accepts) const;
    QList<QWidget*> visibleWidgets(const QString& name) const;

    std::unique_ptr<DemoBackend> backend_;
    std::unique_ptr<HttpClient> client_;
    std::unique_ptr<MemorySessionTokenStore> store_;
    std::unique_ptr<AppRouter> router_;
    std::unique_ptr<Dovrel> window_;
    std::unique_ptr<SnackBarWatcher> snackBarWatcher_;
    bool keepPreferences_ = false;
    QStringList snackBars_;
    QList<QUrl> openedLinks_;
};
