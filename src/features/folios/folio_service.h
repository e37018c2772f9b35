#pragma once

#include "core/http_client.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/folio_price_grid_update.h"
#include "features/folios/ota_block.h"
#include "features/folios/reservation_update_out.h"
#include "shared/crud_grid_paging.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"
#include "shared/models/security_deposit.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

enum class CheckInOutKind { in, out };

// The bulk actions on all bookings of a folio, sent by these names.
enum class BulkUpdateActionType { checkInAll, checkOutAll, cancelAll };

QString bulkUpdateActionName(BulkUpdateActionType action);

// The client of the backend's folio, booking, blocker and travel-agency hold requests. Every operation sends
// its request at once and returns the record it reads, or throws the client's HttpError or a JsonReadError.
// Nothing is caught, retried or cached here. Lists arrive whole, so their total is always absent.
class FolioService {
public:
    // The bookings of a window; only the dates of start and end are sent.
    static QCoro::Task<QList<RoomReservationRead>> fetchReservations(QDateTime start, QDateTime end);
    // The window's answer as it arrives, read into bookings (the board's large load).
    static QList<RoomReservationRead> readReservationsAnswer(const QByteArray& body);
    static QCoro::Task<FolioDetailRead> fetchFolioDetail(qint64 folioId);
    // The room invoice draft and, unless the folio merges its invoices, the food and beverage draft, fetched
    // together.
    static QCoro::Task<FolioBalance> fetchFolioBalance(FolioDetailRead folio);

    static QCoro::Task<FolioDetailRead> createFolio(QJsonObject body);
    static QCoro::Task<FolioDetailRead> addBookingsToFolio(qint64 folioId, QJsonObject body);
    // revert undoes the check-in or check-out.
    static QCoro::Task<FolioDetailRead> checkInOutRoomReservation(qint64 folioId, qint64 bookingId,
                                                                  CheckInOutKind kind, bool revert);
    static QCoro::Task<FolioDetailRead> confirmBookingEnginePayment(qint64 folioId, qint64 bookingId);

    static QCoro::Task<CrudPage<AdvancePayment>> fetchAdvancePayments(qint64 folioId);
    static QCoro::Task<AdvancePayment> createAdvancePayment(AdvancePayment payment, qint64 folioId);
    static QCoro::Task<AdvancePayment> updateAdvancePayment(AdvancePayment payment, qint64 id,
                                                            qint64 folioId);

    static QCoro::Task<CrudPage<SecurityDeposit>> fetchSecurityDeposits(qint64 folioId);
    static QCoro::Task<SecurityDeposit> createSecurityDeposit(SecurityDeposit deposit, qint64 folioId);
    static QCoro::Task<SecurityDeposit> updateSecurityDeposit(SecurityDeposit deposit, qint64 folioId,
                                                              qint64 id);
    static QCoro::Task<SecurityDeposit> closeSecurityDeposit(qint64 folioId, qint64 depositId, Money returned,
                                                             Money forfeited);
    // {"returned", "forfeited"}: the body of closeSecurityDeposit.
    static QJsonObject depositCloseBody(Money returned, Money forfeited);

    static QCoro::Task<FolioDetailRead> folioBulkAction(qint64 folioId, BulkUpdateActionType action);
    // The backend picks rooms for those of the given bookings that need one.
    static QCoro::Task<FolioDetailRead> autoAssignRooms(qint64 folioId, QList<qint64> bookingIds);
    // body: the folio header as FolioEssential writes it, with "lead_guest" added.
    static QCoro::Task<FolioDetailRead> updateFolio(qint64 folioId, OrderedJsonObject body);
    static QCoro::Task<FolioDetailRead> updateRoomReservation(qint64 folioId, qint64 bookingId,
                                                              ReservationUpdateOut update);
    static QCoro::Task<FolioDetailRead> cancelRoomReservation(qint64 folioId, qint64 bookingId);
    static QCoro::Task<FolioDetailRead> updateFolioPriceGrid(qint64 folioId,
                                                             QList<FolioPriceGridUpdate> grids);

    static QCoro::Task<CrudPage<AddOn>> fetchAddOns(qint64 folioId, qint64 bookingId);
    static QCoro::Task<AddOn> createRoomReservationAddon(qint64 folioId, AddOn addOn, qint64 bookingId);
    static QCoro::Task<AddOn> updateRoomReservationAddOn(qint64 folioId, AddOn addOn, qint64 addOnId,
                                                         qint64 bookingId);
    static QCoro::Task<QJsonObject> deleteRoomReservationAddon(qint64 folioId, qint64 addOnId,
                                                               qint64 bookingId);

    static QCoro::Task<CrudPage<BlockedRooms>> fetchBlockedRooms(QueryParams args = {});
    static QCoro::Task<CrudPage<OTABlock>> fetchOTABlocks(QueryParams args);
    static QCoro::Task<BlockedRooms> createBlockedRooms(BlockedRooms blocker);
    static QCoro::Task<BlockedRooms> updateBlockedRooms(BlockedRooms blocker, qint64 id);
    static QCoro::Task<QJsonObject> deleteRoomBlocker(BlockedRooms blocker);
};
