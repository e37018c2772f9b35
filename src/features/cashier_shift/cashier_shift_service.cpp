/*
 * Sends the cash-drawer requests to the backend and turns the answers into records. Each public
 * coroutine builds a path with a query or a key-ordered body, awaits the shared HTTP client and
 * hands the response to recordAnswer or listAnswer with the fromJson of the record it expects.
 * Nothing is kept between calls, so a screen that changes a shift has to use the returned record
 * or ask again.
 */
#include "features/cashier_shift/cashier_shift_service.h"

#include "core/currency.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/staff/staff_services.h"
#include "shared/service_support.h"

#include <QJsonArray>

namespace {

HttpClient& client() {
    return HttpClient::instance();
}

// Marks a request by an entry in its extras, which stay on the client side of the call, apart from
// body and query. A screen's request carries an empty map.
QVariantMap extraFor(ShiftRequestOrigin origin) {
    if (origin == ShiftRequestOrigin::shiftPrompt) {
        return {{StaffService::promptRequestExtra, true}};
    }
    return {};
}

// The parameters are taken by value so that the coroutine frame owns them while the request is
// pending; references to a caller's temporaries could dangle after the suspension.
QCoro::Task<HttpResponse> postOrdered(QString path, OrderedJsonObject body, QVariantMap extra = {}) {
    co_return co_await client().post(std::move(path), body, {}, std::move(extra));
}

// Opening, closing, force-closing and relabelling all answer with the shift itself, so they share
// this reading.
CashierShift readShift(const HttpResponse& response) {
    return recordAnswer<CashierShift>(response, &CashierShift::fromJson);
}

QString shiftPath(qint64 shiftId) {
    return QStringLiteral("/api/shift/%1").arg(shiftId);
}

}  // namespace

QCoro::Task<CurrentShift> CashierShiftService::current(ShiftRequestOrigin origin) {
    const HttpResponse response =
        co_await client().get(QStringLiteral("/api/shift/current"), {}, extraFor(origin));
    co_return recordAnswer<CurrentShift>(response, &CurrentShift::fromJson);
}

QCoro::Task<CashierShift> CashierShiftService::open(QString label, Money openingFloat,
                                                    ShiftRequestOrigin origin) {
    const HttpResponse response = co_await postOrdered(QStringLiteral("/api/shift/open"),
                                                       openPayload(label, openingFloat), extraFor(origin));
    co_return readShift(response);
}

OrderedJsonObject CashierShiftService::openPayload(const QString& label, Money openingFloat) {
    return OrderedJsonObject{{QStringLiteral("opening_float"), propertyAmountText(openingFloat)},
                             {QStringLiteral("label"), label},
                             {QStringLiteral("notes"), QString()}};
}

OrderedJsonObject CashierShiftService::closePayload(Money declaredCash, std::optional<Money> closingFloat,
                                                    const QString& notes, const QString& handoverNotes) {
    // The order of the inserts is the order of the keys: declared_cash, closing_float when there
    // is one, notes, handover_notes. Moving an insert changes the body that is sent.
    OrderedJsonObject body{{QStringLiteral("declared_cash"), propertyAmountText(declaredCash)}};
    if (closingFloat) {
        body.insert(QStringLiteral("closing_float"), propertyAmountText(*closingFloat));
    }
    body.insert(QStringLiteral("notes"), notes);
    body.insert(QStringLiteral("handover_notes"), handoverNotes);
    return body;
}

QCoro::Task<CashierShift> CashierShiftService::close(Money declaredCash, std::optional<Money> closingFloat,
                                                     QString notes, QString handoverNotes) {
    const HttpResponse response = co_await postOrdered(
        QStringLiteral("/api/shift/close"), closePayload(declaredCash, closingFloat, notes, handoverNotes));
    co_return readShift(response);
}

// Names the shift in the path, as in "/api/shift/7/force-close", while close sends no id and
// leaves it to the backend to settle which shift is meant. The body is the same for both.
QCoro::Task<CashierShift> CashierShiftService::forceClose(qint64 shiftId, Money declaredCash,
                                                          std::optional<Money> closingFloat, QString notes,
                                                          QString handoverNotes) {
    const HttpResponse response =
        co_await postOrdered(shiftPath(shiftId) + QStringLiteral("/force-close"),
                             closePayload(declaredCash, closingFloat, notes, handoverNotes));
    co_return readShift(response);
}

QCoro::Task<CashierShift> CashierShiftService::relabel(QString label) {
    OrderedJsonObject body;
    body.insert(QStringLiteral("label"), label);
    const HttpResponse response = co_await postOrdered(QStringLiteral("/api/shift/relabel"), body);
    co_return readShift(response);
}

QCoro::Task<QList<CashierShift>> CashierShiftService::list(QDate start, QDate end, bool varianceOnly) {
    QueryParams query;
    query.append({QStringLiteral("start"), pythonDateFmt.format(start)});
    query.append({QStringLiteral("end"), pythonDateFmt.format(end)});
    // The filter is either "true" or left out; "false" is never sent.
    if (varianceOnly) {
        query.append({QStringLiteral("variance_only"), QStringLiteral("true")});
    }
    const HttpResponse response = co_await client().get(QStringLiteral("/api/shift/"), query);
    co_return listAnswer<CashierShift>(response, &CashierShift::fromJson);
}

// The answer holds the shift and, where the backend gives them, its totals, unlike list, which
// reads bare shifts.
QCoro::Task<ShiftDetail> CashierShiftService::fetch(qint64 shiftId) {
    const HttpResponse response = co_await client().get(shiftPath(shiftId));
    co_return recordAnswer<ShiftDetail>(response, &ShiftDetail::fromJson);
}

QCoro::Task<ShiftReport> CashierShiftService::report(QDate date, QString label) {
    QueryParams query;
    query.append({QStringLiteral("date"), pythonDateFmt.format(date)});
    query.append({QStringLiteral("label"), label});
    const HttpResponse response = co_await client().get(QStringLiteral("/api/shift/report"), query);
    co_return recordAnswer<ShiftReport>(response, &ShiftReport::fromJson);
}
