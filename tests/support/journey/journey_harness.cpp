#include "journey_harness.h"

#include "app/app_wiring.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app_localizations.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "form_typing.h"
#include "router/ui/app_router.h"
#include "screen_rest.h"
#include "session/session_token_store.h"
#include "shared/services/app_update.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/url_launcher.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

int waitScale() {
    static const int scale = qMax(1, qEnvironmentVariableIntValue("DOVREL_TEST_WAIT_SCALE"));
    return scale;
}

bool isWrite(const RecordedRequest& request) {
    return request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD") &&
           request.method != QLatin1String("OPTIONS");
}

QString withoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// A widget as a failed step names it: its class, its object name (or that of the nearest named parent) and
// the text it shows, if any.
QString describe(const QWidget* widget) {
    if (!widget) {
        return QStringLiteral("nothing");
    }
    // A scrolled area's viewport is named by its area.
    if (widget->objectName() == QLatin1String("qt_scrollarea_viewport") && widget->parentWidget()) {
        return QStringLiteral("the view of ") + describe(widget->parentWidget());
    }
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) {
        text += QStringLiteral(" \"") + widget->objectName() + QLatin1Char('"');
    } else {
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (!up->objectName().isEmpty()) {
                text += QStringLiteral(" in \"") + up->objectName() + QLatin1Char('"');
                break;
            }
        }
    }
    QString shown;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        shown = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        shown = withoutMnemonic(button->text());
    }
    if (!shown.isEmpty()) {
        text += QStringLiteral(" (") + shown.left(60) + QLatin1Char(')');
    }
    return text;
}

// The screen as a person sees it when aiming: the event loop has run at least once since the last change (a
// dialog has grown to content that just showed, cards built anew have replaced the old ones), and pending
// layouts have run.
void drawScreen() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QRect screenRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Whether the window was opened from the other one (directly or through windows between).
bool opensFrom(const QWidget* window, const QWidget* other) {
    for (const QWidget* up = window->parentWidget(); up; up = up->parentWidget()) {
        if (up->window() == other) {
            return true;
        }
        up = up->window();
    }
    return false;
}

bool takesMouse(const QWidget* window) {
    return window->isVisible() && window->windowType() != Qt::ToolTip &&
           !window->testAttribute(Qt::WA_TransparentForMouseEvents) &&
           !window->windowFlags().testFlag(Qt::WindowTransparentForInput);
}

}  // namespace

// The system clock, moved on by the steps where a user waits: timers fire when their time comes on either
// account, the real time passing or a step letting time pass.
class JourneyHarness::JourneyClock : public Clock {
public:
    JourneyClock() { Clock::setInstance(this); }
    ~JourneyClock() override {
        Clock::setInstance(nullptr);
        for (const std::shared_ptr<Entry>& entry : entries_) {
            entry->active = false;
            // A request of this run may still hold its timeout and cancel it once answered.
            delete entry->timer;
            entry->timer = nullptr;
        }
    }

    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offset_); }

    std::shared_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                           std::function<void()> callback) override {
        auto entry = std::make_shared<Entry>();
        entry->due = now().addMSecs(delay.count());
        entry->callback = std::move(callback);
        entry->timer = new QTimer;
        entry->timer->setSingleShot(true);
        entry->timer->setTimerType(Qt::PreciseTimer);
        const std::weak_ptr<Entry> weak = entry;
        QObject::connect(entry->timer, &QTimer::timeout, entry->timer, [this, weak] {
            if (const std::shared_ptr<Entry> due = weak.lock()) {
                fire(due);
            }
        });
        // Under the sanitizers everything runs slower, the client's timers with the rest.
        entry->timer->start(delay * waitScale());
        entries_.push_back(entry);
        return entry;
    }

    void advance(std::chrono::milliseconds step) {
        offset_ += step.count();
        for (;;) {
            const QDateTime current = now();
            std::shared_ptr<Entry> next;
            for (const std::shared_ptr<Entry>& entry : entries_) {
                if (entry->active && entry->due <= current && (!next || entry->due < next->due)) {
                    next = entry;
                }
            }
            if (!next) {
                break;
            }
            fire(next);
        }
    }

    static JourneyClock* active;

