/*
 * Sends the expense and vendor requests and turns the answers into typed records. Each method
 * follows one path: HttpClient makes the request, then pageAnswer, recordAnswer or mapAnswer reads
 * the response, with the type's own fromJson where records are expected. The class keeps no state,
 * and nothing is caught here, so a failed request or a malformed answer surfaces where the caller
 * awaits the task.
 */
#include "features/expense/expense_services.h"

#include "core/http_client.h"
#include "shared/service_support.h"

namespace {

const QString expensesPath = QStringLiteral("/api/expense/");
const QString vendorsPath = QStringLiteral("/api/expense/vendor/");

// A paged answer: "items" in order and the integer "count" of every match on the backend.
template <typename T>
CrudPage<T> pageAnswer(const HttpResponse& response, T (*read)(const QJsonObject&)) {
    const QJsonObject answer = response.object();
    CrudPage<T> page;
    page.items = json::requireList<T>(answer, QStringLiteral("items"), read);
    // Callers compare this count with the rows they hold to decide whether another page is needed.
    page.total = json::requireInteger(answer, QStringLiteral("count"));
    return page;
}

}  // namespace

// The query is taken by value: the coroutine's frame owns the copy, so it stays valid while the
// request is under way.
QCoro::Task<CrudPage<Expense>> ExpenseService::fetchExpenses(QList<QPair<QString, QString>> query) {
    co_return pageAnswer<Expense>(co_await HttpClient::instance().get(expensesPath, query),
                                  &Expense::fromJson);
}

QCoro::Task<CrudPage<Party>> ExpenseService::fetchVendors(QVariantMap args) {
    co_return pageAnswer<Party>(co_await HttpClient::instance().get(vendorsPath, crudFetchQuery(args)),
                                &Party::fromJson);
}

QCoro::Task<Expense> ExpenseService::createExpense(Expense expense) {
    co_return recordAnswer<Expense>(co_await HttpClient::instance().post(expensesPath, expense.toJson()),
                                    &Expense::fromJson);
}

QCoro::Task<Expense> ExpenseService::updateExpense(Expense expense, qint64 id) {
    co_return recordAnswer<Expense>(
        co_await HttpClient::instance().put(pathWithId(expensesPath, id), expense.toJson()),
        &Expense::fromJson);
}

QCoro::Task<QJsonObject> ExpenseService::deleteExpense(qint64 id) {
    co_return mapAnswer(co_await HttpClient::instance().del(pathWithId(expensesPath, id)));
}

QCoro::Task<Party> ExpenseService::createVendor(Party party) {
    co_return recordAnswer<Party>(co_await HttpClient::instance().post(vendorsPath, party.toJson()),
                                  &Party::fromJson);
}

QCoro::Task<Party> ExpenseService::updateVendor(Party party, qint64 id) {
    co_return recordAnswer<Party>(
        co_await HttpClient::instance().put(pathWithId(vendorsPath, id), party.toJson()), &Party::fromJson);
}

QCoro::Task<QJsonObject> ExpenseService::deleteVendor(qint64 id) {
    co_return mapAnswer(co_await HttpClient::instance().del(pathWithId(vendorsPath, id)));
}
