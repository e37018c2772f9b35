/*
 * Builds the paths and bodies of the folio, booking, blocker and hold requests, sends them through
 * the one HttpClient and reads the answers into records. The path helpers build on each other, and
 * suffixes are joined without a leading slash, so pathWithId has to end its result with one.
 * Requests that change a folio or its bookings answer with the whole folio, which callers get back
 * in place of the one they held. The balance is the one operation that can run two requests at the
 * same time.
 */
#include "features/folios/folio_service.h"

#include "core/currency.h"
#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/models/invoice.h"
#include "shared/service_support.h"

#include <exception>
#include <memory>

namespace {

HttpClient& client() {
    return HttpClient::instance();
}

QString folioPath(qint64 folioId) {
    return pathWithId(QStringLiteral("/api/folio/"), folioId);
}

// Booking 7 of folio 3 gives /api/folio/3/reservation/7/, the base that the add-on, check-in and
// payment paths extend.
QString bookingPath(qint64 folioId, qint64 bookingId) {
    return pathWithId(folioPath(folioId) + QStringLiteral("reservation/"), bookingId);
}

QString addOnsPath(qint64 folioId, qint64 bookingId) {
    return bookingPath(folioId, bookingId) + "addons/";
}

QString blockerPath(qint64 id) {
    return pathWithId(QStringLiteral("/api/reservation-blocker/"), id);
}

// Takes the date in the moment's own time zone, without converting to local time: a moment held in
// UTC gives its UTC date.
QString dateText(const QDateTime& moment) {
    return pythonDateFmt.format(moment.date());
}

template <typename T>
QList<T> readArray(const HttpResponse& response) {
    return listAnswer<T>(response, &T::fromJson);
}

template <typename T>
CrudPage<T> readWholeList(const HttpResponse& response) {
    return CrudPage<T>{readArray<T>(response), std::nullopt};
}

template <typename T>
T readRecord(const HttpResponse& response) {
    return recordAnswer<T>(response, &T::fromJson);
}

FolioDetailRead readFolio(const HttpResponse& response) {
    return readRecord<FolioDetailRead>(response);
}

// The first failure of the concurrent invoice fetches, in the order the failures happened.
struct FirstFailure {
    // Null as long as no fetch has failed.
    std::exception_ptr error;
};

// A failure goes into the shared slot instead of out of the task, so the caller can wait for both
// fetches before it decides. Whenever this returns nullopt the slot is filled, by this fetch or by
// the other one. The parameters are taken by value because the coroutine outlives the call that
// starts it, and references could dangle while it is suspended.
QCoro::Task<std::optional<Invoice>> fetchInvoice(QString path, std::shared_ptr<FirstFailure> failure) {
    try {
        const HttpResponse response = co_await client().get(path);
        co_return readRecord<Invoice>(response);
    } catch (...) {
        // A second failure is dropped, so the one rethrown is the one that happened first.
        if (!failure->error) {
            failure->error = std::current_exception();
        }
    }
    co_return std::nullopt;
}

}  // namespace

QString bulkUpdateActionName(BulkUpdateActionType action) {
    switch (action) {
        case BulkUpdateActionType::checkInAll:
            return QStringLiteral("checkInAll");
        case BulkUpdateActionType::checkOutAll:
            return QStringLiteral("checkOutAll");
        case BulkUpdateActionType::cancelAll:
            return QStringLiteral("cancelAll");
    }
    // Reached only with a value outside the enumerators; a new action without a case above would
    // also end here and be sent with an empty name.
    return {};
}

QCoro::Task<QList<RoomReservationRead>> FolioService::fetchReservations(QDateTime start, QDateTime end) {
    QueryParams window;
    window.append({QStringLiteral("start"), dateText(start)});
    window.append({QStringLiteral("end"), dateText(end)});
    // A long window of a large property answers with megabytes: the body is read by the fast parser.
    auto fetch = client().getUndecoded(QStringLiteral("/api/folio/reservations/"), window);
    const HttpResponse response = co_await fetch;
    co_return readReservationsAnswer(response.rawBody);
}

