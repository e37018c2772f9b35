#include "features/guests/guest_service.h"

#include "core/http_client.h"
#include "core/json_read.h"
#include "shared/service_support.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcGuests, "dovrel.guests")

// Paths are built outside the coroutines: GCC 12 miscompiles QStringLiteral inside a coroutine body.
QString guestsPath() {
    return QStringLiteral("/api/guests/");
}

QString guestPath(qint64 id) {
    return pathWithId(guestsPath(), id);
}

QString historyPath(qint64 guestId) {
    return pathWithId(QStringLiteral("/api/folio/guest/"), guestId);
}

// The query keys only: the values carry search texts, which are guest data and stay out of the log.
QString queryKeysForLog(const QueryParams& query) {
    QStringList keys;
    for (const auto& [key, value] : query) {
        keys.append(key);
    }
    return keys.join(QStringLiteral(", "));
}

}  // namespace

GuestPage GuestPage::fromJson(const QJsonObject& object) {
    GuestPage page;
    page.items = json::requireList<Guest>(object, QStringLiteral("items"), &Guest::fromJson);
    page.count = json::requireInteger(object, QStringLiteral("count"));
    return page;
}

QCoro::Task<GuestPage> GuestService::fetchGuests(QueryParams query) {
    qCDebug(lcGuests).noquote() << "Fetching guests with keys" << queryKeysForLog(query);
    const HttpResponse response = co_await HttpClient::instance().get(guestsPath(), query);
    try {
        co_return recordAnswer<GuestPage>(response, &GuestPage::fromJson);
    } catch (const JsonReadError& error) {
        // A page without its items or its count cannot be shown or paged: it fails like a refused request.
        throw HttpError(HttpErrorKind::badResponse, response.request, std::nullopt, error.message());
    }
}

QueryParams GuestService::includeQuery(qint64 guestId) {
    return QueryParams{{QStringLiteral("include"), QString::number(guestId)}};
}

QCoro::Task<Guest> GuestService::createGuest(Guest guest) {
    const HttpResponse response = co_await HttpClient::instance().post(guestsPath(), guest.toJson());
    co_return recordAnswer<Guest>(response, &Guest::fromJson);
}

QCoro::Task<Guest> GuestService::updateGuest(Guest guest, qint64 id) {
    const HttpResponse response = co_await HttpClient::instance().put(guestPath(id), guest.toJson());
    co_return recordAnswer<Guest>(response, &Guest::fromJson);
}

QCoro::Task<QJsonObject> GuestService::deleteGuest(qint64 id) {
    const HttpResponse response = co_await HttpClient::instance().del(guestPath(id));
    co_return mapAnswer(response);
}

QCoro::Task<QList<BookingHistoryRoomReservation>> GuestService::bookingHistory(qint64 guestId) {
    const HttpResponse response = co_await HttpClient::instance().get(historyPath(guestId));
    co_return listAnswer<BookingHistoryRoomReservation>(response, &BookingHistoryRoomReservation::fromJson);
}
