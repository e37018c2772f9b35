#include "journey_harness.h"

#include "app/app_wiring.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app_localizations.h"
#include "core/http_client.h"
#include "form_typing.h"
#include "router/ui/app_router.h"
#include "session/session_token_store.h"
#include "shared/services/app_update.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/url_launcher.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStyleHints>
#include <QTest>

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

}  // namespace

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
    if (!backend_->listen()) {
        qFatal("the demo backend cannot listen on loopback");
    }
    if (!keepPreferences_) {
        QSettings().clear();
    }
    client_ = std::make_unique<HttpClient>(backend_->baseUrl());
    HttpClient::setInstance(client_.get());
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
    HttpClient::setInstance(nullptr);
    client_.reset();
    if (!keepPreferences_) {
        QSettings().clear();
    }
    AppLocalizations::setCurrentLocale(QString());
}

bool JourneyHarness::signIn(const QString& email) {
    if (!type(QStringLiteral("login_email_input"), email) || !click(QStringLiteral("login_submit"))) {
        return false;
    }
    if (!type(QStringLiteral("login_otp_input"), QStringLiteral("123456")) ||
        !click(QStringLiteral("login_otp_submit"))) {
        return false;
    }
    return waitUntil([this] { return location() == QLatin1String("/room/bookings"); }, 10000);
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
    }
    return true;
}

void JourneyHarness::settle(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void JourneyHarness::click(QWidget* widget, QPoint at) {
    Q_ASSERT(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    QCoreApplication::processEvents();
}

bool JourneyHarness::click(const QString& name) {
    QWidget* widget = waitFor<QWidget>(name);
    if (!widget) {
        ADD_FAILURE() << "nothing visible named " << name.toStdString() << " to click";
        return false;
    }
    click(widget);
    return true;
}

void JourneyHarness::doubleClick(QWidget* widget, QPoint at) {
    Q_ASSERT(widget);
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    // A press, release, press, release as the platform delivers a double click (the second press arrives as
    // a double-click event); QTest::mouseDClick alone sends no first click.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
    QPointer<QWidget> guard(widget);
    if (guard) {
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    }
    QCoreApplication::processEvents();
}

void JourneyHarness::type(QWidget* lineEdit, const QString& text) {
    Q_ASSERT(lineEdit);
    lineEdit->setFocus(Qt::MouseFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(lineEdit)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClick(lineEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(lineEdit, Qt::Key_Backspace);
    }
    QTest::keyClicks(lineEdit, text);
    QCoreApplication::processEvents();
}

bool JourneyHarness::type(const QString& name, const QString& text) {
    QWidget* widget = waitFor<QWidget>(name);
    if (!widget) {
        ADD_FAILURE() << "nothing visible named " << name.toStdString() << " to type into";
        return false;
    }
    type(widget, text);
    return true;
}

void JourneyHarness::key(Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget* target) {
    if (!target) {
        target = QApplication::focusWidget();
    }
    if (!target) {
        target = topWindow();
    }
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

void JourneyHarness::waitOutClosingClick() {
    form_typing::waitOutClosingClick();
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

void JourneyHarness::shot(const QString& name) {
    const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS");
    if (dir.isEmpty()) {
        return;
    }
    QCoreApplication::processEvents();
    QDir().mkpath(dir);
    topWindow()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
