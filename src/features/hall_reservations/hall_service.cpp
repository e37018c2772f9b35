/*
 * Talks to the backend about hall bookings, the payments and add-ons under them, the halls
 * themselves and the add-on products. Each call is a coroutine that builds a path, awaits the
 * shared HttpClient and turns the answer into a record, a list or a plain JSON object. Nothing is
 * kept between calls, and errors are not caught here, so they reach whoever awaits the task.
 * Parameters are taken by value because the coroutine has to own them while it is suspended.
 */
#include "features/hall_reservations/hall_service.h"

#include "core/http_client.h"
#include "core/json_read.h"
#include "shared/service_support.h"

#include <QJsonArray>

namespace {

// The closing slash is part of each base path: ids and item kinds are appended straight after it.
const QString hallReservationsPath = QStringLiteral("/api/hall-reservation/");
const QString hallsPath = QStringLiteral("/api/hall/");
const QString hallAddonsPath = QStringLiteral("/api/hall/addons/");

// "/api/hall-reservation/<booking>/<kind>/": the collection of one kind of item under a booking.
QString hallItemsPath(qint64 reservationId, const char* kind) {
    // Booking 42 with "advance" gives "/api/hall-reservation/42/advance/"; pathWithId() on that
    // result addresses a single item in the collection.
    return pathWithId(hallReservationsPath, reservationId) + QLatin1String(kind) + QLatin1Char('/');
}

// The availability answer: a list of hall ids; anything but numbers fails the read.
QList<qint64> readAvailableHallIds(const QJsonArray& array) {
    QList<qint64> ids;
    ids.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue value = array.at(i);
        // Names the entry in the error text, so a bad third entry reads "answer[2]: expected an
        // integer".
        const QString where = QStringLiteral("answer[%1]").arg(i);
        // QJsonValue has one number type, so isDouble() holds for whole numbers too. A number sent
        // as text, such as "12", fails, and the throw gives up the whole answer instead of
        // returning part of the ids.
        if (!value.isDouble()) {
            throw JsonReadError(where + QStringLiteral(": expected an integer"));
        }
        ids.append(json::truncatedOf(json::valueOf(value), where));
    }
    return ids;
}

}  // namespace

QCoro::Task<CrudPage<HallReservation>> HallService::fetchHallReservations(QVariantMap args) {
    const HttpResponse response =
        co_await HttpClient::instance().get(hallReservationsPath, crudFetchQuery(args));
    // The page carries only its items; its second member is left without a value.
    co_return CrudPage<HallReservation>{listAnswer<HallReservation>(response, HallReservation::fromJson),
                                        std::nullopt};
}

QCoro::Task<HallReservation> HallService::fetchHallReservation(qint64 id) {
    // The backend routes this one read without a closing slash.
    const HttpResponse response =
        co_await HttpClient::instance().get(hallReservationsPath + QString::number(id));
    co_return recordAnswer<HallReservation>(response, HallReservation::fromJson);
}

QCoro::Task<> HallService::createHallReservation(HallReservationFormData formData) {
    // The answer's body is not read, so a caller that needs the booking as stored has to fetch it.
    // The same goes for updateHallReservation().
    co_await HttpClient::instance().post(hallReservationsPath, formData.toJson());
}

QCoro::Task<> HallService::updateHallReservation(HallReservationFormData formData, qint64 id) {
    co_await HttpClient::instance().put(pathWithId(hallReservationsPath, id), formData.toJson());
}

QCoro::Task<HallReservation> HallService::cancelHallReservation(qint64 id) {
    // Cancelling is a DELETE on "cancel/" below the booking, for example
    // "/api/hall-reservation/42/cancel/", and it answers with the booking record, which is
    // returned.
    const HttpResponse response =
        co_await HttpClient::instance().del(pathWithId(hallReservationsPath, id) + QStringLiteral("cancel/"));
    co_return recordAnswer<HallReservation>(response, HallReservation::fromJson);
}

QCoro::Task<HallReservation> HallService::createCashPayment(CashPayment payment, qint64 reservationId) {
    const HttpResponse response =
        co_await HttpClient::instance().post(hallItemsPath(reservationId, "cash-payment"), payment.toJson());
    // Cash payment calls answer with the whole booking rather than the payment, so the caller can
    // replace the booking it holds.
    co_return recordAnswer<HallReservation>(response, HallReservation::fromJson);
}

QCoro::Task<HallReservation> HallService::updateCashPayment(CashPayment payment, qint64 reservationId,
                                                            qint64 paymentId) {
    // The booking id comes before the payment id in this signature, while deleteCashPayment() and
    // updateAdvancePayment() take the payment id first. Both are qint64, so the compiler does not
    // notice a swap.
    const HttpResponse response = co_await HttpClient::instance().put(
        pathWithId(hallItemsPath(reservationId, "cash-payment"), paymentId), payment.toJson());
    co_return recordAnswer<HallReservation>(response, HallReservation::fromJson);
}