private:
    struct Entry : ClockTimer {
        QDateTime due;
        std::function<void()> callback;
        QTimer* timer = nullptr;
        bool active = true;
        void cancel() override {
            active = false;
            if (timer) {
                timer->stop();
            }
        }
        bool isActive() const override { return active; }
    };

    void fire(const std::shared_ptr<Entry>& entry) {
        std::erase(entries_, entry);
        if (entry->timer) {
            entry->timer->deleteLater();
            entry->timer = nullptr;
        }
        if (!entry->active) {
            return;
        }
        entry->active = false;
        entry->callback();
    }

    qint64 offset_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};

JourneyHarness::JourneyClock* JourneyHarness::JourneyClock::active = nullptr;

// Notes the text of every snack bar as it shows, so a step can check a bar that has closed again since.
class JourneyHarness::SnackBarWatcher : public QObject {
public:
    explicit SnackBarWatcher(QStringList& texts) : texts_(texts) { qApp->installEventFilter(this); }
    ~SnackBarWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* bar = qobject_cast<SnackBar*>(watched)) {
                texts_.append(bar->text());
            }
        }
        return false;
    }

private:
    QStringList& texts_;
};

JourneyHarness::JourneyHarness() : JourneyHarness(Options{}) {}

JourneyHarness::JourneyHarness(Options options)
    : backend_(std::make_unique<DemoBackend>()),
      store_(std::make_unique<MemorySessionTokenStore>()),
      keepPreferences_(options.keepPreferences) {
    clock_ = std::make_unique<JourneyClock>();
    JourneyClock::active = clock_.get();
    if (!backend_->listen()) {
        qFatal("the demo backend cannot listen on loopback");
    }
    if (!keepPreferences_) {
        QSettings().clear();
    }
    client_ = std::make_unique<HttpClient>(backend_->baseUrl());
    HttpClient::setInstance(client_.get());
    watchRequestsOf(client_.get());
    SessionTokenStore::setInstance(options.tokenStore ? options.tokenStore : store_.get());
    // The version check asks the demo backend, never the internet.
    SoftUpdateCheck::setVersionFileUrl(backend_->baseUrl().resolved(QUrl(QStringLiteral("/version.json"))));
    snackBarWatcher_ = std::make_unique<SnackBarWatcher>(snackBars_);
    setUrlOpener([this](const QUrl& url) {
        openedLinks_.append(url);
        return true;
    });

    wireApplication(*qApp, *client_);
    router_ = createAppRouter();
    AppRouter::setInstance(router_.get());
    window_ = std::make_unique<Dovrel>(Dovrel::Empty{});
    window_->resize(1400, 900);
    window_->show();
    window_->build(router_.get());
    window_->start();
}

JourneyHarness::~JourneyHarness() {
    window_.reset();
    AppRouter::setInstance(nullptr);
    router_.reset();
    unwireApplication();
    snackBarWatcher_.reset();
    setUrlOpener({});
    SoftUpdateCheck::setVersionFileUrl(QUrl());
    SessionTokenStore::setInstance(nullptr);
    watchRequestsOf(nullptr);
    HttpClient::setInstance(nullptr);
    client_.reset();
    if (!keepPreferences_) {
        QSettings().clear();
    }
    AppLocalizations::setCurrentLocale(QString());
    JourneyClock::active = nullptr;
    clock_.reset();
}

