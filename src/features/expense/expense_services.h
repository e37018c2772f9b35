#pragma once

#include "features/expense/expense_models.h"
#include "shared/crud_grid_paging.h"
#include "shared/models/party.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QVariantMap>

// The REST client of the property's expenses and vendors under /api/expense/.
class ExpenseService {
public:
    // GET /api/expense/ with the query as given, in its order; the page and the total that match.
    static QCoro::Task<CrudPage<Expense>> fetchExpenses(QList<QPair<QString, QString>> query);
    // GET /api/expense/vendor/ with the arguments as query parameters (none: the backend's default page).
    static QCoro::Task<CrudPage<Party>> fetchVendors(QVariantMap args = {});
    static QCoro::Task<Expense> createExpense(Expense expense);
    // PUT /api/expense/<id>/: the id travels in the path only.
    static QCoro::Task<Expense> updateExpense(Expense expense, qint64 id);
    static QCoro::Task<QJsonObject> deleteExpense(qint64 id);
    static QCoro::Task<Party> createVendor(Party party);
    static QCoro::Task<Party> updateVendor(Party party, qint64 id);
    static QCoro::Task<QJsonObject> deleteVendor(qint64 id);
};
