/*
 * Builds the JSON body that updates an invoice, pairing its lines with their changed values by
 * position.
 */
#include "features/invoices/invoice_update_body.h"

#include "core/utilities.h"

#include <QJsonArray>

// The conversion must come first because the "Z" is appended as plain text: without it a local
// 20:30 would be sent as 20:30 UTC.
QString lineDateText(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('Z');
}

QJsonObject invoiceUpdateBody(const QString& title, const QDateTime& docDate, double discountRate,
                              const QList<Line>& lines, const QList<LineChange>& changes) {
    QJsonArray lineObjects;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // A line beyond the end of changes is sent with its present values: with three lines and
        // two changes the third keeps its quantity and price.
        const LineChange change = i < changes.size() ? changes[i] : LineChange{line.qt, line.unitPrice};
        // Product, tax, discount flag and date are taken from the line itself; a change covers
        // only quantity and price.
        lineObjects.append(QJsonObject{{QStringLiteral("product_id"), line.product.id},
                                       {QStringLiteral("quantity"), change.quantity},
                                       {QStringLiteral("unit_price"), change.unitPrice.toJsonNumber()},
                                       {QStringLiteral("tax_id"), line.tax.id},
                                       {QStringLiteral("apply_discount"), line.product.applyDiscount},
                                       {QStringLiteral("date"), lineDateText(line.dt)}});
    }
    return QJsonObject{{QStringLiteral("title"), title},
                       {QStringLiteral("doc_date"), pythonDateTimeFmt.format(docDate.toLocalTime())},
                       {QStringLiteral("discount_rt"), discountRate},
                       {QStringLiteral("lines"), lineObjects}};
}
