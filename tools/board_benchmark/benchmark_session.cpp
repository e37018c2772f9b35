/*
 * Runs a scripted loopback server on a worker thread and signs a client in to it. The server
 * object is created, scripted and deleted on that thread through blocking calls posted to
 * context_, so the calling thread does not touch it directly. BenchmarkBackend comes first:
 * BenchmarkSession reads its address and then loads the user and essentials that serveSession
 * scripted. The session also redirects process-wide state, namely settings, locale, update address
 * and shared HTTP client.
 */
#include "benchmark_session.h"

#include "app_localizations.h"
#include "shared/services/app_update.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSettings>

namespace {

void serveSession(TestBackend& backend, const QList<Room>& rooms) {
    QFile file(QStringLiteral(DOVREL_BENCHMARK_USER_CONFIG));
    file.open(QIODevice::ReadOnly);
    QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
    // These inserts replace what the file says: staff sign-in is off and the minimum version is
    // low, so that neither holds up the load.
    config.insert(QStringLiteral("role"), 100);
    config.insert(QStringLiteral("minimum_app_version"), QStringLiteral("0.0.1"));
    config.remove(QStringLiteral("staff_role"));
    config.insert(QStringLiteral("require_staff_signin"), false);
    QJsonArray roomList;
    QJsonArray typeList;
    // A room carries its full type, while the type list names a type once: rooms of types 1, 1 and
    // 2 give three rooms and two types.
    QSet<qint64> types;
    for (const Room& room : rooms) {
        const QJsonObject type{
            {"id", room.roomType.id},
            {"name", room.roomType.name},
            {"unit", "UNT"},
            {"stock_keeping_unit", 100},
            {"tax", QJsonObject{{"id", 2}, {"title", "VAT"}}},
            {"price", "90.00"},
            {"price_mode2", "3"},
            {"price_mode3", "15.50"},
            {"apply_discount", true},
            {"levy_basis", 0},
            {"deleted", false},
            {"properties", QJsonObject{{"beds", 2}, {"occ_children", 1}, {"occ_infants", 1}}},
            {"sync_channel_manager", false},
            {"online_holdback", 0},
            {"photo_url", ""}};
        roomList.append(QJsonObject{{"id", room.id},
                                    {"name", room.name},
                                    {"status", 1},
                                    {"blocks", QJsonArray()},
                                    {"deleted", false},
                                    {"room_type", type}});
        if (!types.contains(room.roomType.id)) {
            types.insert(room.roomType.id);
            typeList.append(type);
        }
    }
    QJsonObject essentials;
    // Lists the benchmark has no use for are sent empty, not left out.
    for (const char* key : {"menu_categories", "room_addons", "inventory_stock_items", "halls", "tags",
                            "rate_plans", "taxes", "menu_items"}) {
        essentials.insert(QString::fromLatin1(key), QJsonArray());
    }
    essentials.insert(QStringLiteral("rooms"), roomList);
    essentials.insert(QStringLiteral("room_types"), typeList);
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(200, config));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/essentials/"),
               ScriptedReply::json(200, essentials));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/"),
               ScriptedReply::json(200, QJsonArray()));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
               ScriptedReply::json(200, QJsonObject{{QStringLiteral("rooms_waiting"), 0}}));
}

}  // namespace

BenchmarkBackend::BenchmarkBackend(const QList<Room>& rooms) : context_(new QObject) {
    // Functors posted with context_ run on the thread it belongs to.
    context_->moveToThread(&thread_);
    thread_.start();
    // Blocks until the lambda is done, so url_ is set when the constructor returns.
    QMetaObject::invokeMethod(
        context_,
        [this, rooms] {
            backend_ = new TestBackend;
            backend_->listen();
            serveSession(*backend_, rooms);
            url_ = backend_->baseUrl();
        },
        Qt::BlockingQueuedConnection);
}

BenchmarkBackend::~BenchmarkBackend() {
    // Both objects are deleted on their own thread while its event loop still runs; after quit()
    // this blocking call would never return.
    QMetaObject::invokeMethod(
        context_,
        [this] {
            delete backend_;
            delete context_;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    // Destroying a QThread that is still running is fatal, hence the wait.
    thread_.wait();
}

// The capture by reference holds because the caller blocks until the scripting is done. Calling
// this from the worker thread would deadlock.
void BenchmarkBackend::script(const std::function<void(TestBackend&)>& scripting) {
    QMetaObject::invokeMethod(
        context_, [this, &scripting] { scripting(*backend_); }, Qt::BlockingQueuedConnection);
}

BenchmarkSession::BenchmarkSession(const BenchmarkBackend& backend) : client_(backend.baseUrl()) {
    // The views store their toggles; keep them out of the user's own preferences.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home_.path());
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    // Comes after the path and format are set, so the temporary folder's settings are cleared and
    // not the user's.
    QSettings().clear();
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    // The soft update check of a page shown asks the loopback backend, never the maker's site.
    SoftUpdateCheck::setVersionFileUrl(backend.baseUrl().resolved(QUrl(QStringLiteral("/version.json"))));
    HttpClient::setInstance(&client_);
    store_.set(QStringLiteral("benchmark"));
    session_ = std::make_unique<UserConfigInheritedWidget>(nullptr, &store_, &client_);
    // Runs an event loop until the load ends; a failure is kept for loaded() to report.
    loaded_ = QCoro::waitFor(session_->getUserInfo());
}

BenchmarkSession::~BenchmarkSession() {
    // The session holds pointers to the store and the client, so it goes first.
    session_.reset();
    SoftUpdateCheck::setVersionFileUrl(QUrl());
    HttpClient::setInstance(nullptr);
}

bool BenchmarkSession::loaded(qsizetype rooms) const {
    return loaded_ && session_->rooms().size() == rooms;
}
