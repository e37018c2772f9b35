#pragma once

#include "core/money.h"
#include "features/reports/report_range.h"
#include "shared/models/menu_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One dish's sales over a range (an element of GET /api/report/food). Counts are JSON integers (a number with
// a fraction is refused), prices decimal texts (a number is refused).
struct OrdersToKitchen {
    qint64 menuItem = 0;
    qint64 totalQuantity = 0;
    qint64 cancelled = 0;
    qint64 complimentary = 0;
    Money unitPrice;
    Money totalSell;

    static OrdersToKitchen fromJson(const QJsonObject& object);
};

// The food sales report asks for at most this many days at a time.
inline constexpr int foodSaleMaxRangeDays = 120;

// The dish's name from the session's dishes; "#" and the id for a dish the session does not know (deleted
// since the sale).
QString foodSaleDishName(const QList<MenuItem>& dishes, qint64 menuItem);
// The sum of total_sell over the rows, exact.
Money foodSaleTotal(const QList<OrdersToKitchen>& rows);

// The CSV of the rows in the answer's order: an unquoted header, then every value quoted (quotes doubled),
// prices as their shortest decimal text ("250.0").
QString ordersToKitchenCsv(const QList<OrdersToKitchen>& rows, const QList<MenuItem>& dishes);
// "dovrel_f&b_report_<start>_<end>.csv".
QString foodSaleCsvFileName(const ReportRange& range);
