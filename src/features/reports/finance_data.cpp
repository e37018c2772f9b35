/*
 * Turns the JSON of the finance report into FinanceData, and converts between period presets and
 * date ranges. The maps keyed by code go through readCodeMap(), which takes the key order from a
 * JsonKeyOrder that follows the JSON object down through child(). A strict field that cannot be
 * read throws and ends the whole reading, while the trend is sorted only after all its points are
 * in.
 */
#include "features/reports/finance_data.h"

#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/json_key_order.h"

#include <QJsonArray>

#include <algorithm>
#include <functional>
#include <optional>

// Both end days count, so a range that starts and ends on the same day gives 0 + 1 = 1.
int reportRangeDays(const ReportRange& range) {
    return calendarDaysBetween(range.start, range.end) + 1;
}

namespace {

// Keys of the object in the answer's order, each paired with its code; keys that are not codes are dropped.
template <typename V>
CodeMap<V> readCodeMap(const QJsonValue& value, const JsonKeyOrder& order,
                       const std::function<std::optional<V>(const QJsonValue&)>& read) {
    CodeMap<V> map;
    if (!value.isObject()) {
        return map;
    }
    const QJsonObject object = value.toObject();
    // QJsonObject sorts its keys as text, which would put "10" before "2"; the order therefore has
    // to come from outside the object.
    for (const QString& key : order.orderedKeys(object)) {
        bool whole = false;
        // Spaces around a code are accepted, so " 4 " reads as 4, while "1.5" or "room" fails and
        // the entry is left out.
        const qint64 code = key.trimmed().toLongLong(&whole);
        if (!whole) {
            continue;
        }
        // The reader decides whether an entry stays: an empty result drops it.
        if (std::optional<V> entry = read(object.value(key))) {
            map.append({code, *entry});
        }
    }
    return map;
}

// Only an absent count becomes 0 here; an error thrown by optionalInteger() passes on to the
// caller.
qint64 financeCountOrZero(const QJsonObject& object, const QString& key) {
    return json::optionalInteger(object, key).value_or(0);
}

}  // namespace

CodeMap<Money> codeAmountMap(const QJsonValue& value, const JsonKeyOrder& order) {
    // The reader gives a value for each entry, so an unreadable amount stays in the map as 0 and
    // its code is not lost.
    return readCodeMap<Money>(value, order,
                              [](const QJsonValue& entry) { return std::optional(lenientAmount(entry)); });
}

TotalTaxDiscount TotalTaxDiscount::fromJson(const QJsonValue& value) {
    // toObject() gives an empty object for anything else, so the three lookups find nothing and
    // read as 0.
    const QJsonObject object = value.toObject();
    return {lenientAmount(object.value(QStringLiteral("total"))),
            lenientAmount(object.value(QStringLiteral("tax"))),
            lenientAmount(object.value(QStringLiteral("discount")))};
}

CashflowPoint CashflowPoint::fromJson(const QJsonObject& object) {
    return {json::requireDateTime(object, QStringLiteral("date")),
            lenientAmount(object.value(QStringLiteral("revenue"))),
            lenientAmount(object.value(QStringLiteral("expense"))),
            lenientAmount(object.value(QStringLiteral("net")))};
}

bool FinanceData::isEmpty() const {
    // Points that are all zero still count as content, and the unsettled and deposit amounts are
    // not looked at.
    return cashflowTrend.isEmpty() && totalRevenue.isZero() && totalExpenses.isZero();
}

