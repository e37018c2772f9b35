#pragma once

#include "core/http_client.h"
#include "shared/crud_grid_paging.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/cash_payment.h"
#include "shared/models/hall.h"
#include "shared/models/hall_reservation.h"
#include "shared/models/hall_reservation_form_data.h"
#include "shared/models/product.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

// The event-space bookings API: bookings, their offline cash payments, prepayments and extras, hall
// availability, the halls and their add-on products. Every failure is raised to the caller unchanged.
//
// Argument orders follow the callers that share these operations with the room bookings (the money tabs), yet
// every path names the booking before the item.
class HallService {
public:
    // The bookings matching the query (the diary sends start and end, the list adds limit and offset); the
    // count is always absent.
    static QCoro::Task<CrudPage<HallReservation>> fetchHallReservations(QVariantMap args = {});
    static QCoro::Task<HallReservation> fetchHallReservation(qint64 id);
    static QCoro::Task<> createHallReservation(HallReservationFormData formData);
    static QCoro::Task<> updateHallReservation(HallReservationFormData formData, qint64 id);
    // Answers the booking as cancelled.
    static QCoro::Task<HallReservation> cancelHallReservation(qint64 id);

    // Create and update answer the whole booking after the change.
    static QCoro::Task<HallReservation> createCashPayment(CashPayment payment, qint64 reservationId);
    static QCoro::Task<HallReservation> updateCashPayment(CashPayment payment, qint64 reservationId,
                                                          qint64 paymentId);
    static QCoro::Task<QJsonObject> deleteCashPayment(qint64 paymentId, qint64 reservationId);

    static QCoro::Task<AdvancePayment> createAdvancePayment(AdvancePayment payment, qint64 reservationId);
    static QCoro::Task<AdvancePayment> updateAdvancePayment(AdvancePayment payment, qint64 paymentId,
                                                            qint64 reservationId);

    static QCoro::Task<AddOn> createHallReservationAddon(AddOn addOn, qint64 reservationId);
    static QCoro::Task<AddOn> updateHallReservationAddOn(AddOn addOn, qint64 addOnId, qint64 reservationId);
    static QCoro::Task<QJsonObject> deleteHallReservationAddon(qint64 addOnId, qint64 reservationId);

    // The ids of the halls free over start and end; ignore_reservation names the booking being edited. The
    // query is sent in the caller's order.
    static QCoro::Task<QList<qint64>> fetchAvailableHalls(QueryParams query);

    static QCoro::Task<QList<Hall>> fetchHalls();
    static QCoro::Task<Hall> createHall(Hall hall);
    static QCoro::Task<Hall> updateHall(Hall hall, qint64 id);
    static QCoro::Task<QJsonObject> deleteHall(qint64 id);

    static QCoro::Task<QList<Product>> fetchAddons();
    static QCoro::Task<Product> createAddon(Product product);
    static QCoro::Task<Product> updateAddon(Product product, qint64 id);
    static QCoro::Task<QJsonObject> deleteAddon(Product product);

    // The add-on product as the backend takes it: its JSON with the tax's id and empty properties added.
    static OrderedJsonObject addonBody(const Product& product);
};
