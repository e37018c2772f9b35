/*
 * Converts one invoice line to and from JSON and refuses a quantity outside the 64-bit integer
 * range. Amounts are taken as sent, not worked out from quantity and unit price.
 */
#include "shared/models/invoice_line.h"

#include "shared/json_record.h"

Line Line::fromJson(const QJsonObject& object) {
    Line line;
    line.product = json::requireRecord(object, QStringLiteral("product"), &Product::fromJson);
    line.desc = json::requireString(object, QStringLiteral("desc"));
    line.tax = json::requireRecord(object, QStringLiteral("tax"), &Tax::fromJson);
    line.sl = json::requireTruncatedInt(object, QStringLiteral("sl"));
    line.dt = json::requireDateTime(object, QStringLiteral("dt"));
    line.stockKeepingUnit = json::requireTruncatedInt(object, QStringLiteral("stock_keeping_unit"));
    // A missing code becomes an empty string, so toJson writes "" and not null.
    line.hsnSac = json::optionalString(object, QStringLiteral("hsn_sac")).value_or(QString());
    line.qt = json::requireNumber(object, QStringLiteral("qt"));
    // The quantity shows as a whole number: one that no 64-bit whole number holds cannot be right.
    if (!(line.qt >= -0x1p63 && line.qt < 0x1p63)) {
        // The negated condition also catches NaN, for which both comparisons are false. The lower
        // bound is included because -2^63 fits a qint64; the upper is excluded because the largest
        // qint64 is 2^63 - 1.
        throw JsonReadError(QStringLiteral("qt: expected a quantity that rounds to a 64-bit whole number"));
    }
    line.unitPrice = json::requireMoney(object, QStringLiteral("unit_price"));
    line.totalAmt = json::requireMoney(object, QStringLiteral("total_amt"));
    line.discount = json::requireMoney(object, QStringLiteral("discount"));
    line.taxSummery = json::requireRecordList(object, QStringLiteral("tax_summery"), &TaxSummery::fromJson);
    return line;
}

// Product::toJson does not return a QJsonObject itself, hence the extra toObject call on the
// product entry.
QJsonObject Line::toJson() const {
    return QJsonObject{
        {QStringLiteral("product"), product.toJson().toObject()},
        {QStringLiteral("desc"), desc},
        {QStringLiteral("tax"), tax.toJson()},
        {QStringLiteral("sl"), sl},
        {QStringLiteral("dt"), json::dateTimeText(dt)},
        {QStringLiteral("stock_keeping_unit"), stockKeepingUnit},
        {QStringLiteral("hsn_sac"), hsnSac},
        {QStringLiteral("qt"), qt},
        {QStringLiteral("unit_price"), unitPrice.toJsonNumber()},
        {QStringLiteral("total_amt"), totalAmt.toJsonNumber()},
        {QStringLiteral("discount"), discount.toJsonNumber()},
        {QStringLiteral("tax_summery"), json::recordListJson(taxSummery)},
    };
}
