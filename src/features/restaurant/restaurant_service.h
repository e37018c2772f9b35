#pragma once

#include "features/restaurant/restaurant_reservation.h"
#include "features/restaurant/restaurant_table.h"
#include "shared/crud_grid_paging.h"
#include "shared/models/kitchen_order_ticket.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

// The restaurant's REST client under /api/restaurant/ and /api/kitchen/. Nothing is caught here: refusals and
// unreadable answers reach the caller.
class RestaurantService {
public:
    // Tables.
    static QCoro::Task<QList<RestaurantTable>> fetchTables();
    static QCoro::Task<RestaurantTable> createRestaurantTable(RestaurantTable table);
    static QCoro::Task<RestaurantTable> updateRestaurantTable(RestaurantTable table, qint64 id);
    static QCoro::Task<QJsonObject> deleteRestaurantTable(qint64 id);

    // Table orders. Both lists answer without a total, the shape the card grid expects.
    // The open orders; the grid's paging keys are ignored, so no query is sent.
    static QCoro::Task<CrudPage<RestaurantReservation>> fetchCurrentReservations(QVariantMap args = {});
    // Every argument goes out as a query parameter (the history's "start"/"end" and the grid's paging).
    static QCoro::Task<CrudPage<RestaurantReservation>> fetchReservations(QVariantMap args = {});
    static QCoro::Task<RestaurantReservation> createReservation(qint64 tableId);
    static QCoro::Task<RestaurantReservation> fetchReservation(qint64 id);
    static QCoro::Task<RestaurantReservation> updateReservation(qint64 id, QString customerName,
                                                                QString customerPhone, qint64 priceMode,
                                                                double discount, qint64 splitBill,
                                                                QString kitchenNotes);
    static QCoro::Task<QJsonObject> cancelReservation(qint64 id);
    static QCoro::Task<QJsonObject> changeTable(qint64 id, qint64 tableId);
    static QCoro::Task<QJsonObject> transferToRoomService(qint64 id, qint64 roomReservationId);

    // Kitchen order tickets of a parent: kind "t" is a table order, "r" a room booking.
    static QCoro::Task<KitchenOrderTicket> createKitchenOrderTicket(KitchenOrderTicket ticket, QString kind,
                                                                    qint64 parentId);
    static QCoro::Task<KitchenOrderTicket> updateKitchenOrderTicket(KitchenOrderTicket ticket,
                                                                    qint64 ticketId, QString kind,
                                                                    qint64 parentId);
    static QCoro::Task<KitchenOrderTicket> updateKitchenOrderTicketStatus(qint64 ticketId, qint64 status);
};
