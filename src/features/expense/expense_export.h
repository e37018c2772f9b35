#pragma once

#include "features/expense/expense_models.h"
#include "shared/models/py_tuple.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

// The label of the category code, "Uncategorized" when the configuration has none for it.
QString expenseCategoryLabel(const QList<PyTupleIntStr>& categories, qint64 code);
// The label of the payment-mode code, empty when the configuration has none for it.
QString expensePaymentModeLabel(const QList<PyTupleIntStr>& modes, qint64 code);

// The expenses as CSV: the header Date,Category,Vendor,Amount,Payment Mode,Notes,DovrelID, then one row per
// expense. Date, category, vendor, payment mode and notes are always quoted (line feeds in vendor and notes
// become blanks so a row stays on one line); the amount has two decimals (a currency's
// own three where it has them) and the id is bare.
QString expensesToCsv(const QList<Expense>& expenses, const QList<PyTupleIntStr>& categories,
                      const QList<PyTupleIntStr>& paymentModes);

// Every expense matching the query (range and filters), fetched a page of pageSize at a time until the
// backend's count is reached, so an export is never cut short.
QCoro::Task<QList<Expense>> fetchAllExpenses(QList<QPair<QString, QString>> query, int pageSize = 5000);