bool JourneyHarness::signIn(const QString& email) {
    if (!type(QStringLiteral("login_email_input"), email) || !click(QStringLiteral("login_submit"))) {
        return false;
    }
    if (!type(QStringLiteral("login_otp_input"), QStringLiteral("123456")) ||
        !click(QStringLiteral("login_otp_submit"))) {
        return false;
    }
    if (!waitUntil([this] { return location() == QLatin1String("/room/bookings"); }, 10000)) {
        return false;
    }
    // The staff banner comes with the staff sign-in the demo property keeps, and moves the page down once it
    // shows: a person waits for the screen to settle before aiming.
    waitUntil(
        [this] {
            auto* banner = find<QWidget>(QStringLiteral("staff_shift_banner"));
            return banner && banner->isVisible() && banner->parentWidget()->height() >= banner->height();
        },
        5000);
    return true;
}

QString JourneyHarness::location() const {
    return router_->currentLocation().toString();
}

void JourneyHarness::go(const QString& location) {
    router_->go(location);
}

QWidget* JourneyHarness::findWidget(const QString& name, const std::function<bool(QWidget*)>& accepts) const {
    QWidget* hidden = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> candidates = top->findChildren<QWidget*>(name);
        if (top->objectName() == name) {
            candidates.prepend(top);
        }
        for (QWidget* widget : candidates) {
            if (!accepts(widget)) {
                continue;
            }
            if (widget->isVisible()) {
                return widget;
            }
            if (!hidden) {
                hidden = widget;
            }
        }
    }
    return hidden;
}

QList<QWidget*> JourneyHarness::visibleWidgets(const QString& name) const {
    QList<QWidget*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        QList<QWidget*> candidates = top->findChildren<QWidget*>(name);
        if (top->objectName() == name) {
            candidates.prepend(top);
        }
        for (QWidget* widget : candidates) {
            if (widget->isVisible()) {
                found.append(widget);
            }
        }
    }
    return found;
}

QAbstractButton* JourneyHarness::buttonWithText(const QString& text) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && withoutMnemonic(button->text()) == text) {
                return button;
            }
        }
    }
    return nullptr;
}

QWidget* JourneyHarness::topWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return window_.get();
}

bool JourneyHarness::waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QDeadlineTimer deadline(qint64(timeoutMs) * waitScale());
    while (!predicate()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Widgets the client put away go as its own event loop would delete them: a test's loop keeps those
        // put away outside any event (a menu rebuilt as a step went to a page) hidden and findable until
        // asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QWidget* JourneyHarness::windowAt(QPoint global) const {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        // A click anywhere goes to the open popup first (outside it, only to close it).
        return popup;
    }
    QWidget* modal = QApplication::activeModalWidget();
    QList<QWidget*> under;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (takesMouse(top) && screenRect(top).contains(global) &&
            (!modal || top == modal || opensFrom(top, modal))) {
            under.append(top);
        }
    }
    // A window opened from another lies over it.
    QList<QWidget*> uppermost;
    for (QWidget* window : under) {
        const bool covered = std::any_of(under.cbegin(), under.cend(), [window](QWidget* other) {
            return other != window && opensFrom(other, window);
        });
        if (!covered) {
            uppermost.append(window);
        }
    }
    if (uppermost.isEmpty()) {
        return modal;
    }
    if (uppermost.contains(QApplication::activeWindow())) {
        return QApplication::activeWindow();
    }
    return uppermost.constLast();
}

