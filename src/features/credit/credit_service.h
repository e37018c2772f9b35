#pragma once

#include "features/credit/credit_models.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

// The REST client of companies billed on account, their ledgers and the receivables ageing.
class CreditService {
public:
    // GET /api/credit/company/: the companies in answer order.
    static QCoro::Task<QList<CreditCompany>> listCompanies();
    // POST /api/credit/company/ with the company body.
    static QCoro::Task<CreditCompany> createCompany(QJsonObject body);
    // PUT /api/credit/company/<id>/ with the company body.
    static QCoro::Task<CreditCompany> updateCompany(qint64 companyId, QJsonObject body);
    // GET /api/credit/company/<id>/.
    static QCoro::Task<CompanyLedger> ledger(qint64 companyId);
    // The payment's body: the amount as a two-decimal text, the mode's code, the reference and an empty
    // narration.
    static QJsonObject paymentBody(qint64 paymentMode, const QString& reference, Money amount);
    // POST /api/credit/company/<id>/payment/; the answer is the ledger after the payment.
    static QCoro::Task<CompanyLedger> recordPayment(qint64 companyId, qint64 paymentMode, QString reference,
                                                    Money amount);
    // POST /api/credit/entry/<entry id>/write-off/; the answer is the ledger after the write-off.
    static QCoro::Task<CompanyLedger> writeOff(qint64 entryId, QString reason);
    // GET /api/report/receivables (without a closing slash).
    static QCoro::Task<ReceivablesReport> receivables();
};
