#pragma once

#include "shared/models/advance_payment.h"
#include "shared/models/invoice.h"
#include "shared/models/security_deposit.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// The client of the backend's invoices. The backend computes every invoice; each change answers with the
// whole recomputed record. Every operation sends one request and returns what it reads, or throws the
// client's HttpError or a JsonReadError; nothing is caught or retried here.
class InvoiceService {
public:
    static QCoro::Task<QList<Invoice>> fetchInvoices(QDate start, QDate end);
    static QCoro::Task<QList<AdvancePayment>> fetchAdvances(QDate start, QDate end);
    // heldOnly adds "held=true": every deposit still held, whatever its date.
    static QCoro::Task<QList<SecurityDeposit>> fetchSecurityDeposits(QDate start, QDate end, bool heldOnly);
    static QCoro::Task<Invoice> fetchGeneratedInvoice(qint64 invoiceId);

    // draftUrl: the draft address of a folio, a folio's food bill, a hall booking or a table order, such as
    // "/api/invoice/kitchen/t/57/". GET shows the invoice as it would be now; POST generates it.
    static QCoro::Task<Invoice> fetchDraftInvoice(QString draftUrl);
    static QCoro::Task<Invoice> generateInvoice(QString draftUrl);

    static QCoro::Task<Invoice> settleInvoice(QJsonObject body, qint64 invoiceId);
    static QCoro::Task<Invoice> updateInvoice(qint64 invoiceId, QJsonObject body);
    static QCoro::Task<QJsonObject> makeInvoiceVoid(qint64 invoiceId);
    // One invoice per day of a room-service invoice, for printing it split by day.
    static QCoro::Task<QList<Invoice>> fetchDaySplitRoomServiceInvoices(qint64 invoiceId);

    // The draft addresses of the owners of invoices.
    static QString folioDraftUrl(qint64 folioId);
    static QString folioFoodDraftUrl(qint64 folioId);
    static QString hallDraftUrl(qint64 hallReservationId);
    static QString tableOrderDraftUrl(qint64 orderId);
};
