/*
 * Turns expenses into CSV text and gathers the full list to feed it. fetchAllExpenses walks the
 * backend's pages through ExpenseService and joins them; expensesToCsv then writes one row per
 * expense, resolving category and payment-mode codes through the two label functions. Those take
 * the configuration's lists as arguments, so nothing here keeps state between calls.
 */
#include "features/expense/expense_export.h"

#include "core/currency.h"
#include "core/utilities.h"
#include "features/expense/expense_services.h"
#include "shared/csv_writer.h"

namespace {

QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

QString expenseCategoryLabel(const QList<PyTupleIntStr>& categories, qint64 code) {
    for (const PyTupleIntStr& category : categories) {
        if (category.code == code) {
            return category.label;
        }
    }
    return QStringLiteral("Uncategorized");
}

QString expensePaymentModeLabel(const QList<PyTupleIntStr>& modes, qint64 code) {
    for (const PyTupleIntStr& mode : modes) {
        if (mode.code == code) {
            return mode.label;
        }
    }
    return {};
}

QString expensesToCsv(const QList<Expense>& expenses, const QList<PyTupleIntStr>& categories,
                      const QList<PyTupleIntStr>& paymentModes) {
    using enum CsvColumn;
    // The column kinds, the header names and the cells of a row match by position, so a new column
    // has to go in at the same place in all three.
    CsvWriter writer({value, freeText, freeText, value, freeText, freeText, value});
    writer.addHeader({"Date", "Category", "Vendor", "Amount", "Payment Mode", "Notes", "DovrelID"});
    for (const Expense& expense : expenses) {
        writer.addRow({
            CsvCell::quoted(longDateFmt.format(expense.date)),
            CsvCell::quoted(expenseCategoryLabel(categories, expense.category)),
            CsvCell::quoted(oneLine(expense.vendorName.value_or(QString()))),
            CsvCell(propertyAmountText(expense.amount)),
            CsvCell::quoted(expensePaymentModeLabel(paymentModes, expense.paymentMode)),
            CsvCell::quoted(oneLine(expense.notes.value_or(QString()))),
            CsvCell(QString::number(expense.id.value_or(0))),
        });
    }
    return writer.toString();
}

QCoro::Task<QList<Expense>> fetchAllExpenses(QList<QPair<QString, QString>> query, int pageSize) {
    QList<Expense> all;
    for (;;) {
        // Each round starts from the caller's query, so limit and offset appear once per request.
        QList<QPair<QString, QString>> pageQuery = query;
        pageQuery.append({QStringLiteral("limit"), QString::number(pageSize)});
        // The offset counts rows received, not pages asked for. With 12000 matches and pages of
        // 5000 the offsets are 0, 5000 and 10000, and the last 2000 rows reach the total.
        pageQuery.append({QStringLiteral("offset"), QString::number(all.size())});
        CrudPage<Expense> page = co_await ExpenseService::fetchExpenses(pageQuery);
        all.append(page.items);
        // An empty page ends the export too, so a count that overstates the rows cannot loop forever.
        if (page.items.isEmpty() || all.size() >= page.total.value_or(0)) {
            co_return all;
        }
    }
}
