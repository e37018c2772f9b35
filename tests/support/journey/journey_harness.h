#pragma once

#include "demo_backend.h"
#include "screen_rest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class AppRouter;
class QComboBox;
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
// and worked with mouse and keys as a user works them: a click goes to the point of the screen where the
// widget is drawn and reaches whatever lies on top there (a covered, hidden or scrolled-away widget fails the
// test, naming what is in the way), and keys go to the widget that has the keyboard focus. Every request the
// client sends stays in the backend's log; `mark()` and `writesSince()` tell which writes (POST, PUT, PATCH,
// DELETE) one user action caused.
//
// Time is the system clock's, which a step can move on at once (`letTimePass`) where a user waits; waits poll
// the event loop, and they and the client's timers stretch under the sanitizers (DOVREL_TEST_WAIT_SCALE). One
// harness at a time per process; the demo's records keep their changes for as long as the process runs.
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
    // A step waits for the screen at rest (`screenAtRest()`, screen_rest.h) before it reads the screen or
    // checks that an action caused nothing more.

    // --- Mouse and keys
    // -------------------------------------------------------------------------------------- A left click on
    // the screen at this point of the widget (its centre by default): pressed and released on whatever lies
    // on top there. Fails the test, and clicks nothing, when that is not the widget or one of its children
    // (the widget is hidden, covered, outside the visible part of a scrolled list, or under another window).
    void click(QWidget* widget, QPoint at = {});
    // Clicks the visible widget with this name; fails the current test and returns false when there is none
    // or when it cannot be reached.
    bool click(const QString& name);
    // Two clicks at one spot within the double-click interval. The second lands on whatever lies there after
    // the first: a page or dialog the first click closed no longer covers what was beneath it. A machine
    // that stalls past the interval between them makes no second click, as no hand would.
    void doubleClick(QWidget* widget, QPoint at = {});
    // Why a click at this point of the widget would not reach it ("covered by ..."); empty when it would.
    QString unreachable(QWidget* widget, QPoint at = {}) const;
    // Waits until a visible widget of this name can be clicked (a loading overlay over it has gone, say), as
    // a person waits before aiming; null, after a test failure naming what is in the way, when it cannot in
    // time.
    QWidget* waitForClickable(const QString& name, int timeoutMs = 5000);
    // Scrolls every scrolled list holding the widget until it shows whole (or as much of it as fits), as a
    // user turns the wheel.
    void scrollIntoView(QWidget* widget);
    // Scrolls the visible widget with this name into view and clicks it; false (and a test failure) when it
    // is not there or cannot be reached.
    bool scrollToAndClick(const QString& name);
    // Clicks into a text field, selects its text and types over it key by key, as a user does. The field must
    // take the keyboard focus from that click.
    void type(QWidget* lineEdit, const QString& text);
    // Types into the visible text field with this name; false when there is none.
    bool type(const QString& name, const QString& text);
    // A key press and release as the keyboard sends it: to the widget that has the focus (else to the window
    // on top). A target names where the step expects the key to go; the test fails when the focus is neither
    // the target nor inside it.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* target = nullptr);
    // Types the text key by key into whatever has the focus.
    void typeKeys(const QString& text);
    // The widget the keyboard reaches now.
    QWidget* focused() const;
    // Opens a drop-down by clicking it and clicks the entry with this text in its list; false (and a test
    // failure) when the drop-down or the entry is not there.
    bool pick(QComboBox* dropDown, const QString& entry);
    // Opens a drop-down and clicks its entry at this index.
    bool pick(QComboBox* dropDown, int index);
    // Clicks the back button of the page's app bar; false (and a test failure) when it shows none.
    bool clickBack(QWidget* page);
    // Clicks the side menu's entry for this location, scrolling the menu to it first.
    bool clickMenuEntry(const QString& location);
    // Rejects every dialog and closes every popup over the main window, those they open in turn too; true
    // when any was open.
    bool closeWindowsOverMain();
    // Clicks the title of a tab of the named tab widget and waits for the tab to show.
    bool clickTab(const QString& tabWidget, int index);
    // Clicks the chip with this text in a chips field of the page.
    bool chooseChip(QWidget* page, const QString& field, const QString& text);
    // Lets the platform's double-click interval pass, as a person's next click would after a page or dialog
    // closed on a click (the page beneath ignores clicks until then).
    static void waitOutClosingClick();
    // Moves the client's clock on at once, firing its timers that fall due meanwhile, as if the user waited
    // that long (a snack bar runs out, a cool-down ends).
    void letTimePass(std::chrono::milliseconds time);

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
    // Waits until a snack bar holding this text has shown after the first `since` ones, letting the other
    // bars on screen meanwhile run out one by one, as a user reading them waits for the next.
    bool waitForSnackBarWith(const QString& part, qsizetype since = 0, int timeoutMs = 10000);
    // The links the client handed to the platform's opener since the harness started (none is opened for
    // real).
    QList<QUrl> openedLinks() const { return openedLinks_; }
    // Saves the window on top as <name>.png into $DOVREL_SCREENSHOTS, when that is set.
    void shot(const QString& name);

private:
    class SnackBarWatcher;
    class JourneyClock;
    // The window a mouse at this point of the screen is over: an open popup, else the modal dialog (and the
    // windows it opened), else the uppermost visible window there.
    QWidget* windowAt(QPoint global) const;
    void clickAtScreen(QPoint global);
    bool clickReaching(QWidget* widget, QPoint at);
    // Aims at the widget on the screen as it is now and clicks, with no events processed before the click.
    bool clickDrawn(QWidget* widget, QPoint at);
    // The visible widget with this name that a click reaches, else the first visible one; null when none
    // shows.
    QWidget* inSight(const QString& name) const;
    bool typeOver(QWidget* field, const QString& text);
    void activateTopWindow();
    // What the window's side menus show, for a step that waited in vain for one of their entries.
    QString sideMenuState(const QString& entryName) const;
    static void waitForAnimationsOver(const QPointer<QWidget>& widget);
    QWidget* findWidget(const QString& name, const std::function<bool(QWidget*)>& accepts) const;
    QList<QWidget*> visibleWidgets(const QString& name) const;

    std::unique_ptr<DemoBackend> backend_;
    std::unique_ptr<HttpClient> client_;
    std::unique_ptr<MemorySessionTokenStore> store_;
    std::unique_ptr<AppRouter> router_;
    std::unique_ptr<Dovrel> window_;
    std::unique_ptr<SnackBarWatcher> snackBarWatcher_;
    bool keepPreferences_ = false;
    std::unique_ptr<JourneyClock> clock_;
    QStringList snackBars_;
    QList<QUrl> openedLinks_;
};