// Works on the undecoded bytes and reads each booking with fromReader, where the other lists here
// go through fromJson. It sends nothing, so it can be called on a body that is already at hand.
QList<RoomReservationRead> FolioService::readReservationsAnswer(const QByteArray& body) {
    return listAnswerFromBody(body, &RoomReservationRead::fromReader);
}

QCoro::Task<FolioDetailRead> FolioService::fetchFolioDetail(qint64 folioId) {
    // Reading uses a detail path of its own, not the folioPath that updateFolio writes to.
    co_return readFolio(co_await client().get(QStringLiteral("/api/folio/detail/%1/").arg(folioId)));
}

// A merged folio needs one invoice and its food amount stays an empty Money. Otherwise the room
// and food invoices are fetched side by side and combined, and a failure of either fails the whole
// balance.
QCoro::Task<FolioBalance> FolioService::fetchFolioBalance(FolioDetailRead folio) {
    const QString roomPath = QStringLiteral("/api/invoice/folio/%1/").arg(folio.id);
    const QString foodPath = QStringLiteral("/api/invoice/kitchen/r/%1/").arg(folio.id);
    if (folio.mergedInvoice) {
        const Invoice room = readRecord<Invoice>(co_await client().get(roomPath));
        // The values are matched to the members of FolioBalance by position, here and in the last
        // return, so a change to the member order has to be made in both.
        co_return FolioBalance{room.valTotInvoiceAmt, Money(),      room.payPaid,
                               room.settled,          room.id != 0, room.payDue};
    }
    auto failure = std::make_shared<FirstFailure>();
    // Both tasks are started before either is awaited. Awaiting the first one on this line would
    // hold back the second request until the first had been answered.
    auto roomFetch = fetchInvoice(roomPath, failure);
    auto foodFetch = fetchInvoice(foodPath, failure);
    const std::optional<Invoice> roomRead = co_await std::move(roomFetch);
    const std::optional<Invoice> foodRead = co_await std::move(foodFetch);
    // Has to come before the optionals are dereferenced: a failed fetch left its optional empty,
    // while an empty slot proves that both hold an invoice.
    if (failure->error) {
        std::rethrow_exception(failure->error);
    }
    const Invoice& room = *roomRead;
    const Invoice& food = *foodRead;
    // Paid and due amounts are added up over both invoices, so 80 due for the room and 20 for food
    // give 100. The settled flag and the id test look at the room invoice alone.
    co_return FolioBalance{room.valTotInvoiceAmt, food.valTotInvoiceAmt, room.payPaid + food.payPaid,
                           room.settled,          room.id != 0,          room.payDue + food.payDue};
}

QCoro::Task<FolioDetailRead> FolioService::createFolio(QJsonObject body) {
    co_return readFolio(co_await client().post("/api/folio/", body));
}

QCoro::Task<FolioDetailRead> FolioService::addBookingsToFolio(qint64 folioId, QJsonObject body) {
    co_return readFolio(co_await client().patch(folioPath(folioId) + "reservation/", body));
}

QCoro::Task<FolioDetailRead> FolioService::checkInOutRoomReservation(qint64 folioId, qint64 bookingId,
                                                                     CheckInOutKind kind, bool revert) {
    const QString path =
        bookingPath(folioId, bookingId) + (kind == CheckInOutKind::in ? "check-in/" : "check-out/");
    // The path is the same in both directions and the HTTP method decides: PUT records the
    // check-in or check-out, DELETE takes it back.
    if (revert) {
        co_return readFolio(co_await client().del(path));
    }
    co_return readFolio(co_await client().put(path));
}

QCoro::Task<FolioDetailRead> FolioService::confirmBookingEnginePayment(qint64 folioId, qint64 bookingId) {
    const QString path = bookingPath(folioId, bookingId) + "confirm-booking-engine-payment/";
    // The body is an empty object, as the path already names the folio and the booking.
    co_return readFolio(co_await client().post(path, QJsonObject()));
}

