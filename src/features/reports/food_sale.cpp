/*
 * Reads the per-dish sales rows of the food report and turns them into a total and a CSV text. The
 * rows carry only the dish's id, so the name is looked up in the session's dishes when the CSV is
 * written. Parsing is strict about the JSON type of each field, which leaves the later steps with
 * typed counts and exact amounts.
 */
#include "features/reports/food_sale.h"

#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/csv_writer.h"
#include "shared/number_text.h"

namespace {

// Prices arrive as decimal texts only; a JSON number in their place is an answer of another shape.
Money requireDecimalText(const QJsonObject& object, const QString& key) {
    // The string check comes first, so a number never reaches the Money parser; the key is passed
    // on to both steps.
    return Money::fromJson(json::requireString(object, key), key);
}

}  // namespace

// The values fill the struct by position. The four counts share one type, so swapping two lines
// here or in the struct would still compile and mix up the figures.
OrdersToKitchen OrdersToKitchen::fromJson(const QJsonObject& object) {
    return {json::requireInteger(object, QStringLiteral("menu_item")),
            json::requireInteger(object, QStringLiteral("total_quantity")),
            json::requireInteger(object, QStringLiteral("cancelled")),
            json::requireInteger(object, QStringLiteral("complimentary")),
            requireDecimalText(object, QStringLiteral("unit_price")),
            requireDecimalText(object, QStringLiteral("total_sell"))};
}

// A linear search in which the first dish with the id wins. The CSV runs it once per row.
QString foodSaleDishName(const QList<MenuItem>& dishes, qint64 menuItem) {
    for (const MenuItem& dish : dishes) {
        if (dish.id == menuItem) {
            return dish.name;
        }
    }
    return QStringLiteral("#%1").arg(menuItem);
}

// Adds the totals as they were received and does not work them out from unit price and quantity.
Money foodSaleTotal(const QList<OrdersToKitchen>& rows) {
    Money total;
    for (const OrdersToKitchen& row : rows) {
        total += row.totalSell;
    }
    return total;
}

QString ordersToKitchenCsv(const QList<OrdersToKitchen>& rows, const QList<MenuItem>& dishes) {
    using enum CsvColumn;
    // One kind per column, by position: the dish name is free text and the other five are values.
    // A new column has to be added here, in the header and in the row.
    CsvWriter writer({freeText, value, value, value, value, value});
    writer.addHeader({"Item / Dish", "Removed", "Complimentary", "Quantity Sold", "Unit Price", "Value"});
    for (const OrdersToKitchen& row : rows) {
        // The cells follow the header and not the struct, so the cancelled count comes first,
        // under "Removed", and the quantity sold comes after the complimentary count.
        writer.addRow({CsvCell::quoted(foodSaleDishName(dishes, row.menuItem)),
                       CsvCell::quoted(QString::number(row.cancelled)),
                       CsvCell::quoted(QString::number(row.complimentary)),
                       CsvCell::quoted(QString::number(row.totalQuantity)),
                       CsvCell::quoted(shortestDecimalText(row.unitPrice)),
                       CsvCell::quoted(shortestDecimalText(row.totalSell))});
    }
    return writer.toString();
}

// The bounds are formatted as they stand, with no change of time zone.
QString foodSaleCsvFileName(const ReportRange& range) {
    return QStringLiteral("dovrel_f&b_report_%1_%2.csv")
        .arg(pythonDateFmt.format(range.start), pythonDateFmt.format(range.end));
}
