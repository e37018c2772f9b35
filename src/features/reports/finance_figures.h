#pragma once

#include "core/money.h"
#include "features/reports/finance_data.h"
#include "shared/models/py_tuple.h"

#include <QList>
#include <QString>

struct UserConfig;

// What the finance overview and its PDF derive from a FinanceData: code labels, donut slices, the cash
// position by payment mode and the fixed colours. All sums are exact.

namespace finance_colors {
inline constexpr const char* moneyIn = "#360c65";
inline constexpr const char* moneyOut = "#E91E63";
inline constexpr const char* net = "#00E0BA";
inline constexpr const char* other = "#9e9c96";
inline constexpr const char* unsettled = "#fab219";
}  // namespace finance_colors

// The slice colour of position i (from 0), taken round a palette of seven.
QString financeSliceColor(qsizetype position);

// The built-in labels used when the configuration has no pair for a code.
enum class FinanceCodeKind { invoiceCategory, expenseCategory, paymentMode };

// The configuration's label of the code, else the built-in one of its kind, else "#" and the code.
QString financeLabelFor(const QList<PyTupleIntStr>& configured, qint64 code, FinanceCodeKind kind);

struct FinanceSlice {
    QString label;
    Money value;
    QString color;  // #RRGGBB
};

// Invoice categories with money, largest first, every one kept.
QList<FinanceSlice> financeInvoiceSlices(const FinanceData& data, const UserConfig& config);
// Expense categories with money, largest first: the first six, then "Other" with the rest summed.
QList<FinanceSlice> financeExpenseSlices(const FinanceData& data, const UserConfig& config);

// A slice's share of the card's total in whole percent; 0 when the total is not above 0.
int financeSharePercent(Money value, Money total);

// One payment mode of the cash position.
struct FinanceCashRow {
    qint64 code = 0;
    QString label;
    Money moneyIn;
    Money moneyOut;

    Money gross() const { return moneyIn.abs() + moneyOut.abs(); }
    Money net() const { return moneyIn - moneyOut; }
};

// Payment modes that moved money: Cash (code 1) first, the others by gross, largest first.
QList<FinanceCashRow> financeCashRows(const FinanceData& data, const UserConfig& config);

// "n bill"/"n bills" style counts.
QString financeCountText(qint64 count, const QString& singular, const QString& plural);
