#pragma once

#include "core/money.h"
#include "features/reports/report_range.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>

class JsonKeyOrder;

// Amounts of the finance summary keyed by an integer code (invoice category, expense category, payment
// mode), in the order the answer wrote them.
template <typename V>
using CodeMap = QList<QPair<qint64, V>>;

// Totals of a group of invoices. Missing amounts read as 0.
struct TotalTaxDiscount {
    Money total;
    Money tax;
    Money discount;

    // Null (or anything that is not an object) gives three zeros.
    static TotalTaxDiscount fromJson(const QJsonValue& value);
};

// One day of the cashflow chart, or one week or month once summed.
struct CashflowPoint {
    QDateTime date;
    Money revenue;
    Money expense;  // money out, a positive amount
    Money net;

    static CashflowPoint fromJson(const QJsonObject& object);
};

// The finance summary of one period (GET /api/report/finance). Amounts are read leniently: absent, null or
// unreadable amounts count as 0. Dates and counts are strict: an unreadable one fails the whole answer.
struct FinanceData {
    QDateTime reportFrom;
    QDateTime reportTo;
    Money totalRevenue;
    qint64 totalInvoices = 0;
    TotalTaxDiscount aggregate;
    CodeMap<TotalTaxDiscount> totalByInvoiceCategory;
    CodeMap<Money> paymentModesSum;
    Money totalExpenses;
    CodeMap<Money> totalByExpenseCategory;
    CodeMap<Money> expensePaymentModesSum;
    Money netProfit;
    QList<CashflowPoint> cashflowTrend;  // sorted by date, earliest first
    qint64 totalUnsettledInvoices = 0;
    Money totalUnsettledAmount;
    qint64 totalAdvanceDeposits = 0;
    Money advanceDepositsAmountSum;
    Money totalMoneyReceived;

    // No points, and no money in or out at all.
    bool isEmpty() const;

    // Throws JsonReadError naming the key for a date or count that cannot be read. The key order keeps the
    // code-keyed maps in the order the answer wrote them.
    static FinanceData fromJson(const QJsonObject& object, const JsonKeyOrder& order);
};

// A JSON object of code texts to lenient amounts: keys that are not whole numbers are dropped, anything that
// is not an object gives an empty map. Entries keep the answer's order.
CodeMap<Money> codeAmountMap(const QJsonValue& value, const JsonKeyOrder& order);

// The period presets of the finance overview, in the order of its selector.
enum class RangePreset { today, thisWeek, thisMonth, custom };

// Today to today (today and custom), this week's Monday to today, or the month's first day to today.
ReportRange rangeForPreset(RangePreset preset, QDate today);
// The first of today, this week and this month whose range equals the given one; custom when none does.
RangePreset presetForRange(const ReportRange& range, QDate today);

// The finance overview asks for at most this many days at a time.
inline constexpr int financeMaxRangeDays = 100;