FinanceData FinanceData::fromJson(const QJsonObject& object, const JsonKeyOrder& order) {
    FinanceData data;
    data.reportFrom = json::requireDateTime(object, QStringLiteral("report_from"));
    data.reportTo = json::requireDateTime(object, QStringLiteral("report_to"));
    data.totalRevenue = lenientAmount(object.value(QStringLiteral("total_revenue")));
    data.totalInvoices = financeCountOrZero(object, QStringLiteral("total_invoices"));
    data.aggregate = TotalTaxDiscount::fromJson(object.value(QStringLiteral("aggregate")));
    const QString byCategory = QStringLiteral("total_by_invoice_category");
    data.totalByInvoiceCategory =
        readCodeMap<TotalTaxDiscount>(object.value(byCategory), order.child(byCategory),
                                      [](const QJsonValue& entry) -> std::optional<TotalTaxDiscount> {
                                          // Checked here because TotalTaxDiscount::fromJson()
                                          // would turn such an entry into three zeros, and the
                                          // category would appear with no amounts instead of being
                                          // dropped.
                                          if (!entry.isObject()) {
                                              return std::nullopt;
                                          }
                                          return TotalTaxDiscount::fromJson(entry);
                                      });
    // One key picks both the value and its key order, so the two cannot come from different parts
    // of the answer.
    const auto amounts = [&](const QString& key) {
        return codeAmountMap(object.value(key), order.child(key));
    };
    data.paymentModesSum = amounts(QStringLiteral("payment_modes_sum"));
    data.totalExpenses = lenientAmount(object.value(QStringLiteral("total_expenses")));
    data.totalByExpenseCategory = amounts(QStringLiteral("total_by_expense_category"));
    data.expensePaymentModesSum = amounts(QStringLiteral("expense_payment_modes_sum"));
    data.netProfit = lenientAmount(object.value(QStringLiteral("net_profit")));
    const QJsonValue trend = object.value(QStringLiteral("cashflow_trend"));
    if (trend.isArray()) {
        const QJsonArray points = trend.toArray();
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (!points.at(i).isObject()) {
                continue;
            }
            try {
                data.cashflowTrend.append(CashflowPoint::fromJson(points.at(i).toObject()));
            } catch (const JsonReadError& error) {
                // The position is the one in the answer, since sorting comes later: a bad date in
                // the first element is reported under "cashflow_trend[0].".
                throw JsonReadError(QStringLiteral("cashflow_trend[%1].%2").arg(i).arg(error.message()));
            }
        }
    }
    // Stable, so points with the same date keep the answer's order.
    std::stable_sort(data.cashflowTrend.begin(), data.cashflowTrend.end(),
                     [](const CashflowPoint& a, const CashflowPoint& b) { return a.date < b.date; });
    data.totalUnsettledInvoices = financeCountOrZero(object, QStringLiteral("total_unsettled_invoices"));
    data.totalUnsettledAmount = lenientAmount(object.value(QStringLiteral("total_unsettled_amount")));
    data.totalAdvanceDeposits = financeCountOrZero(object, QStringLiteral("total_advance_deposits"));
    data.advanceDepositsAmountSum =
        lenientAmount(object.value(QStringLiteral("advance_deposits_amount_sum")));
    data.totalMoneyReceived = lenientAmount(object.value(QStringLiteral("total_money_received")));
    // The value is not kept. The call remains for its check, so that an unreadable count here
    // fails the answer like the other counts do.
    json::optionalInteger(object, QStringLiteral("total_expense_entries"));
    return data;
}

ReportRange rangeForPreset(RangePreset preset, QDate today) {
    switch (preset) {
        case RangePreset::thisWeek:
            // On a Thursday, day 4, this goes back three days to Monday; on a Monday it gives
            // today alone.
            return {today.addDays(1 - today.dayOfWeek()), today};
        case RangePreset::thisMonth:
            return {QDate(today.year(), today.month(), 1), today};
        case RangePreset::today:
        case RangePreset::custom:
            // A custom period has no dates of its own here, so it shares the single day of today.
            break;
    }
    return {today, today};
}

RangePreset presetForRange(const ReportRange& range, QDate today) {
    // The order settles ties. On a Monday, today and this week are the same range and today wins;
    // in a month that begins on a Monday, this week wins over this month until that first week
    // ends.
    for (RangePreset preset : {RangePreset::today, RangePreset::thisWeek, RangePreset::thisMonth}) {
        if (rangeForPreset(preset, today) == range) {
            return preset;
        }
    }
    return RangePreset::custom;
}
