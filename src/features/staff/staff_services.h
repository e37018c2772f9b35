#pragma once

#include "features/staff/staff_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class CancelToken;

// Who sends a staff request. The staff prompts mark their own requests, so that a refusal of one of them is
// shown inside the prompt instead of waiting on the very prompt that sent it.
enum class StaffRequestOrigin { screen, staffPrompt };

// The staff API. Operations do no checking of their own: callers check PIN shape and guessability first.
class StaffService {
public:
    static inline const QString promptRequestExtra = QStringLiteral("staff_prompt_request");

    static QCoro::Task<QList<StaffMember>> roster(StaffRequestOrigin origin = StaffRequestOrigin::screen);
    static QCoro::Task<SignInResult> signIn(qint64 staffId, QString pin,
                                            StaffRequestOrigin origin = StaffRequestOrigin::screen);
    // The request is abandoned when the token is cancelled.
    static QCoro::Task<> signOut(std::shared_ptr<CancelToken> cancelToken = nullptr);
    static QCoro::Task<> verifyPin(QString pin, StaffRequestOrigin origin = StaffRequestOrigin::screen);
    static QCoro::Task<> changePin(QString newPin, std::optional<QString> currentPin = std::nullopt,
                                   StaffRequestOrigin origin = StaffRequestOrigin::screen);
    static QCoro::Task<QList<StaffAdmin>> list();
    static QCoro::Task<StaffAdmin> create(StaffIn staff);
    static QCoro::Task<StaffAdmin> update(qint64 staffId, std::optional<QString> name, qint64 role);
    static QCoro::Task<> deactivate(qint64 staffId);
    static QCoro::Task<StaffAdmin> resetPin(qint64 staffId, QString pin);
};

// The moment the backend last answered a request successfully; the base of the staff idle-lapse clock.
// Starts empty and is never cleared; the staff gate moves it at most once per 20 seconds.
class LastSeenByServer : public QObject {
    Q_OBJECT
public:
    static LastSeenByServer& instance();

    std::optional<QDateTime> value() const { return value_; }
    void setValue(const QDateTime& moment);
    // For tests: back to the empty start state.
    void reset() { value_.reset(); }

Q_SIGNALS:
    void changed();

private:
    std::optional<QDateTime> value_;
};
