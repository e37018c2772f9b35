// The period reports of the demo property: the finance overview of any period (every day with figures,
// many categories and payment modes, unsettled bills and advances), sales by dish and breakfast counts.
#include "demo_areas.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

// Builds three period reports (finance, food and breakfast) as JSON, computed from the dates
// alone, with no stored state or randomness, so the same period gives the same figures. answer()
// picks a builder by path, checks the period once for all three and then calls it, so the builders
// rely on valid dates in the right order. Money is reckoned in whole cents and becomes text
// through amount() as it is written out. In the finance report, split() divides totals into parts
// that add up to them exactly.
QString amount(qint64 cents) {
    // The sign is taken off first because integer division would lose it on small sums: -5 / 100
    // is 0, yet -5 must read "-0.05".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Believable but varying figures for one day, in cents.
qint64 dayRevenue(const QDate& day) {
    // The remainder scatters neighbouring days over a range of 90000, and Friday to Sunday add
    // 60000. A 1 January that falls on a Wednesday gives 180000 + 7919 = 187919, or 1879.19.
    return 180000 + (day.dayOfYear() * 7919 % 90000) + (day.dayOfWeek() >= 5 ? 60000 : 0);
}

qint64 dayExpense(const QDate& day) {
    // The first of a month carries an extra 250000, so such a day can close with a loss: 1 January
    // costs 294177, which against a revenue of 187919 nets "-1062.58".
    return 40000 + (day.dayOfYear() * 4177 % 70000) + (day.day() == 1 ? 250000 : 0);
}

// JSON keys are strings, so codes are converted; QJsonObject sorts its keys as text, and the order
// of the entries is not kept.
QJsonObject codeAmounts(const QList<QPair<int, qint64>>& entries) {
    QJsonObject object;
    for (const auto& [code, cents] : entries) {
        object.insert(QString::number(code), amount(cents));
    }
    return object;
}

// Splits a total by shares in per mille, the rest going to the first entry, so the parts add up exactly.
QList<QPair<int, qint64>> split(qint64 total, const QList<QPair<int, int>>& shares) {
    QList<QPair<int, qint64>> parts;
    qint64 given = 0;
    for (const auto& [code, perMille] : shares) {
        // Division drops fractions of a cent. For 1001 split 610/240/90/60 the parts are 610, 240,
        // 90 and 60, which leaves 1 cent over.
        const qint64 part = total * perMille / 1000;
        parts.append({code, part});
        given += part;
    }
    // The first part takes that leftover, 611 in the example. It would also absorb whatever the
    // shares lack to 1000, so a new share should be balanced by lowering another. The list must
    // not be empty.
    parts.first().second += total - given;
    return parts;
}

QByteArray finance(QDate start, QDate end) {
    QJsonArray trend;
    qint64 revenue = 0;
    qint64 expense = 0;
    // Both start and end are counted. The totals are summed from the same daily values as the
    // trend rows, so the rows add up to them.
    for (QDate day = start; day <= end; day = day.addDays(1)) {
        const qint64 in = dayRevenue(day);
        const qint64 out = dayExpense(day);
        revenue += in;
        expense += out;
        trend.append(QJsonObject{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                                 {QStringLiteral("revenue"), amount(in)},
                                 {QStringLiteral("expense"), amount(out)},
                                 {QStringLiteral("net"), amount(in - out)}});
    }
    const qint64 tax = revenue * 12 / 100;
    const qint64 discount = revenue * 2 / 100;
    QJsonObject categories;
    // Tax and discount are rounded down per category, so their sums can fall a few cents short of
    // the aggregate, which is rounded once; the category totals themselves match exactly.
    for (const auto& [code, cents] : split(revenue, {{1, 610}, {2, 240}, {3, 90}, {4, 60}})) {
        categories.insert(QString::number(code),
                          QJsonObject{{QStringLiteral("total"), amount(cents)},
                                      {QStringLiteral("tax"), amount(cents * 12 / 100)},
                                      {QStringLiteral("discount"), amount(cents * 2 / 100)}});
    }
    // Eight percent of revenue counts as unpaid. It is taken off before the payment modes are
    // split, so the modes add up to total_money_received and, together with the unsettled amount,
    // to total_revenue.
    const qint64 unsettled = revenue * 8 / 100;
    // Invoice and expense entry counts grow with the period, 11 and 3 a day, so a week shows 77
    // and 21. The unsettled and advance counts and the advance sums stay fixed whatever the
    // period.
    QJsonObject answer{
        {QStringLiteral("report_from"), start.startOfDay().toString(Qt::ISODate)},
        {QStringLiteral("report_to"), QDateTime(end, QTime(23, 59, 59)).toString(Qt::ISODate)},
        {QStringLiteral("total_revenue"), amount(revenue)},
        {QStringLiteral("total_invoices"), static_cast<qint64>(start.daysTo(end) + 1) * 11},
        {QStringLiteral("aggregate"), QJsonObject{{QStringLiteral("total"), amount(revenue)},
                                                  {QStringLiteral("tax"), amount(tax)},
                                                  {QStringLiteral("discount"), amount(discount)}}},
        {QStringLiteral("total_by_invoice_category"), categories},
        {QStringLiteral("payment_modes_sum"),
         codeAmounts(split(revenue - unsettled, {{1, 220}, {2, 430}, {3, 150}, {5, 120}, {10, 80}}))},
        {QStringLiteral("total_expenses"), amount(expense)},
        {QStringLiteral("total_by_expense_category"), codeAmounts(split(expense, {{100, 380},
                                                                                  {80, 170},
                                                                                  {10, 110},
                                                                                  {60, 90},
                                                                                  {70, 80},
                                                                                  {20, 60},
                                                                                  {110, 50},
                                                                                  {120, 40},
                                                                                  {3, 20}}))},
        {QStringLiteral("expense_payment_modes_sum"),
         codeAmounts(split(expense, {{3, 600}, {1, 300}, {2, 100}}))},
        {QStringLiteral("net_profit"), amount(revenue - expense)},
        {QStringLiteral("cashflow_trend"), trend},
        {QStringLiteral("total_unsettled_invoices"), 4},
        {QStringLiteral("total_unsettled_amount"), amount(unsettled)},
        {QStringLiteral("total_advance_deposits"), 3},
        {QStringLiteral("advance_deposits_amount_sum"), amount(45000)},
        {QStringLiteral("total_money_received"), amount(revenue - unsettled)},
        {QStringLiteral("total_expense_entries"), static_cast<qint64>(start.daysTo(end) + 1) * 3},
        {QStringLiteral("money_received_from_invoice_balances"), amount(12000)}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QByteArray food(QDate start, QDate end) {
    // Plus one because both ends count: a start equal to the end is one day.
    const qint64 days = start.daysTo(end) + 1;
    const struct {
        int dish;
        qint64 perDay;
        qint64 cancelled;
        qint64 complimentary;
        qint64 priceCents;
    } sales[] = {{501, 9, 0, 0, 650},
                 {502, 6, 0, 2, 900},
                 {503, 4, 1, 0, 850},
                 {504, 21, 0, 0, 280},
                 {505, 11, 0, 0, 420}};
    QJsonArray rows;
    for (const auto& sale : sales) {
        // Sales scale with the days, but cancelled and complimentary counts stay fixed and are not
        // taken off. Over 7 days dish 501 sells 9 * 7 = 63, for 63 * 650 = 40950 cents, or
        // "409.50".
        const qint64 quantity = sale.perDay * days;
        rows.append(QJsonObject{{QStringLiteral("menu_item"), sale.dish},
                                {QStringLiteral("total_quantity"), quantity},
                                {QStringLiteral("cancelled"), sale.cancelled},
                                {QStringLiteral("complimentary"), sale.complimentary},
                                {QStringLiteral("unit_price"), amount(sale.priceCents)},
                                {QStringLiteral("total_sell"), amount(sale.priceCents * quantity)}});
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

QByteArray breakfast(QDate start, QDate end) {
    QJsonArray days;
    qint64 nights = 0;
    qint64 adults = 0;
    qint64 children = 0;
    for (QDate day = start; day <= end; day = day.addDays(1)) {
        // Room nights run from 6 to 12. Half as many adults again are added, rounded down: 7
        // nights give 7 + 3 = 10 adults.
        const qint64 n = 6 + day.dayOfYear() % 7;
        const qint64 a = n + n / 2;
        // The weekend is Saturday and Sunday here, whereas dayRevenue() starts it on Friday.
        const qint64 c = day.dayOfWeek() >= 6 ? 3 : 1;
        nights += n;
        adults += a;
        children += c;
        days.append(QJsonObject{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                                {QStringLiteral("room_nights"), n},
                                {QStringLiteral("adults"), a},
                                {QStringLiteral("children"), c},
                                {QStringLiteral("guest_covers"), a + c}});
    }
    const QJsonObject answer{{QStringLiteral("start"), start.toString(Qt::ISODate)},
                             {QStringLiteral("end"), end.toString(Qt::ISODate)},
                             {QStringLiteral("by_day"), days},
                             {QStringLiteral("total_room_nights"), nights},
                             {QStringLiteral("total_adults"), adults},
                             {QStringLiteral("total_children"), children},
                             {QStringLiteral("total_guest_covers"), adults + children}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    if (request.method != QStringLiteral("GET")) {
        return std::nullopt;
    }
    using Builder = QByteArray (*)(QDate, QDate);
    // The builders share one signature, so the period check below is written once. Another path
    // returns nullopt before its dates are looked at.
    Builder build = nullptr;
    if (request.path == QStringLiteral("/api/report/finance")) {
        build = &finance;
    } else if (request.path == QStringLiteral("/api/report/food")) {
        build = &food;
    } else if (request.path == QStringLiteral("/api/report/breakfast")) {
        build = &breakfast;
    } else {
        return std::nullopt;
    }
    const QDate start = QDate::fromString(request.queryValue(QStringLiteral("start")), Qt::ISODate);
    const QDate end = QDate::fromString(request.queryValue(QStringLiteral("end")), Qt::ISODate);
    // A missing date parses as invalid and is refused too. A difference of 365 is allowed, which
    // makes 366 days with both ends, enough for a whole leap year; the limit also bounds the day
    // loops.
    if (!start.isValid() || !end.isValid() || end < start || start.daysTo(end) > 365) {
        return ScriptedReply::json(
            400, QJsonObject{{QStringLiteral("start"), QJsonArray{QStringLiteral("Enter a valid period.")}}});
    }
    ScriptedReply reply;
    reply.status = 200;
    // The builders return finished JSON bytes, so status and content type are set by hand here.
    reply.body = build(start, end);
    reply.contentType = "application/json";
    return reply;
}

// Hands over this file's answer(); the expenses file has a function of the same name, and the
// unnamed namespaces keep the two apart.
const DemoArea financeArea(&answer);

}  // namespace
