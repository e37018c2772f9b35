/*
 * Fills the operation tables of the money tabs with callbacks that forward to FolioService, and
 * answers when prepayments and extras are locked. Each builder stores the ids it is given inside
 * the callbacks, while the other ids arrive with the call. The callbacks and the service functions
 * do not all take their arguments in the same order, so the lambdas also reorder them.
 */
#include "features/booking_money/folio_money_bindings.h"

#include "features/folios/folio_service.h"

AdvancePaymentOperations folioAdvancePaymentOperations(qint64 folioId) {
    AdvancePaymentOperations operations;
    operations.list = QStringLiteral("folio/%1/prepayments").arg(folioId);
    // The id is captured by value because the callback runs after this function has returned.
    operations.fetch = [folioId] { return FolioService::fetchAdvancePayments(folioId); };
    operations.create = [](AdvancePayment payment, qint64 ownerId) {
        return FolioService::createAdvancePayment(std::move(payment), ownerId);
    };
    operations.update = [](AdvancePayment payment, qint64 ownerId, qint64 id) {
        // The callback receives the owner before the payment id, but the service wants the payment
        // id first. Both are qint64, so the compiler would not notice a swap.
        return FolioService::updateAdvancePayment(std::move(payment), id, ownerId);
    };
    return operations;
}

SecurityDepositOperations folioSecurityDepositOperations(qint64 folioId) {
    SecurityDepositOperations operations;
    operations.list = QStringLiteral("folio/%1/deposits").arg(folioId);
    operations.fetch = [folioId] { return FolioService::fetchSecurityDeposits(folioId); };
    operations.create = [](SecurityDeposit deposit, qint64 folio) {
        return FolioService::createSecurityDeposit(std::move(deposit), folio);
    };
    operations.update = [](SecurityDeposit deposit, qint64 folio, qint64 id) {
        return FolioService::updateSecurityDeposit(std::move(deposit), folio, id);
    };
    operations.close = [](qint64 folio, qint64 depositId, Money returned, Money forfeited) -> QCoro::Task<> {
        // Returned comes before forfeited in both signatures. They share the Money type, so mixing
        // them up would compile and record the wrong split.
        co_await FolioService::closeSecurityDeposit(folio, depositId, returned, forfeited);
    };
    return operations;
}

AddOnOperations bookingAddOnOperations(qint64 folioId, qint64 bookingId) {
    AddOnOperations operations;
    // Folio 7 with booking 12 gives "folio/7/booking/12/extras", so two bookings of one folio get
    // different strings.
    operations.list = QStringLiteral("folio/%1/booking/%2/extras").arg(folioId).arg(bookingId);
    operations.fetch = [folioId, bookingId] { return FolioService::fetchAddOns(folioId, bookingId); };
    operations.create = [folioId](AddOn addOn, qint64 reservationId) {
        return FolioService::createRoomReservationAddon(folioId, std::move(addOn), reservationId);
    };
    operations.update = [folioId](AddOn addOn, qint64 reservationId, qint64 id) {
        // The add-on's id goes before the reservation id here, the reverse of the callback's
        // order.
        return FolioService::updateRoomReservationAddOn(folioId, std::move(addOn), id, reservationId);
    };
    // The callback passes only the add-on, so both the folio and the booking come from the
    // captured ids, unlike create and update, which take the reservation from the caller.
    operations.remove = [folioId, bookingId](AddOn addOn) {
        return FolioService::deleteRoomReservationAddon(folioId, addOn.id, bookingId);
    };
    return operations;
}

bool folioPrepaymentsLocked(const FolioEssential& folio) {
    return folio.invoiceRoomFolio.has_value();
}

bool bookingExtrasLocked(int statusRoom) {
    // Any status other than these two locks the extras, so a status added later starts out locked:
    // 1 and 10 give false, 2 gives true.
    return statusRoom != 1 && statusRoom != 10;
}
