/*
 * Sends the invoice requests to the backend and turns the answers into models. Each operation
 * awaits one call of the shared HttpClient and hands the response to readInvoice, readArray or,
 * for a void, mapAnswer. A new invoice starts with one of the draft address methods, whose result
 * goes to fetchDraftInvoice for viewing and to generateInvoice for creating it. No state is kept
 * between calls.
 */
#include "features/invoices/invoice_service.h"

#include "core/http_client.h"
#include "core/utilities.h"
#include "shared/service_support.h"

namespace {

HttpClient& client() {
    return HttpClient::instance();
}

// Both ends are sent as plain dates without a time, under the names the three range requests
// share.
QueryParams rangeQuery(const QDate& start, const QDate& end) {
    return {{QStringLiteral("start"), pythonDateFmt.format(start)},
            {QStringLiteral("end"), pythonDateFmt.format(end)}};
}

// T must offer a fromJson, the reader handed to listAnswer; a model without one does not compile
// here.
template <typename T>
QList<T> readArray(const HttpResponse& response) {
    return listAnswer<T>(response, &T::fromJson);
}

Invoice readInvoice(const HttpResponse& response) {
    return recordAnswer<Invoice>(response, &Invoice::fromJson);
}

// Fetching and voiding an invoice use this same address and differ only in the HTTP method.
QString invoicePath(qint64 invoiceId) {
    return pathWithId(QStringLiteral("/api/invoice/"), invoiceId);
}

}  // namespace

QCoro::Task<QList<Invoice>> InvoiceService::fetchInvoices(QDate start, QDate end) {
    const HttpResponse response =
        co_await client().get(QStringLiteral("/api/invoice/"), rangeQuery(start, end));
    co_return readArray<Invoice>(response);
}

QCoro::Task<QList<AdvancePayment>> InvoiceService::fetchAdvances(QDate start, QDate end) {
    const HttpResponse response =
        co_await client().get(QStringLiteral("/api/invoice/advance/"), rangeQuery(start, end));
    co_return readArray<AdvancePayment>(response);
}

QCoro::Task<QList<SecurityDeposit>> InvoiceService::fetchSecurityDeposits(QDate start, QDate end,
                                                                          bool heldOnly) {
    // The range is sent in both cases; "held" is added only on request and is never sent as
    // "false".
    QueryParams query = rangeQuery(start, end);
    if (heldOnly) {
        query.append({QStringLiteral("held"), QStringLiteral("true")});
    }
    const HttpResponse response =
        co_await client().get(QStringLiteral("/api/invoice/security-deposit/"), query);
    co_return readArray<SecurityDeposit>(response);
}

QCoro::Task<Invoice> InvoiceService::fetchGeneratedInvoice(qint64 invoiceId) {
    const HttpResponse response = co_await client().get(invoicePath(invoiceId));
    co_return readInvoice(response);
}

QCoro::Task<Invoice> InvoiceService::fetchDraftInvoice(QString draftUrl) {
    const HttpResponse response = co_await client().get(draftUrl);
    co_return readInvoice(response);
}

QCoro::Task<Invoice> InvoiceService::generateInvoice(QString draftUrl) {
    // The request has no body: the address alone says what is to be invoiced.
    const HttpResponse response = co_await client().post(draftUrl);
    co_return readInvoice(response);
}

QCoro::Task<Invoice> InvoiceService::settleInvoice(QJsonObject body, qint64 invoiceId) {
    const HttpResponse response =
        co_await client().put(pathWithId(QStringLiteral("/api/invoice/settle/"), invoiceId), body);
    co_return readInvoice(response);
}

QCoro::Task<Invoice> InvoiceService::updateInvoice(qint64 invoiceId, QJsonObject body) {
    const HttpResponse response =
        co_await client().put(pathWithId(QStringLiteral("/api/invoice/update/"), invoiceId), body);
    co_return readInvoice(response);
}

// The answer is a plain map and not an invoice, so a caller that goes on showing the invoice has
// to mark its own copy as void or load it again.
QCoro::Task<QJsonObject> InvoiceService::makeInvoiceVoid(qint64 invoiceId) {
    const HttpResponse response = co_await client().del(invoicePath(invoiceId));
    co_return mapAnswer(response);
}

// The parts are read as ordinary invoices; renumberedDayParts gives them their printed numbers.
QCoro::Task<QList<Invoice>> InvoiceService::fetchDaySplitRoomServiceInvoices(qint64 invoiceId) {
    const HttpResponse response =
        co_await client().get(pathWithId(QStringLiteral("/api/invoice/room-service-day-split/"), invoiceId));
    co_return readArray<Invoice>(response);
}

QString InvoiceService::folioDraftUrl(qint64 folioId) {
    return pathWithId(QStringLiteral("/api/invoice/folio/"), folioId);
}

// Food bills and table orders share the kitchen address, and "r" or "t" tells whose id follows:
// folio 57 and order 57 are different drafts.
QString InvoiceService::folioFoodDraftUrl(qint64 folioId) {
    return pathWithId(QStringLiteral("/api/invoice/kitchen/r/"), folioId);
}

QString InvoiceService::hallDraftUrl(qint64 hallReservationId) {
    return pathWithId(QStringLiteral("/api/invoice/hall/"), hallReservationId);
}

QString InvoiceService::tableOrderDraftUrl(qint64 orderId) {
    return pathWithId(QStringLiteral("/api/invoice/kitchen/t/"), orderId);
}