QCoro::Task<QJsonObject> HallService::deleteCashPayment(qint64 paymentId, qint64 reservationId) {
    const HttpResponse response = co_await HttpClient::instance().del(
        pathWithId(hallItemsPath(reservationId, "cash-payment"), paymentId));
    // Deleting gives back the raw JSON object, not a booking as creating and updating a cash
    // payment do.
    co_return mapAnswer(response);
}

QCoro::Task<AdvancePayment> HallService::createAdvancePayment(AdvancePayment payment, qint64 reservationId) {
    const HttpResponse response =
        co_await HttpClient::instance().post(hallItemsPath(reservationId, "advance"), payment.toJson());
    // Unlike a cash payment, an advance comes back alone, without the booking it belongs to.
    co_return recordAnswer<AdvancePayment>(response, AdvancePayment::fromJson);
}

QCoro::Task<AdvancePayment> HallService::updateAdvancePayment(AdvancePayment payment, qint64 paymentId,
                                                              qint64 reservationId) {
    // The address is made of the two id arguments; an id inside the payment plays no part in it.
    const HttpResponse response = co_await HttpClient::instance().put(
        pathWithId(hallItemsPath(reservationId, "advance"), paymentId), payment.toJson());
    co_return recordAnswer<AdvancePayment>(response, AdvancePayment::fromJson);
}

QCoro::Task<AddOn> HallService::createHallReservationAddon(AddOn addOn, qint64 reservationId) {
    // An add-on of a booking lives under that booking's path, apart from the add-on products under
    // "/api/hall/addons/" that fetchAddons() lists.
    const HttpResponse response =
        co_await HttpClient::instance().post(hallItemsPath(reservationId, "addon"), addOn.toJson());
    co_return recordAnswer<AddOn>(response, AddOn::fromJson);
}

QCoro::Task<AddOn> HallService::updateHallReservationAddOn(AddOn addOn, qint64 addOnId,
                                                           qint64 reservationId) {
    // The item's own id comes first among the arguments but last in the path: add-on 7 of booking
    // 42 is ".../42/addon/7/".
    const HttpResponse response = co_await HttpClient::instance().put(
        pathWithId(hallItemsPath(reservationId, "addon"), addOnId), addOn.toJson());
    co_return recordAnswer<AddOn>(response, AddOn::fromJson);
}

QCoro::Task<QJsonObject> HallService::deleteHallReservationAddon(qint64 addOnId, qint64 reservationId) {
    const HttpResponse response =
        co_await HttpClient::instance().del(pathWithId(hallItemsPath(reservationId, "addon"), addOnId));
    co_return mapAnswer(response);
}

QCoro::Task<QList<qint64>> HallService::fetchAvailableHalls(QueryParams query) {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/hall/availability/"), query);
    // The answer is a bare array of numbers, not of records, so it gets its own reader instead of
    // listAnswer().
    co_return readAvailableHallIds(response.array());
}

QCoro::Task<QList<Hall>> HallService::fetchHalls() {
    const HttpResponse response = co_await HttpClient::instance().get(hallsPath);
    co_return listAnswer<Hall>(response, Hall::fromJson);
}

QCoro::Task<Hall> HallService::createHall(Hall hall) {
    const HttpResponse response = co_await HttpClient::instance().post(hallsPath, hall.toJson());
    co_return recordAnswer<Hall>(response, Hall::fromJson);
}

QCoro::Task<Hall> HallService::updateHall(Hall hall, qint64 id) {
    // The hall to change is chosen by the id argument, not by the id in the hall passed in.
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(hallsPath, id), hall.toJson());
    co_return recordAnswer<Hall>(response, Hall::fromJson);
}

QCoro::Task<QJsonObject> HallService::deleteHall(qint64 id) {
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(hallsPath, id));
    co_return mapAnswer(response);
}

QCoro::Task<QList<Product>> HallService::fetchAddons() {
    const HttpResponse response = co_await HttpClient::instance().get(hallAddonsPath);
    co_return listAnswer<Product>(response, Product::fromJson);
}

QCoro::Task<Product> HallService::createAddon(Product product) {
    // Creating and updating both send addonBody() instead of the plain toJson(), so the two
    // requests keep the same shape.
    const HttpResponse response = co_await HttpClient::instance().post(hallAddonsPath, addonBody(product));
    co_return recordAnswer<Product>(response, Product::fromJson);
}

QCoro::Task<Product> HallService::updateAddon(Product product, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(hallAddonsPath, id), addonBody(product));
    co_return recordAnswer<Product>(response, Product::fromJson);
}

QCoro::Task<QJsonObject> HallService::deleteAddon(Product product) {
    // The path uses the product's own id here, whereas updateAddon() takes it as an argument; the
    // product must therefore be one the backend has already given an id.
    const HttpResponse response = co_await HttpClient::instance().del(pathWithId(hallAddonsPath, product.id));
    co_return mapAnswer(response);
}

OrderedJsonObject HallService::addonBody(const Product& product) {
    OrderedJsonObject body = product.toJson();
    // The tax is sent as a plain id, taken from the product's nested tax.
    body.insert(QStringLiteral("tax_id"), product.tax.id);
    // Goes in as an empty object, whatever the product is.
    body.insert(QStringLiteral("properties"), QJsonObject());
    return body;
}