QCoro::Task<CrudPage<AdvancePayment>> FolioService::fetchAdvancePayments(qint64 folioId) {
    co_return readWholeList<AdvancePayment>(co_await client().get(folioPath(folioId) + "advance/"));
}

QCoro::Task<AdvancePayment> FolioService::createAdvancePayment(AdvancePayment payment, qint64 folioId) {
    const HttpResponse response = co_await client().post(folioPath(folioId) + "advance/", payment.toJson());
    // The record comes from the answer, not from the argument, so callers should go on with the
    // returned one; the other create and update calls work the same way.
    co_return readRecord<AdvancePayment>(response);
}

// The payment id comes before the folio id here, while updateSecurityDeposit takes the folio id
// first. Both are qint64, so swapped arguments compile and address the wrong record.
QCoro::Task<AdvancePayment> FolioService::updateAdvancePayment(AdvancePayment payment, qint64 id,
                                                               qint64 folioId) {
    const QString path = folioPath(folioId) + QStringLiteral("advance/%1/").arg(id);
    co_return readRecord<AdvancePayment>(co_await client().put(path, payment.toJson()));
}

QCoro::Task<CrudPage<SecurityDeposit>> FolioService::fetchSecurityDeposits(qint64 folioId) {
    const HttpResponse response = co_await client().get(folioPath(folioId) + "security-deposit/");
    co_return readWholeList<SecurityDeposit>(response);
}

QCoro::Task<SecurityDeposit> FolioService::createSecurityDeposit(SecurityDeposit deposit, qint64 folioId) {
    const HttpResponse response =
        co_await client().post(folioPath(folioId) + "security-deposit/", deposit.toJson());
    co_return readRecord<SecurityDeposit>(response);
}

QCoro::Task<SecurityDeposit> FolioService::updateSecurityDeposit(SecurityDeposit deposit, qint64 folioId,
                                                                 qint64 id) {
    const QString path = folioPath(folioId) + QStringLiteral("security-deposit/%1/").arg(id);
    co_return readRecord<SecurityDeposit>(co_await client().put(path, deposit.toJson()));
}

// Closing is a POST below the deposit's own path and sends just the two amounts; the deposit as it
// stands afterwards is read from the answer.
QCoro::Task<SecurityDeposit> FolioService::closeSecurityDeposit(qint64 folioId, qint64 depositId,
                                                                Money returned, Money forfeited) {
    const QString path = folioPath(folioId) + QStringLiteral("security-deposit/%1/close/").arg(depositId);
    co_return readRecord<SecurityDeposit>(
        co_await client().post(path, depositCloseBody(returned, forfeited)));
}

QJsonObject FolioService::depositCloseBody(Money returned, Money forfeited) {
    // Texts with exactly two decimals (a currency's own three where it has them), rounded half away from
    // zero.
    return QJsonObject{{"returned", propertyAmountText(returned)},
                       {"forfeited", propertyAmountText(forfeited)}};
}

QCoro::Task<FolioDetailRead> FolioService::folioBulkAction(qint64 folioId, BulkUpdateActionType action) {
    // The body names the action but no bookings, so the backend decides which of them it applies
    // to.
    const QJsonObject body{{"action", bulkUpdateActionName(action)}};
    co_return readFolio(co_await client().post(folioPath(folioId) + "bulk-operation/", body));
}

QCoro::Task<FolioDetailRead> FolioService::autoAssignRooms(qint64 folioId, QList<qint64> bookingIds) {
    // The body is a bare array of ids, such as [4,9], not an object; an empty list is sent as [].
    QJsonArray body;
    for (qint64 id : bookingIds) {
        body.append(id);
    }
    co_return readFolio(co_await client().post(folioPath(folioId) + "auto-assign/", body));
}

