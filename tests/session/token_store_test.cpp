/*
 * Checks where a session token is kept: in the system's credential store, in the preferences file,
 * or just in memory. SecureSessionTokenStore asks its CredentialStore and lets the reported status
 * decide. An unavailable store sends the token to the file, while a failed one keeps it for this
 * run. The tests swap in fake stores to produce these statuses and build a second token store to
 * play the next run. The last part covers how keychain errors and session bus names turn into
 * those statuses.
 */
#include "log_capture.h"
#include "session/session_token_store.h"
#include "test_helpers.h"

#include <qt6keychain/keychain.h>

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// Stands in for the system's credential store: either a working one or none at all.
class FakeCredentialStore : public CredentialStore {
public:
    explicit FakeCredentialStore(bool available) : available_(available) {}

    QCoro::Task<ReadResult> read(const QString& key) override {
        if (!available_) {
            co_return ReadResult{Status::unavailable, {}};
        }
        // A missing key gives a default result and not unavailable, so an empty but working store
        // does not look like a missing one.
        co_return entries_.contains(key) ? ReadResult{Status::ok, entries_.value(key)} : ReadResult{};
    }
    QCoro::Task<Status> write(const QString& key, const QString& value) override {
        if (!available_) {
            co_return Status::unavailable;
        }
        entries_.insert(key, value);
        co_return Status::ok;
    }
    QCoro::Task<Status> remove(const QString& key) override {
        if (!available_) {
            co_return Status::unavailable;
        }
        // Removing a key that is not there also counts as ok.
        entries_.remove(key);
        co_return Status::ok;
    }

    // Lets a test look at the entries, or change them behind the token store's back.
    QHash<QString, QString>& entries() { return entries_; }

private:
    // When false, read, write and remove all report unavailable and leave the entries alone.
    bool available_;
    QHash<QString, QString> entries_;
};

class TokenStoreTest : public ::testing::Test {
protected:
    // The fallback token lives in these settings, so one left by another test would be read as a
    // real one.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }

    // Opens the settings anew on each call. A missing key gives an invalid QVariant, which tells
    // "no token" from an empty one.
    static QVariant preferenceValue() { return QSettings().value(QStringLiteral("session_token")); }
};

}  // namespace

TEST_F(TokenStoreTest, WithoutCredentialStoreTheTokenGoesToTheOwnerOnlyPreferencesFile) {
    LogCapture log;
    {
        // The inner block ends the QSettings object, which writes its changes out before the token
        // store touches the same file. The locale is a neighbour that must survive both the write
        // and the removal of the token.
        QSettings settings;
        settings.setValue(QStringLiteral("app_locale"), QStringLiteral("de"));
    }
    SecureSessionTokenStore store(std::make_unique<FakeCredentialStore>(false));
    await(store.write(QStringLiteral("secret-token-1")));

    EXPECT_EQ(preferenceValue().toString(), QStringLiteral("secret-token-1"));
    const QFileDevice::Permissions permissions =
        QFile::permissions(SecureSessionTokenStore::fallbackFileName());
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Not one of the four group and other bits may be set, as the file holds the token in plain
    // text.
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteOther));
    EXPECT_EQ(QSettings().value(QStringLiteral("app_locale")).toString(), QStringLiteral("de"));

    // A new token store has nothing in memory yet, so this read has to come from the file.
    SecureSessionTokenStore nextRun(std::make_unique<FakeCredentialStore>(false));
    EXPECT_EQ(await(nextRun.read()), QStringLiteral("secret-token-1"));

    await(nextRun.remove());
    EXPECT_FALSE(preferenceValue().isValid());
    EXPECT_EQ(await(nextRun.read()), std::nullopt);
    EXPECT_EQ(QSettings().value(QStringLiteral("app_locale")).toString(), QStringLiteral("de"));

    // Several operations met the missing store by now, but the log may mention it once at most.
    EXPECT_LE(log.count(QStringLiteral("No credential store")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("secret-token-1")));
}

TEST_F(TokenStoreTest, WithCredentialStoreTheFileNeverHoldsTheToken) {
    auto credentials = std::make_unique<FakeCredentialStore>(true);
    // Taken before the pointer is moved away. The token store owns the fake from then on, so this
    // stays valid as long as that store lives.
    FakeCredentialStore* fake = credentials.get();
    {
        QSettings settings;
        // A token from an earlier run without a credential store. Writing the new token to the
        // credential store must also clear this copy, or the old secret would stay in the file.
        settings.setValue(QStringLiteral("session_token"), QStringLiteral("left-from-a-fallback-run"));
    }
    SecureSessionTokenStore store(std::move(credentials));
    await(store.write(QStringLiteral("secret-token-2")));

    EXPECT_EQ(fake->entries().value(QStringLiteral("session_token")), QStringLiteral("secret-token-2"));
    EXPECT_FALSE(preferenceValue().isValid());
    EXPECT_EQ(await(store.read()), QStringLiteral("secret-token-2"));

    await(store.remove());
    EXPECT_FALSE(fake->entries().contains(QStringLiteral("session_token")));
    EXPECT_EQ(await(store.read()), std::nullopt);
}

TEST_F(TokenStoreTest, ReadsTheStoresOnceThenServesFromMemory) {
    auto credentials = std::make_unique<FakeCredentialStore>(true);
    FakeCredentialStore* fake = credentials.get();
    fake->entries().insert(QStringLiteral("session_token"), QStringLiteral("stored"));
    SecureSessionTokenStore store(std::move(credentials));
    EXPECT_EQ(await(store.read()), QStringLiteral("stored"));
    // Empties the credential store underneath, so that the second read can only be served from
    // memory.
    fake->entries().clear();
    EXPECT_EQ(await(store.read()), QStringLiteral("stored"));
}