QString JourneyHarness::unreachable(QWidget* widget, QPoint at) const {
    if (!widget) {
        return QStringLiteral("there is no widget");
    }
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    if (!widget->isVisible()) {
        return describe(widget) + QStringLiteral(" is hidden");
    }
    if (!widget->rect().contains(point)) {
        return QStringLiteral("the point (%1, %2) lies outside %3 (%4 x %5)")
            .arg(point.x())
            .arg(point.y())
            .arg(describe(widget))
            .arg(widget->width())
            .arg(widget->height());
    }
    QWidget* window = widget->window();
    for (QWidget* inner = widget; !inner->isWindow() && inner->parentWidget();
         inner = inner->parentWidget()) {
        QWidget* up = inner->parentWidget();
        if (!up->rect().contains(widget->mapTo(up, point))) {
            return describe(widget) + QStringLiteral(" lies outside the visible part of ") + describe(up) +
                   QStringLiteral(" (scroll it into view)");
        }
    }
    const QPoint global = widget->mapToGlobal(point);
    QWidget* top = windowAt(global);
    if (top != window) {
        return describe(widget) + QStringLiteral(" lies under the window ") + describe(top);
    }
    QWidget* hit = window->childAt(window->mapFromGlobal(global));
    if (!hit) {
        hit = window;
    }
    if (hit == widget || widget->isAncestorOf(hit)) {
        return {};
    }
    // A widget that lets clicks through hands them to what lies beneath it.
    if (hit->isAncestorOf(widget)) {
        bool through = true;
        for (QWidget* up = widget; up != hit; up = up->parentWidget()) {
            through = through && up->testAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (through) {
            return {};
        }
    }
    return describe(widget) + QStringLiteral(" is covered by ") + describe(hit);
}

void JourneyHarness::clickAtScreen(QPoint global) {
    QWidget* window = windowAt(global);
    if (!window || !window->windowHandle()) {
        return;
    }
    // The window system makes the window a click lands on the active one.
    if (window->windowType() != Qt::Popup && !window->isActiveWindow()) {
        window->activateWindow();
        waitUntil([window] { return window->isActiveWindow(); }, 200);
    }
    // Press and release at one spot with no events between them, so that a page moving meanwhile (a banner
    // showing above it) cannot split the click into a press on one thing and a release on another.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
    QCoreApplication::processEvents();
}

bool JourneyHarness::clickReaching(QWidget* widget, QPoint at) {
    Q_ASSERT(widget);
    const QPointer<QWidget> target(widget);
    const QString name = widget->objectName();
    const QByteArray type = widget->metaObject()->className();
    const QWidget* window = widget->window();
    waitForAnimationsOver(target);
    activateTopWindow();
    drawScreen();
    // A screen that builds its content anew (a menu as the session fills in, a page reloaded) takes the old
    // widgets out of the window at once and deletes them later: taken out, the widget is gone as much as a
    // deleted one.
    const bool takenOut = target && target->window() != window;
    if (!target || takenOut) {
        // The screen built the widget anew meanwhile: the user waits for it to show again and clicks the one
        // of that name then in sight, in its middle as aimed. A widget merely hidden is not replaced: the
        // click fails, naming it.
        QWidget* current = nullptr;
        if (at.isNull() && !name.isEmpty() && waitUntil([&] {
                current = inSight(name);
                return current && current->metaObject()->className() == type;
            })) {
            return clickDrawn(current, at);
        }
        ADD_FAILURE() << "the widget to click went away before the screen was drawn";
        return false;
    }
    return clickDrawn(widget, at);
}

bool JourneyHarness::clickDrawn(QWidget* widget, QPoint at) {
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    const QString why = unreachable(widget, point);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "a click cannot reach " << describe(widget).toStdString() << ": "
                      << why.toStdString();
        return false;
    }
    clickAtScreen(widget->mapToGlobal(point));
    return true;
}

void JourneyHarness::click(QWidget* widget, QPoint at) {
    clickReaching(widget, at);
}

bool JourneyHarness::click(const QString& name) {
    activateTopWindow();
    QWidget* widget = waitFor<QWidget>(name);
    if (widget) {
        drawScreen();
        widget = waitFor<QWidget>(name);
    }
    if (!widget) {
        ADD_FAILURE() << "nothing visible named " << name.toStdString() << " to click";
        return false;
    }
    // Aimed and clicked with no events between, as the widget in sight may be built anew at any later turn
    // of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QWidget* current = inSight(name)) {
        widget = current;
    }
    return clickDrawn(widget, {});
}

QWidget* JourneyHarness::inSight(const QString& name) const {
    // A screen that has just built its cards again may still hold the old ones beneath the new: the user
    // clicks the one in sight.
    const QList<QWidget*> shown = visibleWidgets(name);
    for (QWidget* candidate : shown) {
        if (unreachable(candidate).isEmpty()) {
            return candidate;
        }
    }
    return shown.isEmpty() ? nullptr : shown.constFirst();
}

