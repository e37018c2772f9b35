/*
 * Sends the credit requests through the shared HttpClient and turns each response into records.
 * Every call follows the same path: build the address, await the response, then pass it with the
 * model's fromJson to listAnswer or recordAnswer. Nothing is kept between calls. Fetching a
 * ledger, recording a payment and writing off an entry all give a CompanyLedger, so a caller can
 * replace the one it holds with any of these answers.
 */
#include "features/credit/credit_service.h"

#include "core/currency.h"
#include "core/http_client.h"
#include "shared/service_support.h"

namespace {

const QString companiesPath = QStringLiteral("/api/credit/company/");

// The result has to end in a slash, as recordPayment appends "payment/" directly to it.
QString companyPath(qint64 companyId) {
    return pathWithId(companiesPath, companyId);
}

}  // namespace

QCoro::Task<QList<CreditCompany>> CreditService::listCompanies() {
    const HttpResponse response = co_await HttpClient::instance().get(companiesPath);
    co_return listAnswer<CreditCompany>(response, &CreditCompany::fromJson);
}

QCoro::Task<CreditCompany> CreditService::createCompany(QJsonObject body) {
    const HttpResponse response = co_await HttpClient::instance().post(companiesPath, QJsonValue(body));
    co_return recordAnswer<CreditCompany>(response, &CreditCompany::fromJson);
}

QCoro::Task<CreditCompany> CreditService::updateCompany(qint64 companyId, QJsonObject body) {
    const HttpResponse response =
        co_await HttpClient::instance().put(companyPath(companyId), QJsonValue(body));
    co_return recordAnswer<CreditCompany>(response, &CreditCompany::fromJson);
}

QCoro::Task<CompanyLedger> CreditService::ledger(qint64 companyId) {
    const HttpResponse response = co_await HttpClient::instance().get(companyPath(companyId));
    co_return recordAnswer<CompanyLedger>(response, &CompanyLedger::fromJson);
}

// Builds the body without sending it. The amount goes out as text, unlike LedgerEntry::toJson,
// which writes a number.
QJsonObject CreditService::paymentBody(qint64 paymentMode, const QString& reference, Money amount) {
    return QJsonObject{
        {QStringLiteral("amount"), propertyAmountText(amount)},
        {QStringLiteral("payment_mode"), paymentMode},
        {QStringLiteral("reference"), reference},
        {QStringLiteral("narration"), QString()},
    };
}

// Reference and amount are taken by value, so the coroutine holds its own copies while the request
// runs.
QCoro::Task<CompanyLedger> CreditService::recordPayment(qint64 companyId, qint64 paymentMode,
                                                        QString reference, Money amount) {
    const QJsonObject body = paymentBody(paymentMode, reference, amount);
    const HttpResponse response = co_await HttpClient::instance().post(
        companyPath(companyId) + QStringLiteral("payment/"), QJsonValue(body));
    co_return recordAnswer<CompanyLedger>(response, &CompanyLedger::fromJson);
}

// Addressed by the ledger entry's id, not the company's, yet the answer is the whole ledger.
QCoro::Task<CompanyLedger> CreditService::writeOff(qint64 entryId, QString reason) {
    // Trimmed, so a reason of nothing but spaces is sent as "".
    const QJsonObject body{{QStringLiteral("reason"), reason.trimmed()}};
    const HttpResponse response = co_await HttpClient::instance().post(
        pathWithId(QStringLiteral("/api/credit/entry/"), entryId) + QStringLiteral("write-off/"),
        QJsonValue(body));
    co_return recordAnswer<CompanyLedger>(response, &CompanyLedger::fromJson);
}

QCoro::Task<ReceivablesReport> CreditService::receivables() {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/report/receivables"));
    co_return recordAnswer<ReceivablesReport>(response, &ReceivablesReport::fromJson);
}