TEST_F(TokenStoreTest, MemoryStoreKeepsNothingOnDisk) {
    MemorySessionTokenStore store;
    await(store.write(QStringLiteral("in-memory")));
    EXPECT_EQ(await(store.read()), QStringLiteral("in-memory"));
    EXPECT_FALSE(preferenceValue().isValid());
    await(store.remove());
    EXPECT_EQ(store.token(), std::nullopt);
}

TEST(KeychainStatusTest, OnlyAMissingStoreLetsTheTokenReachThePreferencesFile) {
    using Status = CredentialStore::Status;
    // The difference between unavailable and failed matters most: the first opens the way to the
    // preferences file, the second does not. A missing entry is neither, as the store worked and
    // simply has no token.
    const QList<QPair<QKeychain::Error, Status>> cases{
        {QKeychain::NoError, Status::ok},
        {QKeychain::EntryNotFound, Status::notFound},
        {QKeychain::NoBackendAvailable, Status::unavailable},
        {QKeychain::NotImplemented, Status::unavailable},
        {QKeychain::OtherError, Status::failed},  // a D-Bus time-out, a keyring that failed once
        {QKeychain::AccessDenied, Status::failed},
        {QKeychain::CouldNotDeleteEntry, Status::failed},
    };
    for (const auto& [error, status] : cases) {
        EXPECT_EQ(KeychainCredentialStore::statusOf(error), status) << int(error);
    }
}

// The names a session bus lists (running and startable services): only the Secret Service or KWallet make a
// credential store; a bus without them means that none exists, and the token may go to the preferences file.
TEST(KeychainStatusTest, ACredentialStoreExistsOnlyWhereTheBusOffersOne) {
    // One matching name is enough, whatever else is on the bus. "org.freedesktop.secretsX" must
    // not match, so names are compared whole and not by their beginning. An empty list means no
    // store.
    const QList<QPair<QStringList, bool>> cases{
        {{QStringLiteral("org.freedesktop.DBus"), QStringLiteral("org.freedesktop.secrets")}, true},
        {{QStringLiteral("org.freedesktop.DBus"), QStringLiteral("org.kde.kwalletd5")}, true},
        {{QStringLiteral("org.kde.kwalletd6")}, true},
        {{QStringLiteral("org.freedesktop.DBus"), QStringLiteral("org.freedesktop.Notifications"),
          QStringLiteral("org.freedesktop.secretsX"), QStringLiteral(":1.42")},
         false},
        {{}, false},
    };
    for (const auto& [names, offered] : cases) {
        EXPECT_EQ(KeychainCredentialStore::offersCredentialService(names), offered)
            << names.join(u',').toStdString();
    }
}

// A computer without a session bus has no credential store at all (both services live on that bus): the
// token goes to the owner-only preferences file and the next run finds it there, signed in.
TEST_F(TokenStoreTest, RealKeychainWithoutSessionBusKeepsTheSignInAcrossARestart) {
    // Points the bus address at a socket path in the temp directory where no bus is expected, so
    // connecting fails even on a computer that has a session bus.
    const QString noBus =
        QStringLiteral("unix:path=") + QDir::temp().filePath(QStringLiteral("no-dovrel-bus"));
    {
        // The block ends the first run before the second store is built.
        SecureSessionTokenStore store(
            std::make_unique<KeychainCredentialStore>(QStringLiteral("DovrelTests"), noBus));
        await(store.write(QStringLiteral("secret-token-3")));
        EXPECT_EQ(preferenceValue().toString(), QStringLiteral("secret-token-3"));
    }
    const QFileDevice::Permissions permissions =
        QFile::permissions(SecureSessionTokenStore::fallbackFileName());
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // Built with the same missing bus, so it has to find the token in the file that the first run
    // left.
    SecureSessionTokenStore nextRun(
        std::make_unique<KeychainCredentialStore>(QStringLiteral("DovrelTests"), noBus));
    EXPECT_EQ(await(nextRun.read()), QStringLiteral("secret-token-3"));
    await(nextRun.remove());
    EXPECT_FALSE(preferenceValue().isValid());
    EXPECT_EQ(await(nextRun.read()), std::nullopt);
}

// A credential store that exists but fails (a locked keyring, a bus that does not answer) keeps the token for
// this run only: a passing fault never writes the secret to disk.
TEST_F(TokenStoreTest, AStoreThatFailsKeepsTheTokenForThisRunOnly) {
    // Reports failed, not unavailable, from all three operations; that alone keeps the token out
    // of the file.
    class FailingStore : public CredentialStore {
    public:
        QCoro::Task<ReadResult> read(const QString&) override { co_return ReadResult{Status::failed, {}}; }
        QCoro::Task<Status> write(const QString&, const QString&) override { co_return Status::failed; }
        QCoro::Task<Status> remove(const QString&) override { co_return Status::failed; }
    };
    SecureSessionTokenStore store(std::make_unique<FailingStore>());
    await(store.write(QStringLiteral("secret-token-4")));
    // The write failed in the credential store, yet the token can still be read in this run,
    // because it is held in memory.
    EXPECT_EQ(await(store.read()), QStringLiteral("secret-token-4"));
    EXPECT_FALSE(preferenceValue().isValid());
    SecureSessionTokenStore nextRun(std::make_unique<FailingStore>());
    // The next run starts with an empty memory and nothing on disk, so the user has to sign in
    // again.
    EXPECT_EQ(await(nextRun.read()), std::nullopt);
}
