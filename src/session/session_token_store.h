#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The system's credential store (the macOS Keychain, the Secret Service on Linux), behind an interface so
// that tests can stand in for it.
class CredentialStore {
public:
    enum class Status { ok, notFound, unavailable, failed };
    struct ReadResult {
        Status status = Status::notFound;
        QString value;
    };

    virtual ~CredentialStore() = default;
    virtual QCoro::Task<ReadResult> read(const QString& key) = 0;
    virtual QCoro::Task<Status> write(const QString& key, const QString& value) = 0;
    virtual QCoro::Task<Status> remove(const QString& key) = 0;
};

// The credential store through QtKeychain, under one service name. It asks the desktop's session bus, or
// the bus at the address given (tests: an address where nothing listens stands for a computer without a bus).
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Dovrel"),
                                     std::optional<QString> busAddress = std::nullopt)
        : service_(std::move(service)), busAddress_(std::move(busAddress)) {}

    QCoro::Task<ReadResult> read(const QString& key) override;
    QCoro::Task<Status> write(const QString& key, const QString& value) override;
    QCoro::Task<Status> remove(const QString& key) override;

    // What a QKeychain::Error means for the session token.
    static Status statusOf(int keychainError);

    // Whether the session bus offers a credential service (the Secret Service or KWallet), running or
    // startable, given the bus's registered and activatable names.
    static bool offersCredentialService(const QStringList& names);

private:
    // Asks the session bus once per run. Without a bus, or with a bus that offers no credential service, no
    // store exists on this computer; a bus that does not answer is a failure, asked again next time.
    QCoro::Task<Status> reachability();

    QString service_;
    std::optional<QString> busAddress_;
    std::optional<Status> reachability_;
};

// Where the session token of the authentication API is kept between runs. It is a secret: it is never logged.
class SessionTokenStore {
public:
    static inline const QString key = QStringLiteral("session_token");

    virtual ~SessionTokenStore() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString token) = 0;
    virtual QCoro::Task<> remove() = 0;

    // The process-wide store, created on first use over the system's credential store.
    static SessionTokenStore& instance();
    // Replaces the process-wide store (tests); nullptr restores the default. The caller keeps ownership.
    static void setInstance(SessionTokenStore* store);
};

// Keeps the token in the credential store; where none is available, in the preferences file, made readable by
// its owner only. The token is read from the stores once and then served from memory.
class SecureSessionTokenStore : public SessionTokenStore {
public:
    explicit SecureSessionTokenStore(std::unique_ptr<CredentialStore> credentials);

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString token) override;
    QCoro::Task<> remove() override;

    // The preferences file that serves when no credential store is available.
    static QString fallbackFileName();

private:
    QCoro::Task<std::optional<QString>> load();
    void useFallback();

    std::unique_ptr<CredentialStore> credentials_;
    std::optional<QString> cached_;
    bool loaded_ = false;
    int generation_ = 0;
};

// A store in memory only (tests).
class MemorySessionTokenStore : public SessionTokenStore {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::optional<QString>(token_); }
    QCoro::Task<> write(QString token) override {
        token_ = std::move(token);
        co_return;
    }
    QCoro::Task<> remove() override {
        token_.reset();
        co_return;
    }

    std::optional<QString> token() const { return token_; }
    void set(std::optional<QString> token) { token_ = std::move(token); }

private:
    std::optional<QString> token_;
};
