#include "session/session_token_store.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

#include <algorithm>

Q_LOGGING_CATEGORY(lcToken, "dovrel.session")

namespace {

SessionTokenStore* sharedStore = nullptr;

// Jobs delete themselves after they finished; their results are read at once, before anything else runs.
QCoro::Task<CredentialStore::Status> run(QKeychain::Job* job) {
    job->setAutoDelete(true);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    co_return KeychainCredentialStore::statusOf(job->error());
}

// The preferences file holds the token only where no credential store exists: owner read and write only, set
// before the token is written so that it is never readable by others, not even for a moment.
void restrictToOwner(const QString& fileName) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (!QFile::exists(fileName)) {
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) {
            file.close();
        }
    }
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<QString> readFallback() {
    QSettings settings;
    const QVariant value = settings.value(SessionTokenStore::key);
    if (!value.isValid() || value.toString().isEmpty()) {
        return std::nullopt;
    }
    return value.toString();
}

void writeFallback(const QString& token) {
    QSettings settings;
    restrictToOwner(settings.fileName());
    settings.setValue(SessionTokenStore::key, token);
    settings.sync();
    restrictToOwner(settings.fileName());
}

void removeFallback() {
    QSettings settings;
    if (settings.contains(SessionTokenStore::key)) {
        settings.remove(SessionTokenStore::key);
        settings.sync();
    }
}

}  // namespace

// Only a missing credential store sends the token to the preferences file. A store that exists but failed (a
// locked keyring, a D-Bus time-out) keeps it for this run only: a passing fault must not write the secret to
// disk.
CredentialStore::Status KeychainCredentialStore::statusOf(int keychainError) {
    switch (keychainError) {
        case QKeychain::NoError:
            return Status::ok;
        case QKeychain::EntryNotFound:
            return Status::notFound;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return Status::unavailable;
        default:
            return Status::failed;
    }
}

