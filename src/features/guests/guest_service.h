#pragma once

#include "core/http_client.h"
#include "shared/models/folio_models.h"
#include "shared/models/guest.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

// One page of a guest query: the guests of the page and how many guests match the query on the server.
struct GuestPage {
    QList<Guest> items;
    qint64 count = 0;

    // Both keys are required; an answer without them is refused like a failed request.
    static GuestPage fromJson(const QJsonObject& object);
};

// The REST client of the guest register under /api/guests/.
class GuestService {
public:
    // GET /api/guests/ with the query parameters in the caller's order ("limit", "offset", "q", "include");
    // an empty "q" is sent as it is, the backend matches every guest with it.
    static QCoro::Task<GuestPage> fetchGuests(QueryParams query);
    // The query that loads one known guest: "include" with its id alone.
    static QueryParams includeQuery(qint64 guestId);
    static QCoro::Task<Guest> createGuest(Guest guest);
    // The guest is named by the path; the body's ids stay as the caller built them.
    static QCoro::Task<Guest> updateGuest(Guest guest, qint64 id);
    // Shown to users as disabling the guest.
    static QCoro::Task<QJsonObject> deleteGuest(qint64 id);
    // GET /api/folio/guest/<id>/: the guest's bookings in the backend's order.
    static QCoro::Task<QList<BookingHistoryRoomReservation>> bookingHistory(qint64 guestId);
};