QWidget* JourneyHarness::waitForClickable(const QString& name, int timeoutMs) {
    QWidget* widget = nullptr;
    const bool clickable = waitUntil(
        [&] {
            widget = find<QWidget>(name);
            return widget && widget->isVisible() && unreachable(widget).isEmpty();
        },
        timeoutMs);
    if (!clickable) {
        ADD_FAILURE() << "cannot click " << name.toStdString() << ": "
                      << (widget ? unreachable(widget) : QStringLiteral("nothing is named so")).toStdString();
        return nullptr;
    }
    return widget;
}

void JourneyHarness::doubleClick(QWidget* widget, QPoint at) {
    Q_ASSERT(widget);
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    const QString why = unreachable(widget, point);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "a double click cannot reach " << describe(widget).toStdString() << ": "
                      << why.toStdString();
        return;
    }
    const QPoint global = widget->mapToGlobal(point);
    clickAtScreen(global);
    // A hand's second click follows about a tenth of a second later at the same spot, on whatever lies there
    // by then (a quick answer may have closed the page meanwhile); the platform makes it a double click.
    // The gap is the hand's, not a wait for anything: the events of the first click are handled meanwhile.
    constexpr int gapMs = 120;
    QElapsedTimer gap;
    gap.start();
    while (gap.elapsed() < gapMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // A machine that stalled past the double-click interval made the gap, not the hand: a hand's second press
    // would have come before what the stall let happen (an answer closing the page), so none is made.
    if (gap.elapsed() >= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        return;
    }
    QTest::lastMouseTimestamp += gapMs - QTest::mouseDoubleClickInterval - 1;
    clickAtScreen(global);
}

void JourneyHarness::waitForAnimationsOver(const QPointer<QWidget>& widget) {
    // What moves by itself (a strip scrolling to its day, a section folding) is let come to a stop first, as
    // a person waits before reaching for what it moves.
    QString moving;
    if (!waitUntil([&] { return !widget || (moving = animationRunningIn(widget->window())).isEmpty(); },
                   5000)) {
        ADD_FAILURE() << "waited for the animations over " << describe(widget).toStdString()
                      << " to end; still running: " << moving.toStdString();
    }
}

void JourneyHarness::scrollIntoView(QWidget* widget) {
    Q_ASSERT(widget);
    const QPointer<QWidget> target(widget);
    waitForAnimationsOver(target);
    // Layouts settle in rounds, and a screen still taking in its answers lays a part out anew, which moves
    // what lies below it: the screen comes to rest before each scroll, and is scrolled again until the widget
    // holds still in view (no view needs to move any more).
    for (int round = 0; round < 10 && target; ++round) {
        waitForScreenAtRest(5000, nullptr, target->window());
        if (!target) {
            return;
        }
        bool scrolled = false;
        for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up);
                area && area->widget() && area->widget()->isAncestorOf(target)) {
                const QPoint before(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
                area->ensureWidgetVisible(target, 8, 8);
                scrolled = scrolled || before != QPoint(area->horizontalScrollBar()->value(),
                                                        area->verticalScrollBar()->value());
            }
        }
        QCoreApplication::processEvents();
        if (!scrolled) {
            return;
        }
    }
}

void JourneyHarness::activateTopWindow() {
    // A window system hands the activation back to the window beneath once a dialog closes; the offscreen
    // platform leaves no window active.
    if (QApplication::activeWindow() || QApplication::activePopupWidget()) {
        return;
    }
    QWidget* top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window_.get();
    top->activateWindow();
    waitUntil([top] { return top->isActiveWindow(); }, 200);
}

