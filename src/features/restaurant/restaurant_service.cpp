/*
 * Turns each restaurant and kitchen operation into one HTTP request and its answer into a typed
 * value. A method builds the path, awaits the shared HttpClient and hands the response to a
 * helper: listAnswer for lists, recordAnswer for a single record, mapAnswer where the caller gets
 * the JSON object itself. Nothing is kept between calls, so after a write the caller must use the
 * returned record or fetch again to see the new state.
 */
#include "features/restaurant/restaurant_service.h"

#include "core/http_client.h"
#include "shared/service_support.h"

#include <QDebug>

namespace {

const QString tablesPath = QStringLiteral("/api/restaurant/tables/");
const QString reservationsPath = QStringLiteral("/api/restaurant/reservations/");

// Kind and parent id become path segments: kind "t" with parent 12 gives /api/kitchen/kot/t/12/.
QString kotPath(const QString& kind, qint64 parentId) {
    return QStringLiteral("/api/kitchen/kot/%1/%2/").arg(kind).arg(parentId);
}

CrudPage<RestaurantReservation> orderPage(const HttpResponse& response) {
    // The second member stays empty because these answers are bare lists that carry no total.
    return CrudPage<RestaurantReservation>{
        listAnswer<RestaurantReservation>(response, &RestaurantReservation::fromJson), std::nullopt};
}

}  // namespace

QCoro::Task<QList<RestaurantTable>> RestaurantService::fetchTables() {
    co_return listAnswer<RestaurantTable>(co_await HttpClient::instance().get(tablesPath),
                                          &RestaurantTable::fromJson);
}

QCoro::Task<RestaurantTable> RestaurantService::createRestaurantTable(RestaurantTable table) {
    // toJson writes the id too, which is 0 for a table built without one. The returned table is
    // read from the answer, not copied from the argument.
    co_return recordAnswer<RestaurantTable>(co_await HttpClient::instance().post(tablesPath, table.toJson()),
                                            &RestaurantTable::fromJson);
}

QCoro::Task<RestaurantTable> RestaurantService::updateRestaurantTable(RestaurantTable table, qint64 id) {
    // The id parameter picks the record in the path, while the body carries table.id; the two are
    // not compared here.
    co_return recordAnswer<RestaurantTable>(
        co_await HttpClient::instance().put(pathWithId(tablesPath, id), table.toJson()),
        &RestaurantTable::fromJson);
}

QCoro::Task<QJsonObject> RestaurantService::deleteRestaurantTable(qint64 id) {
    co_return mapAnswer(co_await HttpClient::instance().del(pathWithId(tablesPath, id)));
}

// The parameter is unnamed but kept, so this method has the same signature as fetchReservations.
QCoro::Task<CrudPage<RestaurantReservation>> RestaurantService::fetchCurrentReservations(QVariantMap) {
    co_return orderPage(
        co_await HttpClient::instance().get(QStringLiteral("/api/restaurant/current-reservations/")));
}

QCoro::Task<CrudPage<RestaurantReservation>> RestaurantService::fetchReservations(QVariantMap args) {
    co_return orderPage(co_await HttpClient::instance().get(reservationsPath, crudFetchQuery(args)));
}

QCoro::Task<RestaurantReservation> RestaurantService::createReservation(qint64 tableId) {
    // Only the table is sent; the order's id, number and other fields come from the answer.
    const QJsonObject body{{QStringLiteral("table_id"), tableId}};
    co_return recordAnswer<RestaurantReservation>(
        co_await HttpClient::instance().post(reservationsPath, body), &RestaurantReservation::fromJson);
}

QCoro::Task<RestaurantReservation> RestaurantService::fetchReservation(qint64 id) {
    qDebug().noquote() << "Fetching reservation" << id;
    co_return recordAnswer<RestaurantReservation>(
        co_await HttpClient::instance().get(pathWithId(reservationsPath, id)),
        &RestaurantReservation::fromJson);
}

// The strings are taken by value because a coroutine keeps its by-value parameters in its own
// frame. A reference could outlive the caller's string once the request is awaited.
QCoro::Task<RestaurantReservation> RestaurantService::updateReservation(qint64 id, QString customerName,
                                                                        QString customerPhone,
                                                                        qint64 priceMode, double discount,
                                                                        qint64 splitBill,
                                                                        QString kitchenNotes) {
    // The six fields go out together on each call, so a caller changing one of them must pass the
    // current values of the other five. The table is not among them; it is changed through
    // changeTable.
    const QJsonObject body{
        {QStringLiteral("customer_name"), customerName}, {QStringLiteral("customer_phone"), customerPhone},
        {QStringLiteral("price_mode"), priceMode},       {QStringLiteral("discount_food"), discount},
        {QStringLiteral("split_bill"), splitBill},       {QStringLiteral("kitchen_notes"), kitchenNotes},
    };
    co_return recordAnswer<RestaurantReservation>(
        co_await HttpClient::instance().put(pathWithId(reservationsPath, id), body),
        &RestaurantReservation::fromJson);
}

QCoro::Task<QJsonObject> RestaurantService::cancelReservation(qint64 id) {
    co_return mapAnswer(co_await HttpClient::instance().del(pathWithId(reservationsPath, id)));
}

QCoro::Task<QJsonObject> RestaurantService::changeTable(qint64 id, qint64 tableId) {
    // The order comes first and the target second: moving order 7 to table 3 posts to
    // /api/restaurant/reservations/7/change-table/3/, without a body.
    co_return mapAnswer(co_await HttpClient::instance().post(
        QStringLiteral("/api/restaurant/reservations/%1/change-table/%2/").arg(id).arg(tableId)));
}

QCoro::Task<QJsonObject> RestaurantService::transferToRoomService(qint64 id, qint64 roomReservationId) {
    // The answer is a plain JSON object, not an order, so a caller that needs the order's new
    // state has to fetch it.
    co_return mapAnswer(co_await HttpClient::instance().post(
        QStringLiteral("/api/restaurant/reservations/%1/transfer/%2/").arg(id).arg(roomReservationId)));
}

QCoro::Task<KitchenOrderTicket> RestaurantService::createKitchenOrderTicket(KitchenOrderTicket ticket,
                                                                            QString kind, qint64 parentId) {
    co_return recordAnswer<KitchenOrderTicket>(
        co_await HttpClient::instance().post(kotPath(kind, parentId), ticket.toJson()),
        &KitchenOrderTicket::fromJson);
}

QCoro::Task<KitchenOrderTicket> RestaurantService::updateKitchenOrderTicket(KitchenOrderTicket ticket,
                                                                            qint64 ticketId, QString kind,
                                                                            qint64 parentId) {
    // Same base path as for creating, extended by the ticket id. The whole ticket is the body, so
    // it must hold the lines that are to stay, not just the changed ones.
    co_return recordAnswer<KitchenOrderTicket>(
        co_await HttpClient::instance().put(pathWithId(kotPath(kind, parentId), ticketId), ticket.toJson()),
        &KitchenOrderTicket::fromJson);
}

QCoro::Task<KitchenOrderTicket> RestaurantService::updateKitchenOrderTicketStatus(qint64 ticketId,
                                                                                  qint64 status) {
    // This path needs neither kind nor parent, so a status can be changed by a caller that knows
    // only the ticket. The body holds no lines and so carries no edits to them.
    const QString path = QStringLiteral("/api/kitchen/kot-status/%1/").arg(ticketId);
    const QJsonObject body{{QStringLiteral("status"), status}};
    co_return recordAnswer<KitchenOrderTicket>(co_await HttpClient::instance().put(path, body),
                                               &KitchenOrderTicket::fromJson);
}
