#include "screen_rest.h"

#include "core/http_client.h"
#include "shared/ui/progress_indicators.h"
#include "test_backend.h"
#include "test_helpers.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

HttpClient*& watchedClient() {
    static HttpClient* client = nullptr;
    return client;
}

// A widget as a busy screen names it: its object name, else that of its nearest named parent.
QString nameOf(const QObject* object) {
    for (const QObject* up = object; up; up = up->parent()) {
        if (!up->objectName().isEmpty()) {
            return QLatin1Char('"') + up->objectName() + QLatin1Char('"');
        }
    }
    return QString::fromLatin1(object->metaObject()->className());
}

QList<QWidget*> shownWindows(const QWidget* within) {
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && (!within || top == within->window())) {
            windows.append(top);
        }
    }
    return windows;
}

QString methodOf(const QNetworkReply* reply) {
    switch (reply->operation()) {
        case QNetworkAccessManager::HeadOperation:
            return QStringLiteral("HEAD");
        case QNetworkAccessManager::GetOperation:
            return QStringLiteral("GET");
        case QNetworkAccessManager::PutOperation:
            return QStringLiteral("PUT");
        case QNetworkAccessManager::PostOperation:
            return QStringLiteral("POST");
        case QNetworkAccessManager::DeleteOperation:
            return QStringLiteral("DELETE");
        default:
            return QString::fromLatin1(
                reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray());
    }
}

QString unansweredRequest() {
    const HttpClient* client = watchedClient();
    if (!client) {
        return {};
    }
    for (const QNetworkReply* reply :
         client->network()->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        if (reply->isRunning()) {
            return methodOf(reply) + QLatin1Char(' ') + reply->url().path() + QStringLiteral(" unanswered");
        }
    }
    return {};
}

// Where every widget shown lies: equal over two turns when nothing moved.
using Placement = QList<std::pair<QPointer<const QWidget>, QRect>>;

Placement placementOf(const QList<QWidget*>& windows) {
    Placement placement;
    for (const QWidget* window : windows) {
        placement.append({window, window->geometry()});
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            // A dialog or popup opened from the window is a window of its own, listed as such.
            if (widget->isVisible() && !widget->isWindow()) {
                placement.append({widget, widget->geometry()});
            }
        }
    }
    return placement;
}

QString restingWidgetText(const QWidget* widget) {
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + nameOf(widget);
}

QString rectText(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The first widget that moved, came or went between two placements; empty when none did.
QString moved(const Placement& before, const Placement& now) {
    QHash<const QWidget*, QRect> was;
    for (const auto& [widget, rect] : before) {
        if (widget) {
            was.insert(widget, rect);
        }
    }
    for (const auto& [widget, rect] : now) {
        if (!widget) {
            continue;
        }
        const auto found = was.constFind(widget);
        if (found == was.constEnd()) {
            return restingWidgetText(widget.data()) + QStringLiteral(" showing at ") + rectText(rect);
        }
        if (*found != rect) {
            return restingWidgetText(widget.data()) + QStringLiteral(" moving from ") + rectText(*found) +
                   QStringLiteral(" to ") + rectText(rect);
        }
    }
    QSet<const QWidget*> shown;
    for (const auto& [widget, rect] : now) {
        shown.insert(widget.data());
    }
    for (const auto& [widget, rect] : before) {
        if (!widget) {
            return QStringLiteral("a widget going");
        }
        if (!shown.contains(widget.data())) {
            return restingWidgetText(widget.data()) + QStringLiteral(" hiding");
        }
    }
    return {};
}

}  // namespace

int unansweredRequestCount() {
    const HttpClient* client = watchedClient();
    if (!client) {
        return 0;
    }
    int count = 0;
    for (const QNetworkReply* reply :
         client->network()->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        count += reply->isRunning() ? 1 : 0;
    }
    return count;
}

void watchRequestsOf(HttpClient* client) {
    watchedClient() = client;
}