bool JourneyHarness::scrollToAndClick(const QString& name) {
    QPointer<QWidget> widget = waitFor<QWidget>(name);
    if (!widget) {
        ADD_FAILURE() << "nothing visible named " << name.toStdString() << " to click";
        return false;
    }
    scrollIntoView(widget);
    // Built anew while the view scrolled (a screen may render twice as its answers come in): the one in
    // sight now.
    for (int round = 0; round < 5 && (!widget || !widget->isVisible()); ++round) {
        widget = waitFor<QWidget>(name);
        if (!widget) {
            ADD_FAILURE() << name.toStdString() << " went away while the view scrolled to it";
            return false;
        }
        scrollIntoView(widget);
    }
    if (!widget) {
        ADD_FAILURE() << name.toStdString() << " was built anew five times while the view scrolled to it";
        return false;
    }
    return clickReaching(widget, {});
}

QWidget* JourneyHarness::focused() const {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    return topWindow();
}

bool JourneyHarness::typeOver(QWidget* field, const QString& text) {
    Q_ASSERT(field);
    if (!clickReaching(field, {})) {
        return false;
    }
    QWidget* focus = focused();
    if (focus != field && !field->isAncestorOf(focus)) {
        ADD_FAILURE() << "clicking " << describe(field).toStdString() << " leaves the keyboard focus on "
                      << describe(focus).toStdString();
        return false;
    }
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Backspace);
    typeKeys(text);
    return true;
}

void JourneyHarness::type(QWidget* lineEdit, const QString& text) {
    typeOver(lineEdit, text);
}

bool JourneyHarness::type(const QString& name, const QString& text) {
    QWidget* widget = waitFor<QWidget>(name);
    if (!widget) {
        ADD_FAILURE() << "nothing visible named " << name.toStdString() << " to type into";
        return false;
    }
    return typeOver(widget, text);
}

void JourneyHarness::typeKeys(const QString& text) {
    activateTopWindow();
    QTest::keyClicks(focused(), text);
    QCoreApplication::processEvents();
}

void JourneyHarness::key(Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget* target) {
    activateTopWindow();
    QWidget* receiver = focused();
    if (target && receiver != target && !target->isAncestorOf(receiver)) {
        ADD_FAILURE() << "a key meant for " << describe(target).toStdString()
                      << " goes to the focused widget " << describe(receiver).toStdString();
    }
    QTest::keyClick(receiver, key, modifiers);
    QCoreApplication::processEvents();
}

bool JourneyHarness::pick(QComboBox* dropDown, int index) {
    if (!dropDown || index < 0 || index >= dropDown->count()) {
        ADD_FAILURE() << "no entry " << index << " in " << describe(dropDown).toStdString();
        return false;
    }
    const QPointer<QComboBox> combo(dropDown);
    if (!clickReaching(dropDown, {})) {
        return false;
    }
    const QPointer<QAbstractItemView> list(combo ? combo->view() : nullptr);
    if (!waitUntil([list] { return list && list->isVisible(); })) {
        ADD_FAILURE() << "clicking the drop-down opens no list";
        return false;
    }
    // The list ignores the release of the click that opened it for a double-click interval; a person's next
    // click comes later.
    QElapsedTimer opened;
    opened.start();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20;
    waitUntil([&] { return opened.elapsed() > interval; }, interval * 4);
    if (!combo || !list) {
        ADD_FAILURE() << "the drop-down went away while its list was open";
        return false;
    }
    const QModelIndex entry = list->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    list->scrollTo(entry);
    QCoreApplication::processEvents();
    const QString text = combo->itemText(index);
    if (!clickReaching(list->viewport(), list->visualRect(entry).center())) {
        return false;
    }
    waitUntil([list] { return !list || !list->isVisible(); }, 2000);
    // A screen may build its filters again once one is chosen; the choice then shows in the new drop-down.
    return !combo || combo->currentText() == text;
}

bool JourneyHarness::pick(QComboBox* dropDown, const QString& entry) {
    const int index = dropDown ? dropDown->findText(entry) : -1;
    if (index < 0) {
        ADD_FAILURE() << "no entry " << entry.toStdString() << " in " << describe(dropDown).toStdString();
        return false;
    }
    return pick(dropDown, index);
}

