/*
 * Wraps the staff endpoints in coroutines that build a body, send it through the shared HttpClient
 * and, where a result is wanted, parse the answer into the staff models. Calls that take an origin
 * pass it to extraFor(), which adds the mark StaffGateInterceptor::onError() looks for. The
 * management calls take none, so a refusal of one of them may open a prompt and be retried.
 * LastSeenByServer stores the moment the gate reports after a successful answer and signals each
 * write.
 */
#include "features/staff/staff_services.h"

#include "core/http_client.h"
#include "core/json_read.h"

namespace {

// A screen's request goes out unmarked, which leaves the gate free to meet its refusal with a
// prompt.
QVariantMap extraFor(StaffRequestOrigin origin) {
    if (origin == StaffRequestOrigin::staffPrompt) {
        return {{StaffService::promptRequestExtra, true}};
    }
    return {};
}

// The closing slash matters: resetPin() appends to this path directly, giving
// /api/staff/manage/7/reset-pin/ for id 7.
QString managePath(qint64 staffId) {
    return QStringLiteral("/api/staff/manage/%1/").arg(staffId);
}

}  // namespace

QCoro::Task<QList<StaffMember>> StaffService::roster(StaffRequestOrigin origin) {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/staff/"), {}, extraFor(origin));
    co_return json::readList<StaffMember>(response.array(), QStringLiteral("roster"), &StaffMember::fromJson);
}

QCoro::Task<SignInResult> StaffService::signIn(qint64 staffId, QString pin, StaffRequestOrigin origin) {
    const QJsonObject body{{QStringLiteral("staff_id"), staffId}, {QStringLiteral("pin"), pin}};
    const HttpResponse response = co_await HttpClient::instance().post(QStringLiteral("/api/staff/sign-in/"),
                                                                       body, {}, extraFor(origin));
    co_return SignInResult::fromJson(response.object());
}

// Builds its own request for fetch(), since the cancel token is set on the HttpRequest; with the
// default null token the caller has no means to cancel it.
QCoro::Task<> StaffService::signOut(std::shared_ptr<CancelToken> cancelToken) {
    HttpRequest request = makeRequest(QStringLiteral("POST"), QStringLiteral("/api/staff/sign-out/"));
    request.cancelToken = std::move(cancelToken);
    co_await HttpClient::instance().fetch(std::move(request));
}

// The answer's body is not read, so finishing without an exception is the only sign that the PIN
// was accepted.
QCoro::Task<> StaffService::verifyPin(QString pin, StaffRequestOrigin origin) {
    const QJsonObject body{{QStringLiteral("pin"), pin}};
    co_await HttpClient::instance().post(QStringLiteral("/api/staff/verify-pin/"), body, {},
                                         extraFor(origin));
}

QCoro::Task<> StaffService::changePin(QString newPin, std::optional<QString> currentPin,
                                      StaffRequestOrigin origin) {
    QJsonObject body{{QStringLiteral("new_pin"), newPin}};
    // Without a current PIN the key is left out of the body, not sent as null or as an empty text.
    if (currentPin) {
        body.insert(QStringLiteral("current_pin"), *currentPin);
    }
    co_await HttpClient::instance().post(QStringLiteral("/api/staff/pin/"), body, {}, extraFor(origin));
}

QCoro::Task<QList<StaffAdmin>> StaffService::list() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/staff/manage/"));
    co_return json::readList<StaffAdmin>(response.array(), QStringLiteral("staff"), &StaffAdmin::fromJson);
}

QCoro::Task<StaffAdmin> StaffService::create(StaffIn staff) {
    const HttpResponse response =
        co_await HttpClient::instance().post(QStringLiteral("/api/staff/manage/"), staff.toJson());
    co_return StaffAdmin::fromJson(response.object());
}

// An absent name leaves its key out, but the role is sent on each call, so a caller that changes
// only the name must pass the present role too.
QCoro::Task<StaffAdmin> StaffService::update(qint64 staffId, std::optional<QString> name, qint64 role) {
    QJsonObject body;
    if (name) {
        body.insert(QStringLiteral("name"), *name);
    }
    body.insert(QStringLiteral("role"), role);
    const HttpResponse response = co_await HttpClient::instance().put(managePath(staffId), body);
    co_return StaffAdmin::fromJson(response.object());
}

// Nothing is returned, so a caller that holds a loaded list has to refresh it or adjust the entry
// itself.
QCoro::Task<> StaffService::deactivate(qint64 staffId) {
    co_await HttpClient::instance().del(managePath(staffId));
}

QCoro::Task<StaffAdmin> StaffService::resetPin(qint64 staffId, QString pin) {
    const QJsonObject body{{QStringLiteral("pin"), pin}};
    const HttpResponse response =
        co_await HttpClient::instance().post(managePath(staffId) + QStringLiteral("reset-pin/"), body);
    co_return StaffAdmin::fromJson(response.object());
}

LastSeenByServer& LastSeenByServer::instance() {
    static LastSeenByServer notifier;
    return notifier;
}

// Stores before it signals, so a slot that reads value() gets the new moment. It also signals when
// the moment is unchanged; the spacing of writes is kept by the gate.
void LastSeenByServer::setValue(const QDateTime& moment) {
    value_ = moment;
    Q_EMIT changed();
}
