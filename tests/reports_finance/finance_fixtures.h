/*
 * Builds the JSON bodies that the finance, food and breakfast tests feed to the parsers or to the
 * scripted backend. The finance and breakfast bodies also carry stray entries and days out of
 * order, and their totals agree with their parts.
 */
#pragma once

#include <QByteArray>
#include <QString>

// Answers of the finance, food and breakfast reports, as the backend writes them.
namespace finance_fixtures {

// The dates fill the period and two trend entries, so the trend arrives as last day, first day, a
// stray 7, then 2 March. Category 2 comes before 1, which shows whether arrival order is kept, and
// one trend day has plain numbers where the others have text.
inline QByteArray finance(const QString& from = QStringLiteral("2025-03-01"),
                          const QString& to = QStringLiteral("2025-03-03")) {
    return QStringLiteral(R"({"report_from": "%1T00:00:00", "report_to": "%2T23:59:00",
 "total_revenue": "1234.50", "total_invoices": 9,
 "aggregate": {"total": "1234.50", "tax": "120.40", "discount": "15.00"},
 "total_by_invoice_category": {"2": {"total": "900.00", "tax": "90.00", "discount": "10.00"},
   "1": {"total": "334.50", "tax": "30.40", "discount": "5.00"}, "4": {"total": "0.00", "tax": "0", "discount": "0"}},
 "payment_modes_sum": {"4": "700.00", "1": "200.00", "5": "134.50"},
 "total_expenses": "480.20",
 "total_by_expense_category": {"10": "120.00", "20": "60.20", "100": "300.00"},
 "expense_payment_modes_sum": {"1": "180.20", "3": "300.00"},
 "net_profit": "754.30",
 "cashflow_trend": [{"date": "%2", "revenue": "400", "expense": "100", "net": "300"},
   {"date": "%1", "revenue": "500.50", "expense": "380.20", "net": "120.30"}, 7,
   {"date": "2025-03-02", "revenue": 334, "expense": 0, "net": 334}],
 "total_unsettled_invoices": 1, "total_unsettled_amount": "210.00",
 "total_advance_deposits": 2, "advance_deposits_amount_sum": "150.00",
 "total_money_received": "1034.50", "total_expense_entries": 4,
 "money_received_from_invoice_balances": "20.00"})")
        .arg(from, to)
        .toUtf8();
}

// Item 999 is missing from the menus the tests set up; the values add up to 3000 + 375 + 120 =
// 3495.
inline QByteArray food() {
    return R"([{"menu_item": 501, "total_quantity": 12, "cancelled": 0, "complimentary": 2, "unit_price": "250.00", "total_sell": "3000.00"},
 {"menu_item": 502, "total_quantity": 30, "cancelled": 1, "complimentary": 0, "unit_price": "12.5", "total_sell": "375.00"},
 {"menu_item": 999, "total_quantity": 3, "cancelled": 0, "complimentary": 0, "unit_price": "40.00", "total_sell": "120.00"}])";
}

// The totals are the sums of the two day objects, such as 8 + 6 = 14 room nights; the x between
// them is no day.
inline QByteArray breakfast(const QString& start = QStringLiteral("2025-03-01"),
                            const QString& end = QStringLiteral("2025-03-31")) {
    return QStringLiteral(R"({"start": "%1", "end": "%2",
 "by_day": [{"date": "2025-03-02", "room_nights": 8, "adults": 12, "children": 3, "guest_covers": 15},
   "x", {"date": "2025-03-01", "room_nights": 6, "adults": 10, "children": 1, "guest_covers": 11}],
 "total_room_nights": 14, "total_adults": 22, "total_children": 4, "total_guest_covers": 26})")
        .arg(start, end)
        .toUtf8();
}

}  // namespace finance_fixtures