bool JourneyHarness::clickBack(QWidget* page) {
    if (page) {
        for (QWidget* back : page->findChildren<QWidget*>(QStringLiteral("app_bar_leading"))) {
            if (back->isVisible()) {
                return clickReaching(back, {});
            }
        }
    }
    ADD_FAILURE() << describe(page).toStdString() << " shows no back button";
    return false;
}

bool JourneyHarness::closeWindowsOverMain() {
    bool anyClosed = false;
    for (int round = 0; round < 10; ++round) {
        bool closed = false;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == window_.get() || !top->isVisible()) {
                continue;
            }
            if (auto* dialog = qobject_cast<QDialog*>(top)) {
                dialog->reject();
                closed = true;
            } else if (top->windowFlags() & Qt::Popup) {
                top->close();
                closed = true;
            }
        }
        QApplication::processEvents();
        if (!closed) {
            break;
        }
        anyClosed = true;
    }
    return anyClosed;
}

bool JourneyHarness::clickTab(const QString& tabWidget, int index) {
    auto* tabs = waitFor<QTabWidget>(tabWidget);
    if (!tabs || index >= tabs->count()) {
        ADD_FAILURE() << "no tab " << index << " in " << tabWidget.toStdString();
        return false;
    }
    click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
    return waitUntil([&] { return tabs && tabs->currentIndex() == index; });
}

bool JourneyHarness::chooseChip(QWidget* page, const QString& field, const QString& text) {
    auto* chips = page ? page->findChild<FormFilterChipsField*>(field) : nullptr;
    if (!chips) {
        ADD_FAILURE() << "no chips field " << field.toStdString();
        return false;
    }
    for (QToolButton* chip : chips->chips()) {
        if (chip->text().remove(QLatin1Char('&')) == text) {
            click(chip);
            return true;
        }
    }
    ADD_FAILURE() << "no chip " << text.toStdString() << " in " << field.toStdString();
    return false;
}

QString JourneyHarness::sideMenuState(const QString& entryName) const {
    QStringList menus;
    for (QWidget* menu : window_->findChildren<QWidget*>(QStringLiteral("root_app_menu"))) {
        if (!menu->isVisible()) {
            continue;
        }
        QStringList sections;
        for (QWidget* heading : menu->findChildren<QWidget*>()) {
            const QString name = heading->objectName();
            if (!heading->isVisible() || !name.startsWith(QLatin1String("menu_section:"))) {
                continue;
            }
            const QString id = name.mid(name.indexOf(QLatin1Char(':')) + 1);
            auto* entries = menu->findChild<QWidget*>(QStringLiteral("menu_section_entries:") + id);
            sections.append(id +
                            (entries && !entries->isVisible() ? QStringLiteral(" (folded)") : QString()));
        }
        const QList<QWidget*> named = menu->findChildren<QWidget*>(entryName);
        const qsizetype shown =
            std::count_if(named.cbegin(), named.cend(), [](QWidget* w) { return w->isVisible(); });
        menus.append(
            QStringLiteral("a side menu %1 wide with the sections %2 and %3 of %4 entries named so shown")
                .arg(menu->width())
                .arg(sections.isEmpty() ? QStringLiteral("none") : sections.join(QStringLiteral(", ")))
                .arg(shown)
                .arg(named.size()));
    }
    return QStringLiteral("at %1: %2")
        .arg(location(),
             menus.isEmpty() ? QStringLiteral("no side menu shows") : menus.join(QStringLiteral("; ")));
}

