/*
 * Checks the rules behind the finance, food and breakfast reports without any window: how answers
 * are parsed, how periods and cashflow points are grouped and scaled, and what goes into the
 * charts, the PDF and the CSV files. Fixture text is parsed into report data, which then goes to
 * the slice, row, PDF and CSV functions. The finance parser takes amounts leniently but fails on
 * unreadable dates and counts, while food rows are strict about amounts too. PDF output is read
 * back as text through the Poppler tools.
 */
#include "core/json_read.h"
#include "features/reports/breakfast_report.h"
#include "features/reports/cashflow_rules.h"
#include "features/reports/finance_data.h"
#include "features/reports/finance_figures.h"
#include "features/reports/finance_report.h"
#include "features/reports/food_sale.h"
#include "finance_fixtures.h"
#include "pdf_tools.h"
#include "session/user_config.h"
#include "shared/json_key_order.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

using namespace finance_fixtures;

// The text is passed on twice, as an object and as a key order, because QJsonObject sorts its keys
// and so loses the order in which they arrived.
FinanceData read(const QByteArray& text) {
    return FinanceData::fromJson(QJsonDocument::fromJson(text).object(), JsonKeyOrder::fromText(text));
}

Money money(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// Net is set on its own instead of being derived from the other two, so a test can tell a carried
// net from a recomputed one.
CashflowPoint point(QDate day, double revenue, double expense, double net = 0) {
    return {day.startOfDay(), *Money::fromDouble(revenue), *Money::fromDouble(expense),
            *Money::fromDouble(net)};
}

// Names only invoice type 2 and payment mode 4; labels for other codes, such as Restaurant or
// Cash, have to come from elsewhere than this configuration.
UserConfig config() {
    UserConfig config;
    config.orgCountry = "US";
    config.orgNameHotel = "Seaside Inn";
    config.invoiceTypes = {{2, "Rooms"}};
    config.paymentModes = {{4, "Card"}};
    return config;
}

}  // namespace

TEST(FinanceData, LenientAmountsAndCodeKeys) {
    const struct {
        QJsonValue value;
        const char* expected;
    } amounts[] = {{QJsonValue("1250.50"), "1250.50"},
                   {QJsonValue(1250.5), "1250.50"},
                   {QJsonValue("n/a"), "0"},
                   {QJsonValue(QJsonValue::Undefined), "0"},
                   {QJsonValue(QJsonValue::Null), "0"},
                   {QJsonValue(true), "0"}};
    for (const auto& entry : amounts) {
        QJsonObject answer = QJsonDocument::fromJson(finance()).object();
        answer.insert("total_revenue", entry.value);
        if (entry.value.isUndefined()) {
            answer.remove("total_revenue");
        }
        EXPECT_EQ(FinanceData::fromJson(answer, {}).totalRevenue, money(entry.expected)) << entry.expected;
    }

    const QByteArray keys = R"({"7": "1.5", "x": "3", " 12": 2, "3": "y"})";
    const CodeMap<Money> map =
        codeAmountMap(QJsonDocument::fromJson(keys).object(), JsonKeyOrder::fromText(keys));
    // The key x is no code and is dropped, the key with a leading space is read as 12, and the
    // unreadable amount y counts as zero. The result keeps the order 7, 12, 3 of the text.
    EXPECT_EQ(map, (CodeMap<Money>{{7, money("1.5")}, {12, money("2")}, {3, Money()}}));
    EXPECT_TRUE(codeAmountMap(QJsonArray{1, 2}, {}).isEmpty());
    EXPECT_TRUE(codeAmountMap(QJsonValue(), {}).isEmpty());
}