bool KeychainCredentialStore::offersCredentialService(const QStringList& names) {
    static const QStringList services{
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
        QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd")};
    return std::any_of(services.begin(), services.end(),
                       [&names](const QString& name) { return names.contains(name); });
}

namespace {

QCoro::Task<std::optional<QStringList>> busNamesFromCall(QDBusPendingCall call) {
    auto* watcher = new QDBusPendingCallWatcher(call);
    auto finished = qCoro(watcher, &QDBusPendingCallWatcher::finished);
    co_await std::move(finished);
    watcher->deleteLater();
    const QDBusPendingReply<QStringList> reply = *watcher;
    if (reply.isError()) {
        co_return std::nullopt;
    }
    co_return reply.value();
}

}  // namespace

// QtKeychain goes to the Secret Service or KWallet over the session bus; it loads libsecret and GIO to do so,
// and where no such service exists it fails with a generic error. Asking the bus first spares both and tells
// a desktop without any credential store from a store that failed.
QCoro::Task<CredentialStore::Status> KeychainCredentialStore::reachability() {
    if (reachability_) {
        co_return *reachability_;
    }
    QDBusConnection bus = busAddress_ ? QDBusConnection::connectToBus(
                                            *busAddress_, QStringLiteral("dovrel_keychain ") + *busAddress_)
                                      : QDBusConnection::sessionBus();
    QDBusConnectionInterface* busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (!busInterface) {
        // Both credential services live on the session bus: a computer without one has no store at all.
        reachability_ = Status::unavailable;
        co_return *reachability_;
    }
    auto registeredCall = busNamesFromCall(busInterface->asyncCall(QStringLiteral("ListNames")));
    const std::optional<QStringList> registered = co_await std::move(registeredCall);
    auto activatableCall = busNamesFromCall(busInterface->asyncCall(QStringLiteral("ListActivatableNames")));
    const std::optional<QStringList> activatable = co_await std::move(activatableCall);
    if (!registered || !activatable) {
        co_return Status::failed;  // asked again next time: the bus may answer then
    }
    reachability_ = offersCredentialService(*registered + *activatable) ? Status::ok : Status::unavailable;
    co_return *reachability_;
}

QCoro::Task<CredentialStore::ReadResult> KeychainCredentialStore::read(const QString& key) {
    const Status reachable = co_await reachability();
    if (reachable != Status::ok) {
        co_return ReadResult{reachable, QString()};
    }
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    QString value;
    QObject::connect(job, &QKeychain::Job::finished, job, [&value, job] { value = job->textData(); });
    const Status status = co_await run(job);
    co_return ReadResult{status, status == Status::ok ? value : QString()};
}

QCoro::Task<CredentialStore::Status> KeychainCredentialStore::write(const QString& key,
                                                                    const QString& value) {
    const Status reachable = co_await reachability();
    if (reachable != Status::ok) {
        co_return reachable;
    }
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(value);
    co_return co_await run(job);
}

QCoro::Task<CredentialStore::Status> KeychainCredentialStore::remove(const QString& key) {
    const Status reachable = co_await reachability();
    if (reachable != Status::ok) {
        co_return reachable;
    }
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    const Status status = co_await run(job);
    co_return status == Status::notFound ? Status::ok : status;
}

SessionTokenStore& SessionTokenStore::instance() {
    if (!sharedStore) {
        static SecureSessionTokenStore defaultStore(std::make_unique<KeychainCredentialStore>());
        sharedStore = &defaultStore;
    }
    return *sharedStore;
}

void SessionTokenStore::setInstance(SessionTokenStore* store) {
    sharedStore = store;
}

SecureSessionTokenStore::SecureSessionTokenStore(std::unique_ptr<CredentialStore> credentials)
    : credentials_(std::move(credentials)) {}

QString SecureSessionTokenStore::fallbackFileName() {
    return QSettings().fileName();
}

void SecureSessionTokenStore::useFallback() {
    static bool told = false;
    if (!told) {
        told = true;
        qCWarning(lcToken) << "No credential store is available: the session token is kept in the preferences"
                              " file, readable by its owner only.";
    }
}

QCoro::Task<std::optional<QString>> SecureSessionTokenStore::load() {
    const CredentialStore::ReadResult result = co_await credentials_->read(key);
    switch (result.status) {
        case CredentialStore::Status::ok:
            co_return result.value;
        case CredentialStore::Status::notFound:
            co_return readFallback();
        case CredentialStore::Status::unavailable:
            useFallback();
            co_return readFallback();
        case CredentialStore::Status::failed:
            break;
    }
    qCWarning(lcToken) << "The credential store refused to read the session token.";
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SecureSessionTokenStore::read() {
    // QCoro moves from an lvalue given to co_return: members are copied explicitly.
    if (loaded_) {
        co_return std::optional<QString>(cached_);
    }
    const int generation = generation_;
    std::optional<QString> value = co_await load();
    if (generation == generation_) {
        cached_ = value;
        loaded_ = true;
    }
    co_return loaded_ ? std::optional<QString>(cached_) : value;
}

QCoro::Task<> SecureSessionTokenStore::write(QString token) {
    ++generation_;
    cached_ = token;
    loaded_ = true;
    const CredentialStore::Status status = co_await credentials_->write(key, token);
    if (status == CredentialStore::Status::ok) {
        removeFallback();
    } else if (status == CredentialStore::Status::unavailable) {
        useFallback();
        writeFallback(token);
    } else {
        qCWarning(lcToken) << "The credential store refused the session token; it is kept for this run only.";
    }
}

QCoro::Task<> SecureSessionTokenStore::remove() {
    ++generation_;
    cached_.reset();
    loaded_ = true;
    removeFallback();
    const CredentialStore::Status status = co_await credentials_->remove(key);
    if (status == CredentialStore::Status::failed) {
        qCWarning(lcToken) << "The credential store could not remove the session token.";
    }
}