bool JourneyHarness::clickMenuEntry(const QString& location) {
    const QString name = QStringLiteral("menu_entry:") + location;
    // The menu lays itself out again as the session fills it in (and puts back where it was scrolled): the
    // user scrolls to the entry of the window's own menu once it holds still, and clicks it as drawn then.
    QPointer<QWidget> entry;
    QString seen;
    const bool inReach = waitUntil([&] {
        entry = nullptr;
        for (QWidget* candidate : window_->findChildren<QWidget*>(name)) {
            if (candidate->isVisible()) {
                entry = candidate;
            }
        }
        if (!entry) {
            seen = sideMenuState(name);
            return false;
        }
        scrollIntoView(entry);
        activateTopWindow();
        drawScreen();
        seen = entry ? unreachable(entry) : QStringLiteral("the entry was built anew while drawn");
        return entry && seen.isEmpty();
    });
    if (!inReach) {
        ADD_FAILURE() << "waited for the side menu's entry for " << location.toStdString()
                      << " to be drawn and in reach; saw " << seen.toStdString();
        return false;
    }
    return clickReaching(entry, {});
}

void JourneyHarness::waitOutClosingClick() {
    if (JourneyClock::active) {
        JourneyClock::active->advance(
            std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1));
        QCoreApplication::processEvents();
        return;
    }
    form_typing::waitOutClosingClick();
}

void JourneyHarness::letTimePass(std::chrono::milliseconds time) {
    clock_->advance(time);
    QCoreApplication::processEvents();
}

qsizetype JourneyHarness::mark() const {
    return backend_->requests().size();
}

QList<RecordedRequest> JourneyHarness::requestsSince(qsizetype mark) const {
    const QList<RecordedRequest> all = backend_->requests();
    return all.mid(qMin(mark, all.size()));
}

QList<RecordedRequest> JourneyHarness::requestsSince(qsizetype mark, const QString& method,
                                                     const QString& path) const {
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : requestsSince(mark)) {
        if (request.method == method && request.path == path) {
            found.append(request);
        }
    }
    return found;
}

QList<RecordedRequest> JourneyHarness::writesSince(qsizetype mark) const {
    QList<RecordedRequest> writes;
    for (const RecordedRequest& request : requestsSince(mark)) {
        if (isWrite(request)) {
            writes.append(request);
        }
    }
    return writes;
}

QStringList JourneyHarness::writeLinesSince(qsizetype mark) const {
    QStringList lines;
    for (const RecordedRequest& request : writesSince(mark)) {
        lines.append(request.method + QLatin1Char(' ') + request.path);
    }
    return lines;
}

std::optional<RecordedRequest> JourneyHarness::waitForRequest(const QString& method, const QString& path,
                                                              qsizetype since, int timeoutMs) {
    if (!waitUntil([&] { return !requestsSince(since, method, path).isEmpty(); }, timeoutMs)) {
        return std::nullopt;
    }
    return requestsSince(since, method, path).constLast();
}

bool JourneyHarness::waitForSnackBar(const QString& text, qsizetype since, int timeoutMs) const {
    return waitUntil([&] { return snackBars_.mid(qMin(since, snackBars_.size())).contains(text); },
                     timeoutMs);
}

bool JourneyHarness::waitForSnackBarWith(const QString& part, qsizetype since, int timeoutMs) {
    const auto shown = [&] {
        for (const QString& text : snackBars_.mid(qMin(since, snackBars_.size()))) {
            if (text.contains(part)) {
                return true;
            }
        }
        return false;
    };
    QDeadlineTimer deadline(qint64(timeoutMs) * waitScale());
    while (!shown()) {
        if (deadline.hasExpired()) {
            return false;
        }
        waitUntil(shown, 300);
        SnackBar* other = nullptr;
        for (QWidget* top : {topWindow(), static_cast<QWidget*>(window_.get())}) {
            if (SnackBar* current = SnackBarMessenger::of(top)->current();
                current && !current->text().contains(part)) {
                other = current;
            }
        }
        if (other && !shown()) {
            letTimePass(other->displayTime());
        }
    }
    return true;
}

void JourneyHarness::shot(const QString& name) {
    const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS");
    if (dir.isEmpty()) {
        return;
    }
    QCoreApplication::processEvents();
    QDir().mkpath(dir);
    topWindow()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