TEST(FinanceData, ReadsTheAnswerKeepingArrivalOrderAndSortingTheTrend) {
    const FinanceData data = read(finance());
    EXPECT_EQ(data.reportFrom, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_EQ(data.totalInvoices, 9);
    EXPECT_EQ(data.aggregate.tax, money("120.40"));
    ASSERT_EQ(data.totalByInvoiceCategory.size(), 3);
    EXPECT_EQ(data.totalByInvoiceCategory.at(0).first, 2);
    EXPECT_EQ(data.totalByInvoiceCategory.at(1).first, 1);
    EXPECT_EQ(data.paymentModesSum.at(0), qMakePair(qint64(4), money("700")));
    // Four entries arrive, but the bare 7 is not an object and is skipped.
    ASSERT_EQ(data.cashflowTrend.size(), 3);
    EXPECT_EQ(data.cashflowTrend.at(0).date.date(), QDate(2025, 3, 1));
    EXPECT_EQ(data.cashflowTrend.at(2).date.date(), QDate(2025, 3, 3));
    EXPECT_EQ(data.cashflowTrend.at(1).revenue, money("334"));
    EXPECT_FALSE(data.isEmpty());

    QJsonObject answer = QJsonDocument::fromJson(finance()).object();
    answer.remove("aggregate");
    answer.insert("total_by_invoice_category", QJsonObject{{"1", 5}, {"2", QJsonObject{{"total", "3"}}}});
    answer.insert("payment_modes_sum", QJsonArray{1});
    answer.insert("cashflow_trend", QJsonArray{});
    answer.insert("total_revenue", "0");
    answer.insert("total_expenses", 0);
    const FinanceData bare = FinanceData::fromJson(answer, {});
    EXPECT_EQ(bare.aggregate.total, Money());
    EXPECT_EQ(bare.totalByInvoiceCategory.size(), 1);
    EXPECT_TRUE(bare.paymentModesSum.isEmpty());
    // The answer counts as empty although it still has an invoice category and a net profit: zero
    // revenue, zero expenses and an empty trend are enough.
    EXPECT_TRUE(bare.isEmpty());
    answer.insert("cashflow_trend", QJsonArray{QJsonObject{{"date", "2025-03-01"}}});
    EXPECT_FALSE(FinanceData::fromJson(answer, {}).isEmpty());
}

TEST(FinanceData, UnreadableDatesAndCountsFailTheAnswer) {
    // Counts must be whole JSON numbers, so both 2.5 and the text 3 fail; a bad date inside the
    // trend fails the whole answer as well.
    const QList<QPair<QString, QJsonValue>> broken{
        {"report_from", "next tuesday"},
        {"report_to", QJsonValue()},
        {"total_invoices", 2.5},
        {"total_unsettled_invoices", "3"},
        {"cashflow_trend", QJsonArray{QJsonObject{{"date", "soon"}}}}};
    for (const auto& [key, value] : broken) {
        QJsonObject answer = QJsonDocument::fromJson(finance()).object();
        answer.insert(key, value);
        EXPECT_THROW(FinanceData::fromJson(answer, {}), JsonReadError) << key.toStdString();
    }
}

TEST(FinancePeriod, PresetsAndRangeDays) {
    const QDate monday(2025, 3, 10);
    // On a Monday, today and this week cover the same single day, and today wins.
    EXPECT_EQ(presetForRange({monday, monday}, monday), RangePreset::today);
    EXPECT_EQ(rangeForPreset(RangePreset::thisWeek, monday), (ReportRange{monday, monday}));
    // The 16th is a Sunday, the last day of the week that began on Monday the 10th.
    EXPECT_EQ(rangeForPreset(RangePreset::thisWeek, QDate(2025, 3, 16)),
              (ReportRange{monday, QDate(2025, 3, 16)}));
    const QDate wednesday(2025, 3, 12);
    EXPECT_EQ(rangeForPreset(RangePreset::thisMonth, wednesday), (ReportRange{QDate(2025, 3, 1), wednesday}));
    EXPECT_EQ(presetForRange({QDate(2025, 3, 1), wednesday}, wednesday), RangePreset::thisMonth);
    EXPECT_EQ(presetForRange({monday, wednesday}, wednesday), RangePreset::thisWeek);
    EXPECT_EQ(presetForRange({QDate(2025, 3, 2), wednesday}, wednesday), RangePreset::custom);
    // A month that began on this week's Monday gives this week first.
    EXPECT_EQ(presetForRange({QDate(2025, 9, 1), QDate(2025, 9, 3)}, QDate(2025, 9, 3)),
              RangePreset::thisWeek);
    EXPECT_EQ(rangeForPreset(RangePreset::custom, wednesday), (ReportRange{wednesday, wednesday}));

    EXPECT_EQ(reportRangeDays({wednesday, wednesday}), 1);
    // Both ends count: 31 + 28 + 31 + 10 = 100.
    EXPECT_EQ(reportRangeDays({QDate(2025, 1, 1), QDate(2025, 4, 10)}), 100);
    // Across the spring clock change the days still count by the calendar.
    EXPECT_EQ(reportRangeDays({QDate(2025, 3, 29), QDate(2025, 3, 31)}), 3);
}

TEST(CashflowRules, GranularityBucketsAndNet) {
    // The limits are inclusive: up to 31 days gives daily points, 32 to 130 weekly ones, and from
    // 131 monthly ones.
    EXPECT_EQ(cashflowGranularity(31), CashflowGranularity::daily);
    EXPECT_EQ(cashflowGranularity(32), CashflowGranularity::weekly);
    EXPECT_EQ(cashflowGranularity(130), CashflowGranularity::weekly);
    EXPECT_EQ(cashflowGranularity(131), CashflowGranularity::monthly);

    const QDateTime sunday(QDate(2025, 3, 9), QTime(18, 0));
    // Weeks are keyed by their Monday, so Sunday the 9th falls back to the 3rd and the next day
    // opens a new bucket.
    EXPECT_EQ(cashflowBucketKey(sunday, CashflowGranularity::weekly), QDate(2025, 3, 3));
    EXPECT_EQ(cashflowBucketKey(sunday.addDays(1), CashflowGranularity::weekly), QDate(2025, 3, 10));
    EXPECT_EQ(cashflowBucketKey(sunday, CashflowGranularity::monthly), QDate(2025, 3, 1));
    EXPECT_EQ(cashflowBucketKey(sunday, CashflowGranularity::daily), QDate(2025, 3, 9));

    const QList<CashflowPoint> points{point(QDate(2025, 3, 9), 100.10, 30, 999),
                                      point(QDate(2025, 3, 10), 50, 80, 1),
                                      point(QDate(2025, 3, 11), 0.20, 0.10, 1)};
    const QList<CashflowPoint> weeks = cashflowBucketPoints(points, CashflowGranularity::weekly);
    ASSERT_EQ(weeks.size(), 2);
    EXPECT_EQ(weeks.at(0).date.date(), QDate(2025, 3, 3));
    // A bucket's net is revenue less expense, 100.10 - 30 = 70.10, and the point's own 999 is
    // ignored. The second week gives 50.20 - 80.10 = -29.90.
    EXPECT_EQ(weeks.at(0).net, money("70.10"));
    EXPECT_EQ(weeks.at(1).revenue, money("50.20"));
    EXPECT_EQ(weeks.at(1).net, money("-29.90"));
    // Daily points are not merged and keep the net they came with.
    EXPECT_EQ(cashflowBucketPoints(points, CashflowGranularity::daily).at(0).net, money("999"));
}

TEST(CashflowRules, ScaleBarsLabelsAndTexts) {
    const CashflowScale scale = cashflowScale({point(QDate(2025, 3, 1), 1000, 500, 500)});
    // Both ends get 12 percent of headroom: 1000 * 1.12 = 1120, and the expense of 500, drawn
    // below zero, gives -560. The span of 1680 in four steps makes the interval 420.
    EXPECT_DOUBLE_EQ(scale.maxY, 1120);
    EXPECT_DOUBLE_EQ(scale.minY, -560);
    EXPECT_DOUBLE_EQ(scale.interval, 420);
    QStringList labels;
    for (double value : cashflowAxisLabelValues(scale)) {
        labels.append(cashflowCompactAxis(value));
    }
    // Labels are the lower end plus the multiples of the interval inside the range; 1260 would lie
    // above 1120 and is left out.
    EXPECT_EQ(labels, QStringList({"-560", "-420", "0", "420", "840"}));

    const CashflowScale flat = cashflowScale({point(QDate(2025, 3, 1), 0, 0, 0)});
    // With nothing above zero the top is taken as 1 before the headroom, so the scale keeps some
    // height.
    EXPECT_DOUBLE_EQ(flat.maxY, 1.12);
    EXPECT_DOUBLE_EQ(flat.minY, 0);
    EXPECT_DOUBLE_EQ(cashflowScale({point(QDate(2025, 3, 1), 0, 40, -40)}).maxY, 1.12);

    const QList<QPair<int, int>> widths{{1, 12}, {6, 12}, {7, 8}, {12, 8}, {13, 6}, {20, 6}, {21, 4}};
    for (const auto& [count, width] : widths) {
        EXPECT_EQ(cashflowBarWidth(count), width) << count;
    }
    // The step is the count divided by 8, rounded up and at least 1: 17 points give 3, 31 give 4.
    const QList<QPair<int, int>> steps{{1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}, {31, 4}, {0, 1}};
    for (const auto& [count, step] : steps) {
        EXPECT_EQ(cashflowLabelStep(count), step) << count;
    }
    EXPECT_FALSE(cashflowShowsNetLine(1));
    EXPECT_TRUE(cashflowShowsNetLine(2));
    EXPECT_TRUE(cashflowShowsNetDots(20));
    EXPECT_FALSE(cashflowShowsNetDots(21));

    const QList<QPair<double, QString>> compact{{950, "950"},     {1500, "1.5k"},    {25000, "25k"},
                                                {-1500, "-1.5k"}, {2500000, "2.5M"}, {12000000, "12M"}};
    for (const auto& [amount, text] : compact) {
        EXPECT_EQ(cashflowCompactAxis(amount), text) << amount;
    }
    EXPECT_EQ(cashflowTooltipMoney(999.4), "999");
    EXPECT_EQ(cashflowTooltipMoney(1500), "1.5k");
    EXPECT_EQ(cashflowDomainLabel(QDate(2025, 3, 7).startOfDay(), CashflowGranularity::daily), "3/7");
    EXPECT_EQ(cashflowDomainLabel(QDate(2025, 1, 1).startOfDay(), CashflowGranularity::monthly), "Jan");
}

TEST(FinanceFigures, SlicesLabelsAndCashRows) {
    FinanceData data = read(finance());
    // Nine categories are more than the chart shows. The six largest, 80 down to 30, keep their
    // own slices, and the rest add up as 20.10 + 5 = 25.10, where the 0.004 leaves no trace.
    data.totalByExpenseCategory = {{10, money("5")},  {20, money("80")},    {30, money("70")},
                                   {40, money("60")}, {50, money("50")},    {60, money("40")},
                                   {12, money("30")}, {70, money("20.10")}, {80, money("0.004")}};
    const QList<FinanceSlice> expenses = financeExpenseSlices(data, config());
    ASSERT_EQ(expenses.size(), 7);
    EXPECT_EQ(expenses.at(0).label, "Water");
    EXPECT_EQ(expenses.at(5).label, "#12");
    EXPECT_EQ(expenses.at(6).label, "Other");
    EXPECT_EQ(expenses.at(6).value, money("25.10"));
    EXPECT_EQ(expenses.at(6).color, "#9e9c96");
    data.totalByExpenseCategory.resize(6);
    EXPECT_EQ(financeExpenseSlices(data, config()).size(), 6);

    const QList<FinanceSlice> invoices = financeInvoiceSlices(data, config());
    ASSERT_EQ(invoices.size(), 2);
    EXPECT_EQ(invoices.at(0).label, "Rooms");
    EXPECT_EQ(invoices.at(1).label, "Restaurant");
    EXPECT_EQ(invoices.at(1).color, "#F45B26");
    EXPECT_EQ(financeSliceColor(7), "#9929EA");
    // 900 / 1234.50 is 72.9 percent, rounded to 73; the zero total below gives 0 instead of a
    // division by zero.
    EXPECT_EQ(financeSharePercent(money("900"), money("1234.50")), 73);
    EXPECT_EQ(financeSharePercent(money("900"), Money()), 0);

    data.paymentModesSum = {{4, money("700")}, {1, money("2")}, {9, Money()}};
    data.expensePaymentModesSum = {{1, money("1")}, {9, money("0.004")}, {3, money("900")}};
    const QList<FinanceCashRow> rows = financeCashRows(data, config());
    // Mode 9 has nothing in and 0.004 out and is dropped. Mode 3 appears only among expenses yet
    // still gets a row, with 0 - 900 as its net. The rows come as 1, 3, 4, not in arrival order.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).label, "Cash");
    EXPECT_EQ(rows.at(1).label, "Wire transfer");
    EXPECT_EQ(rows.at(1).net(), money("-900"));
    EXPECT_EQ(rows.at(2).label, "Card");
}

TEST(FinanceReport, ReadsBackWithTitleFiguresAndTables) {
    FinanceData data = read(finance());
    data.totalUnsettledInvoices = 0;
    const QByteArray pdf = await(printableFinanceReport(data, config()));
    EXPECT_TRUE(poppler("pdfinfo", pdf).contains(QRegularExpression("Title:\\s+dovrel-finance-report\\n")));
    QString text = poppler("pdftotext", pdf, {"-layout"});
    // The layout mode pads table cells with spaces; squeezing them to one lets a whole row be
    // matched as one string.
    text.replace(QRegularExpression("[ \\t]+"), " ");
    for (const char* expected :
         {"Finance Report", "Seaside Inn", "Mar 1 00:00 to Mar 3 23:59", "$1,234.50", "Unsettled (0)",
          "Advances held (2)", "Where it came from", "Rooms $900.00 $90.00", "Hall $0.00", "Where it went",
          "Staff salaries $300.00"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The larger expense is listed first, 300.00 before 120.00, though it arrives last.
    EXPECT_LT(text.indexOf("Staff salaries"), text.indexOf("Electricity"));
    EXPECT_EQ(financeReportFileName(data), "dovrel-finance-report-2025-03-01_2025-03-03.pdf");

    data.totalByExpenseCategory.clear();
    data.totalByInvoiceCategory.clear();
    const QString bare = poppler("pdftotext", await(printableFinanceReport(data, config())));
    // Without expense categories their table goes entirely, while the income part keeps its
    // heading and its total.
    EXPECT_FALSE(bare.contains("Where it went"));
    EXPECT_TRUE(bare.contains("Where it came from"));
    EXPECT_TRUE(bare.contains("Total received"));
}

TEST(FoodSales, ReadsStrictlyAndWritesTheCsv) {
    const QJsonArray answer = QJsonDocument::fromJson(food()).array();
    QList<OrdersToKitchen> rows;
    for (const QJsonValue& value : answer) {
        rows.append(OrdersToKitchen::fromJson(value.toObject()));
    }
    EXPECT_EQ(rows.at(1).unitPrice, money("12.5"));
    EXPECT_EQ(foodSaleTotal(rows), money("3495"));
    // Unlike the finance answer, a price given as the number 250 is refused here; amounts have to
    // be text.
    for (const auto& [key, value] : QList<QPair<QString, QJsonValue>>{{"menu_item", 501.5},
                                                                      {"total_quantity", "12"},
                                                                      {"unit_price", 250},
                                                                      {"total_sell", QJsonValue()}}) {
        QJsonObject broken = answer.at(0).toObject();
        broken.insert(key, value);
        EXPECT_THROW(OrdersToKitchen::fromJson(broken), JsonReadError) << key.toStdString();
    }

    MenuItem soup;
    soup.id = 501;
    soup.name = "Soup \"du jour\", hot";
    MenuItem tea;
    tea.id = 502;
    tea.name = "Tea";
    // Values are quoted with inner quotes doubled, amounts lose trailing zeros down to one
    // decimal, and item 999, which is not in the menu, shows as its number. No line break follows
    // the last row.
    EXPECT_EQ(ordersToKitchenCsv(rows, {soup, tea}),
              "Item / Dish,Removed,Complimentary,Quantity Sold,Unit Price,Value\n"
              "\"Soup \"\"du jour\"\", hot\",\"0\",\"2\",\"12\",\"250.0\",\"3000.0\"\n"
              "\"Tea\",\"1\",\"0\",\"30\",\"12.5\",\"375.0\"\n"
              "\"#999\",\"0\",\"0\",\"3\",\"40.0\",\"120.0\"");
    EXPECT_EQ(foodSaleCsvFileName({QDate(2025, 3, 1), QDate(2025, 3, 31)}),
              "dovrel_f&b_report_2025-03-01_2025-03-31.csv");
}

TEST(Breakfast, ReadsSkipsNonObjectsAndWritesTheCsv) {
    const BreakfastReport report = BreakfastReport::fromJson(QJsonDocument::fromJson(breakfast()).object());
    ASSERT_EQ(report.byDay.size(), 2);
    const QString csv = breakfastReportCsv(report);
    EXPECT_EQ(csv,
              "Date,Room Nights,Adults,Children,Guest Covers\n2025-03-02,8,12,3,15\n2025-03-01,6,10,1,11\n"
              "Total,14,22,4,26");
    EXPECT_EQ(csv.split('\n').size(), 4);

    QJsonObject answer = QJsonDocument::fromJson(breakfast()).object();
    // A missing day list reads as empty, but a bad count inside a day, further down, fails the
    // whole report.
    answer.remove("by_day");
    EXPECT_TRUE(BreakfastReport::fromJson(answer).byDay.isEmpty());
    for (const auto& [key, value] : QList<QPair<QString, QJsonValue>>{
             {"total_adults", 2.5},
             {"total_children", QJsonValue()},
             {"start", "someday"},
             {"by_day", QJsonArray{QJsonObject{{"date", "2025-03-01"}, {"room_nights", "1"}}}}}) {
        QJsonObject broken = QJsonDocument::fromJson(breakfast()).object();
        broken.insert(key, value);
        EXPECT_THROW(BreakfastReport::fromJson(broken), JsonReadError) << key.toStdString();
    }
    // 2028 is a leap year, so February ends on the 29th.
    EXPECT_EQ(breakfastMonthRange(QDate(2028, 2, 15)), (ReportRange{QDate(2028, 2, 1), QDate(2028, 2, 29)}));
    EXPECT_EQ(breakfastMonthRange(QDate(2025, 12, 3)),
              (ReportRange{QDate(2025, 12, 1), QDate(2025, 12, 31)}));
    EXPECT_EQ(breakfastCsvFileName({QDate(2025, 3, 1), QDate(2025, 3, 31)}),
              "dovrel_breakfast_report_2025-03-01_2025-03-31.csv");
}