namespace {

QString runningAmong(const QObject* owner) {
    // Endless animations belong to indicators (looked at as spinners); the others come to an end.
    for (const QAbstractAnimation* animation : owner->findChildren<QAbstractAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) {
            return QStringLiteral("an animation of ") + nameOf(animation->parent()) +
                   QStringLiteral(" running");
        }
    }
    return {};
}

}  // namespace

QString animationRunningIn(const QWidget* window) {
    if (QString running = runningAmong(window); !running.isEmpty()) {
        return running;
    }
    // The items of a graphics scene (a chart's series growing in) own their animations outside the widgets'
    // tree.
    for (const QGraphicsView* view : window->findChildren<QGraphicsView*>()) {
        if (!view->isVisible() || !view->scene()) {
            continue;
        }
        for (const QGraphicsItem* item : view->scene()->items()) {
            if (const QGraphicsObject* object = item->toGraphicsObject()) {
                if (QString running = runningAmong(object); !running.isEmpty()) {
                    return running + QStringLiteral(" in ") + nameOf(view);
                }
            }
        }
    }
    return {};
}

QString screenBusyWith(const QWidget* within) {
    if (QString request = unansweredRequest(); !request.isEmpty()) {
        return request;
    }
    // A page that waits for the sheet or dialog over it (its spinner stays until that is answered) is beneath
    // what the user looks at: only the window on top counts for spinners then.
    QWidget* onTop = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                       : QApplication::activeModalWidget();
    for (const QWidget* window : shownWindows(within)) {
        if (onTop && window != onTop->window()) {
            if (QString animation = animationRunningIn(window); !animation.isEmpty()) {
                return animation;
            }
            continue;
        }
        for (const BaseProgressIndicator* spinner : window->findChildren<BaseProgressIndicator*>()) {
            if (spinner->isVisible()) {
                return QStringLiteral("a spinner in ") + nameOf(spinner->parent());
            }
        }
        if (QString animation = animationRunningIn(window); !animation.isEmpty()) {
            return animation;
        }
    }
    return {};
}

bool waitForScreenAtRest(int timeoutMs, QString* seen, const QWidget* within) {
    Placement last;
    bool first = true;
    QString busy;
    const bool rested = waitUntil(
        [&] {
            // The layouts due now run before the screen is looked at, as before a frame is drawn; widgets put
            // away for deletion go as the client's own event loop would delete them (a test's loop keeps
            // those put away outside any event until asked).
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            busy = screenBusyWith(within);
            Placement now = placementOf(shownWindows(within));
            if (busy.isEmpty()) {
                busy = first ? QStringLiteral("a first look") : moved(last, now);
            }
            first = false;
            last = std::move(now);
            return busy.isEmpty();
        },
        timeoutMs);
    if (seen) {
        *seen = rested ? QString() : busy;
    }
    return rested;
}

::testing::AssertionResult screenAtRest(int timeoutMs, const QWidget* within) {
    QString seen;
    if (waitForScreenAtRest(timeoutMs, &seen, within)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "waited for the screen to come to rest (requests answered, spinners "
              "gone, animations ended, layouts done); it was still busy with: "
           << seen.toStdString();
}

::testing::AssertionResult requestsAnswered(const TestBackend& backend, int timeoutMs) {
    // Looked at after each turn of the event loop, and true over two looks in a row: a request the step
    // starts from a posted event or a coroutine's next step goes out in between, and an answer just in has
    // been handled.
    bool answeredBefore = false;
    const bool answered = waitUntil(
        [&] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const bool answeredNow = unansweredRequestCount() <= backend.heldCount();
            const bool settled = answeredNow && answeredBefore;
            answeredBefore = answeredNow;
            return settled;
        },
        timeoutMs);
    if (answered) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "waited for every request to be answered (" << backend.heldCount()
                                         << " held back by the backend); " << unansweredRequestCount()
                                         << " still out, as " << unansweredRequest().toStdString();
}