QCoro::Task<FolioDetailRead> FolioService::updateFolio(qint64 folioId, OrderedJsonObject body) {
    co_return readFolio(co_await client().put(folioPath(folioId), body));
}

QCoro::Task<FolioDetailRead> FolioService::updateRoomReservation(qint64 folioId, qint64 bookingId,
                                                                 ReservationUpdateOut update) {
    // The PUT here and the DELETE of cancelRoomReservation share one path, so the method alone
    // separates a change from a cancellation.
    co_return readFolio(co_await client().put(bookingPath(folioId, bookingId), update.toJson()));
}

QCoro::Task<FolioDetailRead> FolioService::cancelRoomReservation(qint64 folioId, qint64 bookingId) {
    co_return readFolio(co_await client().del(bookingPath(folioId, bookingId)));
}

QCoro::Task<FolioDetailRead> FolioService::updateFolioPriceGrid(qint64 folioId,
                                                                QList<FolioPriceGridUpdate> grids) {
    // One request can carry the grids of several bookings: the path names the folio only, and each
    // element brings its own reservation id.
    const QJsonArray body = FolioPriceGridUpdate::toJsonArray(grids);
    co_return readFolio(co_await client().put(folioPath(folioId) + "prices/", body));
}

QCoro::Task<CrudPage<AddOn>> FolioService::fetchAddOns(qint64 folioId, qint64 bookingId) {
    co_return readWholeList<AddOn>(co_await client().get(addOnsPath(folioId, bookingId)));
}

QCoro::Task<AddOn> FolioService::createRoomReservationAddon(qint64 folioId, AddOn addOn, qint64 bookingId) {
    co_return readRecord<AddOn>(co_await client().post(addOnsPath(folioId, bookingId), addOn.toJson()));
}

// The arguments run folio, add-on, add-on id, booking id, but the path nests the add-on below the
// booking. The two trailing ids have the same type, so keep their order in mind when calling.
QCoro::Task<AddOn> FolioService::updateRoomReservationAddOn(qint64 folioId, AddOn addOn, qint64 addOnId,
                                                            qint64 bookingId) {
    const QString path = addOnsPath(folioId, bookingId) + QStringLiteral("%1/").arg(addOnId);
    co_return readRecord<AddOn>(co_await client().put(path, addOn.toJson()));
}

QCoro::Task<QJsonObject> FolioService::deleteRoomReservationAddon(qint64 folioId, qint64 addOnId,
                                                                  qint64 bookingId) {
    const QString path = addOnsPath(folioId, bookingId) + QStringLiteral("%1/").arg(addOnId);
    // A deletion has no record to read, so the answer is handed on as a plain JSON object.
    co_return mapAnswer(co_await client().del(path));
}

QCoro::Task<CrudPage<BlockedRooms>> FolioService::fetchBlockedRooms(QueryParams args) {
    co_return readWholeList<BlockedRooms>(
        co_await client().get("/api/reservation-blocker/", std::move(args)));
}

QCoro::Task<CrudPage<OTABlock>> FolioService::fetchOTABlocks(QueryParams args) {
    co_return readWholeList<OTABlock>(co_await client().get("/api/ota/", std::move(args)));
}

QCoro::Task<BlockedRooms> FolioService::createBlockedRooms(BlockedRooms blocker) {
    const HttpResponse response = co_await client().post("/api/reservation-blocker/", blocker.toJson());
    co_return readRecord<BlockedRooms>(response);
}

QCoro::Task<BlockedRooms> FolioService::updateBlockedRooms(BlockedRooms blocker, qint64 id) {
    // The path uses the id argument and not blocker.id, so it decides which blocker is
    // overwritten.
    co_return readRecord<BlockedRooms>(co_await client().put(blockerPath(id), blocker.toJson()));
}

QCoro::Task<QJsonObject> FolioService::deleteRoomBlocker(BlockedRooms blocker) {
    // Nothing but the id of the blocker is used.
    co_return mapAnswer(co_await client().del(blockerPath(blocker.id)));
}
