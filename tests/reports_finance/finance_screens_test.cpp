/*
 * Drives the finance, food sales and breakfast report pages against a scripted backend and checks
 * the requests they send, the texts, tables and charts they show, and the files they save. A test
 * registers its answer before it opens a page, because opening starts the first load; it then
 * waits for that load and acts through clicks, keys or the page's own coroutines. The clock is
 * fixed, so presets and selectable dates come out the same on each run. Request counts run from
 * the last clearing of the backend's record, so a test can prove that a refused range sent
 * nothing. The last test needs neither backend nor clock: it draws the cashflow card alone at
 * several widths.
 */
#include "../folios/session_backend_test.h"
#include "core/clock.h"
#include "core/json_read.h"
#include "features/reports/ui/breakfast_report_view.h"
#include "features/reports/ui/cashflow_card.h"
#include "features/reports/ui/food_sale_report.h"
#include "features/reports/ui/reports_finance_overview.h"
#include "finance_fixtures.h"
#include "screen_audit.h"
#include "screenshots.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/chart_module.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/lazy_module.h"
#include "shared/ui/responsive_button.h"

#include <QAbstractButton>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>

namespace {

using namespace finance_fixtures;

// Answers the date-range picker with a chosen range and notes the bounds it offered.
class PickingRanges : public DialogProvider {
public:
    // Installs itself as the process-wide provider for as long as the object lives, and the
    // destructor leaves no provider behind. Tests therefore create it as a local just before the
    // step that opens a picker, and set the range before awaiting that step.
    PickingRanges() { DialogProvider::setInstance(this); }
    ~PickingRanges() override { DialogProvider::setInstance(nullptr); }

    // Stands in for showing the dialog: nothing appears on screen and the coroutine finishes
    // without user input. A dialog that is not a date-range picker is answered as rejected,
    // whatever accept says.
    QCoro::Task<int> run(QDialog* dialog) override {
        auto* picker = qobject_cast<DateRangePickerDialog*>(dialog);
        if (picker && accept) {
            // Two picks make a range, as two clicks in the calendar would: the first sets the
            // start, the second the end.
            picker->pick(range.start);
            picker->pick(range.end);
        }
        // Deletion waits for the event loop, so the dialog is not destroyed inside this call while
        // the code that asked for it may still read the picked range.
        dialog->deleteLater();
        co_return picker&& accept ? QDialog::Accepted : QDialog::Rejected;
    }

    DateRange range;
    bool accept = true;
};

// Joins the texts of the visible labels below the widget, one per line. A phrase looked up with
// contains() must therefore stand within a single label, and button texts are not included, which
// is why the range line is read from its button instead.
QString shownText(QWidget* widget) {
    // Widgets laid into a shown page appear on the next turn of the event loop.
    QApplication::processEvents();
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        // Visibility is judged relative to the given widget, so a label counts even if the widget
        // itself is not on screen, but not if a parent in between is hidden.
        if (label->isVisibleTo(widget)) {
            texts.append(label->text());
        }
    }
    return texts.join('\n');
}

QString downloads(const QString& name) {
    return QDir::homePath() + "/Downloads/" + name;
}

// Gives an empty string if the file cannot be opened, so a missing export shows up as a failed
// text comparison.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Lets the shared failure test ask three unrelated page classes the same question. The last cast
// is not checked, so the page must be one of these three; a new kind of report page needs its own
// branch before it.
bool reportLoading(QWidget* page) {
    if (auto* overview = qobject_cast<ReportsFinanceOverview*>(page)) {
        return overview->isLoading();
    }
    if (auto* food = qobject_cast<FoodSaleReport*>(page)) {
        return food->isLoading();
    }
    return qobject_cast<BreakfastReportView*>(page)->isLoading();
}

// Builds the period a page is opened with. The pages send just the dates: 14:00 on Jan 1, 2025
// goes out as "2025-01-01".
QPair<QDateTime, QDateTime> days(QDate start, QDate end) {
    return {QDateTime(start, QTime(14, 0)), QDateTime(end, QTime(14, 0))};
}

// Holds what the page tests share: a fixed clock, a visible host window and the page under test.
// The window has no layout, so a page keeps the size it was given when opened; a test that changes
// the window later must also resize the page.
class FinanceScreensTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // A Monday.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 10), QTime(14, 0)));
        // Removes the whole Downloads directory under the process's home path, so a file found
        // there later was written by the running test.
        QDir(QDir::homePath() + "/Downloads").removeRecursively();
        window.resize(1200, 900);
        window.show();
        // Comes last, so requests made while the base fixture set itself up do not count towards a
        // test's totals.
        backend.clearRequests();
    }
    // Undoes the set-up in reverse: the page goes first, while the clock and the backend it may
    // use still exist. Deleting is harmless when the test has already deleted the page, since the
    // pointer is null by then.
    void TearDown() override {
        delete page;
        // The refusal is process-wide state. A failed ASSERT leaves a test early, so it is lifted
        // here as well, or later tests would open without charts.
        setLazyModuleRefused(chartModuleName, false);
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Creates a page as a child of the window, passing the window as the last constructor
    // argument, and fills the window's present size. The fixture remembers just the latest page,
    // so a test that opens several deletes the earlier one first.
    template <typename Page, typename... Args>
    Page* open(Args... args) {
        auto* created = new Page(args..., &window);
        created->resize(window.size());
        created->show();
        page = created;
        return created;
    }

    // Sets what the backend replies to a report request from now on; calling it again for the same
    // name replaces the reply for later requests. With held set, the reply waits until the backend
    // is told to release it, which lets a test decide the order in which answers arrive.
    void answer(const QString& name, const QByteArray& body, bool held = false) {
        ScriptedReply reply;
        reply.body = body;
        backend.on("GET", "/api/report/" + name, held ? reply.heldBack() : reply);
    }

    QList<RecordedRequest> reports(const QString& name) const { return sent("GET", "/api/report/" + name); }

    std::unique_ptr<ScopedManualClock> clock;
    QWidget window;
    // Becomes null when the page is destroyed, so both a test and TearDown may delete it.
    QPointer<QWidget> page;
};

// The limit counts both end days: Jan 1 to Apr 10 is 31 + 28 + 31 + 10 = 100 days and is loaded,
// while Apr 11 makes 101 and is refused on the page without a request.
TEST_F(FinanceScreensTest, FinanceAsksForAtMostAHundredDays) {
    answer("finance", finance("2025-01-01", "2025-04-10"));
    auto* overview = open<ReportsFinanceOverview>(days(QDate(2025, 1, 1), QDate(2025, 4, 10)));
    ASSERT_TRUE(waitUntil([&] { return !overview->isLoading(); }));
    ASSERT_EQ(reports("finance").size(), 1);
    EXPECT_EQ(reports("finance").at(0).query,
              (QList<QPair<QString, QString>>{{"start", "2025-01-01"}, {"end", "2025-04-10"}}));
    EXPECT_NE(overview->findChild<QWidget*>("report_revenue_data"), nullptr);
    EXPECT_EQ(overview->preset(), RangePreset::custom);

    overview->setInputRange(days(QDate(2025, 1, 1), QDate(2025, 4, 11)));
    // Waits until nothing is under way before counting, so a request sent by mistake would be
    // seen. The count must still be the 1 from the first load.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(reports("finance").size(), 1);
    EXPECT_FALSE(overview->data().has_value());
    EXPECT_TRUE(shownText(overview).contains("Range too large"));
    EXPECT_TRUE(overview->findChild<QPushButton*>("report_range_today")->isEnabled());

    // An equal period from the home changes nothing; the range line counts the days.
    overview->setInputRange(days(QDate(2025, 1, 1), QDate(2025, 4, 11)));
    EXPECT_EQ(overview->findChild<QPushButton*>("finance_range_line")->text(),
              "Jan 1, 2025 - Apr 11, 2025 · 101 days");
}

// The clock stands on Mar 10, 2025, so a period of that single day is recognised as today, and Mar
// 1 to Mar 10 as this month: for this page the month ends today, not on the 31st.
TEST_F(FinanceScreensTest, PresetsStaySelectedAndCustomPicksFindTheirPreset) {
    answer("finance", finance("2025-03-10", "2025-03-10"));
    auto* overview = open<ReportsFinanceOverview>(days(QDate(2025, 3, 10), QDate(2025, 3, 10)));
    ASSERT_TRUE(waitUntil([&] { return !overview->isLoading(); }));
    EXPECT_EQ(overview->preset(), RangePreset::today);
    EXPECT_TRUE(overview->findChild<QPushButton*>("report_range_today")->isChecked());
    EXPECT_EQ(overview->findChild<QPushButton*>("finance_range_line")->text(),
              "Mar 10, 2025 - Mar 10, 2025 · 1 day");

    QTest::mouseClick(overview->findChild<QPushButton*>("report_range_week"), Qt::LeftButton);
    EXPECT_EQ(overview->preset(), RangePreset::thisWeek);
    EXPECT_TRUE(overview->findChild<QPushButton*>("report_range_week")->isChecked());
    ASSERT_TRUE(waitUntil([&] { return reports("finance").size() == 2; }));

    PickingRanges dialogs;
    dialogs.range = {QDate(2025, 3, 1), QDate(2025, 3, 10)};
    await(overview->selectCustomRange());
    EXPECT_EQ(overview->preset(), RangePreset::thisMonth);
    EXPECT_EQ(overview->range(), (ReportRange{QDate(2025, 3, 1), QDate(2025, 3, 10)}));
    // From here the picker is cancelled, which must leave the month selected although the dialog
    // still holds a range.
    dialogs.accept = false;
    await(overview->selectCustomRange());
    EXPECT_TRUE(overview->findChild<QPushButton*>("report_range_month")->isChecked());
}

TEST_F(FinanceScreensTest, FailuresUnreadableAnswersAndSupersededAnswers) {
    QByteArray broken = finance();
    // Spoils one date in otherwise valid JSON, so the request succeeds and reading the answer
    // fails. The replacement needs the fixture's exact spelling and spacing; if they change,
    // nothing is replaced and the load succeeds.
    broken.replace("\"report_from\": \"2025-03-01T00:00:00\"", "\"report_from\": \"someday\"");
    answer("finance", broken);
    auto* overview = open<ReportsFinanceOverview>(days(QDate(2025, 3, 10), QDate(2025, 3, 10)));
    ASSERT_TRUE(waitUntil([&] { return !overview->isLoading(); }));
    ASSERT_TRUE(overview->errorText().has_value());
    // The expected text is made from a read error with an arbitrary message, so what the user sees
    // must not depend on the detail the JSON reader reported.
    EXPECT_EQ(*overview->errorText(), backendFormError(std::make_exception_ptr(JsonReadError("x"))));
    EXPECT_NE(overview->findChild<FullPageNotice*>(), nullptr);

    // The week's answer is held back; the month's comes first and stays.
    answer("finance", finance("2025-03-10", "2025-03-10"), true);
    overview->selectPreset(RangePreset::thisWeek);
    // The week's request has to meet the held reply. If the answer were swapped before that
    // request reached the backend, the week would get the month's figures and nothing would be
    // left to arrive late.
    ASSERT_TRUE(backend.waitForRequests(1));
    answer("finance", finance("2025-03-01", "2025-03-10"));
    overview->selectPreset(RangePreset::thisMonth);
    ASSERT_TRUE(waitUntil([&] { return !overview->isLoading(); }));
    // Now the older answer arrives last. It starts on Mar 10, the month's on Mar 1, so the start
    // date checked below tells which of the two the page kept.
    backend.releaseHeld();
    ASSERT_TRUE(screenAtRest()) << "the held answer in";
    EXPECT_FALSE(overview->errorText().has_value());
    EXPECT_EQ(overview->data()->reportFrom.date(), QDate(2025, 3, 1));

    // A refresh keeps the figures on screen, and a failed one shows the error.
    backend.on("GET", "/api/report/finance", ScriptedReply::json(500, QJsonObject{{"detail", "Boom"}}));
    QTest::keyClick(overview, Qt::Key_F5);
    // A refresh does not count as loading while figures are shown, so waiting for isLoading() to
    // turn false would return at once. The test waits for the error text instead.
    EXPECT_FALSE(overview->isLoading());
    EXPECT_NE(overview->findChild<QWidget*>("report_revenue_data"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return overview->errorText().has_value(); }));
    EXPECT_EQ(*overview->errorText(), "Boom");
}

// A 700-px window beside the 300-px side menu: the cards stand side by side as the window's width asks, and
// the page fits the 400 px it has: nothing reaches past its right edge, the donuts' totals included; the same
// where the charts module cannot be opened and a note stands for each chart.
TEST_F(FinanceScreensTest, TheFiguresFitBesideTheSideMenuOfANarrowWindow) {
    answer("finance", finance());
    window.resize(700, 900);
    for (const bool charts : {true, false}) {
        SCOPED_TRACE(charts ? "charts" : "no charts");
        // Set before the page is built, so the charts are requested under the setting of this
        // round. The old page is deleted first; in the first round there is none and the delete
        // does nothing.
        setLazyModuleRefused(chartModuleName, !charts);
        delete page;
        auto* overview = open<ReportsFinanceOverview>(days(QDate(2025, 3, 1), QDate(2025, 3, 17)));
        // open() gave the page the full 700 px. Moving it to x = 300 with a width of 400 ends it
        // exactly at the window's right edge, as beside the side menu.
        overview->setGeometry(300, 0, 400, 900);
        ASSERT_TRUE(waitUntil([&] { return overview->data().has_value() && !overview->isLoading(); }));
        ASSERT_TRUE(screenAtRest());
        auto* scroll = overview->findChild<QScrollArea*>("finance_scroll");
        ASSERT_NE(scroll, nullptr);
        // The viewport and the parts below are both mapped to window coordinates, which makes
        // their right edges comparable however deeply a part is nested.
        const QRect shown(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
        const QList<QLabel*> totals = overview->findChildren<QLabel*>("finance_donut_total");
        ASSERT_EQ(totals.size(), 2);
        for (QWidget* part : overview->findChildren<QWidget*>()) {
            // Limits the check to visible labels and to widgets named with the finance prefix
            // inside the scrolled area; unnamed helper widgets are passed over.
            if (!part->isVisible() || !scroll->viewport()->isAncestorOf(part) ||
                !(qobject_cast<QLabel*>(part) || part->objectName().startsWith("finance_"))) {
                continue;
            }
            const QRect onWindow(part->mapTo(&window, QPoint(0, 0)), part->size());
            EXPECT_LE(onWindow.right(), shown.right())
                << part->objectName().toStdString() << " " << shownText(part).toStdString();
        }
        // Texts the page draws whole (the page's colours are the window's, which this test does not set).
        const QList<ScreenAuditFinding> findings =
            findingsOf(auditScreen(&window, {.shotName = charts ? QStringLiteral("finance_700")
                                                                : QStringLiteral("finance_700_no_charts"),
                                             .screenArea = QSize(1280, 900)}),
                       ScreenAuditCheck::textFit);
        EXPECT_TRUE(findings.isEmpty()) << describeFindings(findings).toStdString();
        // The note that replaces a chart must be absent when the module opens and present when it
        // is refused, so the list being empty has to equal the charts flag.
        EXPECT_EQ(overview->findChildren<QWidget*>("chart_unavailable").isEmpty(), charts);
    }
    setLazyModuleRefused(chartModuleName, false);
}

// The headline figures agree with the daily ones checked further down: the nets 120.3 + 334 + 300
// make 754.3, shown as €754, and less the €120 of tax that leaves about €634.
TEST_F(FinanceScreensTest, FiguresAndThePdfDownload) {
    answer("finance", finance());
    window.resize(699, 1800);
    auto* overview = open<ReportsFinanceOverview>(days(QDate(2025, 3, 10), QDate(2025, 3, 10)));
    ASSERT_TRUE(waitUntil([&] { return overview->data().has_value() && !overview->isLoading(); }));
    const QString text = shownText(overview);
    for (const char* expected :
         {"€754", "You earned more than you spent",
          "€120 of this is tax you'll remit - about €634 is truly yours", "WHERE IT CAME FROM", "Restaurant",
          "73%", "CASH POSITION", "1 bill owed to you", "2 deposits in hand", "Staff salaries",
          "Money in reflects invoices dated Mar 1, 2025 \u2013 Mar 3, 2025"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    auto* chart = overview->findChild<CashflowCard*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->points().size(), 3);
    // The charts come from the charts module, with what the card computed; none stands in for them.
    EXPECT_EQ(overview->findChild<QWidget*>("chart_unavailable"), nullptr);
    // The card is asked for a plain widget by name, and the cast then proves that a real chart
    // view stands there.
    auto* cashflow = qobject_cast<QChartView*>(chart->findChild<QWidget*>("finance_cashflow_chart"));
    ASSERT_NE(cashflow, nullptr);
    const QList<QAbstractSeries*> series = cashflow->chart()->series();
    ASSERT_EQ(series.size(), 4);  // bars, zero line, net line, net dots
    auto* bars = qobject_cast<QBarSeries*>(series.at(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 2);
    QBarSet* in = bars->barSets().at(0);
    QBarSet* out = bars->barSets().at(1);
    ASSERT_EQ(in->count(), 3);
    ASSERT_EQ(out->count(), 3);
    const double expectedIn[] = {500.5, 334, 400};
    // Money out is plotted as negative values so that its bars hang below the zero line; a day
    // without spending stays at 0.
    const double expectedOut[] = {-380.2, 0, -100};
    for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(in->at(j), expectedIn[j]) << j;
        EXPECT_DOUBLE_EQ(out->at(j), expectedOut[j]) << j;
    }
    EXPECT_EQ(in->color(), QColor(finance_colors::moneyIn));
    EXPECT_EQ(out->color(), QColor(finance_colors::moneyOut));
    auto* net = qobject_cast<QLineSeries*>(series.at(2));
    ASSERT_NE(net, nullptr);
    // Each point is money in less money out, placed at the day's index among the bars: 500.5 -
    // 380.2 = 120.3, 334 - 0 = 334 and 400 - 100 = 300.
    EXPECT_EQ(net->points(), (QList<QPointF>{{0, 120.3}, {1, 334}, {2, 300}}));
    EXPECT_EQ(net->pen().color(), QColor(finance_colors::net));
    auto* xAxis = qobject_cast<QBarCategoryAxis*>(cashflow->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(xAxis, nullptr);
    EXPECT_EQ(xAxis->categories(), (QStringList{"3/1", "3/2", "3/3"}));
    auto* yAxis = qobject_cast<QCategoryAxis*>(cashflow->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(yAxis, nullptr);
    EXPECT_EQ(yAxis->categoriesLabels(), (QStringList{"-426", "-247", "0", "247", "493"}));
    // Hovering a day shows its figures; leaving it hides them.
    Q_EMIT bars->hovered(true, 1, bars->barSets().at(0));
    EXPECT_EQ(QToolTip::text(), "3/2\nIn 334\nOut 0\nNet 334");
    Q_EMIT bars->hovered(false, 1, bars->barSets().at(0));
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }));
    const QList<QChartView*> views = overview->findChildren<QChartView*>();
    ASSERT_EQ(views.size(), 3);  // the cashflow and the two donuts
    // Picks a donut by position, which relies on the order in which the views are found; the cast
    // to a pie series would give null for the cashflow chart.
    auto* slices = qobject_cast<QPieSeries*>(views.at(1)->chart()->series().value(0));
    ASSERT_NE(slices, nullptr);
    EXPECT_FALSE(slices->slices().isEmpty());
    EXPECT_DOUBLE_EQ(slices->holeSize(), 0.6);
    ASSERT_TRUE(screenAtRest());  // the donuts' animation ended
    saveShot(*overview, "finance_overview_699");
    window.resize(1200, 1400);
    overview->resize(1200, 1400);
    ASSERT_TRUE(screenAtRest());
    saveShot(*overview, "finance_overview_1200");

    backend.clearRequests();
    // Starts one download without awaiting it, so the busy flag can be seen, then asks for a
    // second while the first is still open. Both must finish, and the flag must be clear
    // afterwards.
    auto first = overview->downloadFinanceReport();
    EXPECT_TRUE(overview->isDownloading());
    await(overview->downloadFinanceReport());
    await(std::move(first));
    EXPECT_FALSE(overview->isDownloading());
    // The file is named after the period in the answer, Mar 1 to Mar 3, not after the Mar 10 the
    // page was opened with.
    const QString saved = downloads("dovrel-finance-report-2025-03-01_2025-03-03.pdf");
    EXPECT_TRUE(QFile::exists(saved));
}

// Separates two empty states. With totals but no daily figures just the cashflow card shows its
// empty text; with both totals at zero the page says that no money moved. The totals are sent as
// "0" and "0.00" because both spellings must count as zero.
TEST_F(FinanceScreensTest, MoneyWithoutDailyFiguresAndNoMoneyAtAll) {
    QJsonObject answerObject = QJsonDocument::fromJson(finance()).object();
    answerObject.insert("cashflow_trend", QJsonArray{});
    answer("finance", QJsonDocument(answerObject).toJson());
    auto* overview = open<ReportsFinanceOverview>(days(QDate(2025, 3, 10), QDate(2025, 3, 10)));
    ASSERT_TRUE(waitUntil([&] { return overview->data().has_value() && !overview->isLoading(); }));
    EXPECT_NE(overview->findChild<QLabel*>("finance_cashflow_empty"), nullptr);

    answerObject.insert("total_revenue", "0");
    answerObject.insert("total_expenses", "0.00");
    answer("finance", QJsonDocument(answerObject).toJson());
    QTest::keyClick(overview, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return shownText(overview).contains("No money moved"); }));
}

TEST_F(FinanceScreensTest, FoodSalesTableCsvAndLimits) {
    // Loads a menu that knows dishes 501 and 502 but not 999, which the report also lists. That
    // dish appears in the export as "#999".
    fixtures::signedIn(backend, 100,
                       fixtures::essentials({}, {}, {fixtures::menuItem(501), fixtures::menuItem(502)}));
    ASSERT_TRUE(await(session->getUserInfo()));
    ASSERT_EQ(session->menuItems().size(), 2);
    backend.clearRequests();
    answer("food", food());
    auto* report = open<FoodSaleReport>(days(QDate(2025, 3, 9), QDate(2025, 3, 9)));
    ASSERT_TRUE(waitUntil([&] { return !report->isLoading(); }));
    ASSERT_EQ(reports("food").size(), 1);
    EXPECT_EQ(reports("food").at(0).query,
              (QList<QPair<QString, QString>>{{"start", "2025-03-09"}, {"end", "2025-03-09"}}));
    auto* table = report->findChild<DvDataTable*>("food_sale_table");
    ASSERT_NE(table, nullptr);
    // The rows run from the largest quantity to the smallest: 30, 12 and 3. The CSV checked below
    // keeps another order and begins with dish 501.
    EXPECT_EQ(table->shownRowKeys(),
              QStringList({"food_sale_row_502", "food_sale_row_501", "food_sale_row_999"}));
    EXPECT_TRUE(report->findChild<ResponsiveButton*>("food_sale_export")->isEnabled());
    ASSERT_TRUE(screenAtRest());
    saveShot(*report, "food_sales");

    await(report->exportCsv());
    const QString csv = readFile(downloads("dovrel_f&b_report_2025-03-09_2025-03-09.csv"));
    EXPECT_TRUE(csv.startsWith(
        "Item / Dish,Removed,Complimentary,Quantity Sold,Unit Price,Value\n\"Dish 501\",\"0\",\"2\""));
    EXPECT_TRUE(csv.endsWith("\"#999\",\"0\",\"0\",\"3\",\"40.0\",\"120.0\""));

    // A failed load keeps the rows but offers none of them for export.
    backend.on("GET", "/api/report/food", ScriptedReply::json(500, QJsonObject{{"detail", "Down"}}));
    QTest::keyClick(report, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return report->errorText().has_value(); }));
    EXPECT_EQ(report->rows().size(), 3);
    EXPECT_FALSE(report->canExport());
    EXPECT_FALSE(report->findChild<ResponsiveButton*>("food_sale_export")->isEnabled());

    PickingRanges dialogs;
    // Nov 10 to Mar 10 is 21 + 31 + 31 + 28 + 10 = 121 days, over the limit. No third request goes
    // out and, unlike after a failed load, the old rows are dropped, since they would belong to
    // another period.
    dialogs.range = {QDate(2024, 11, 10), QDate(2025, 3, 10)};
    await(report->selectDates());
    EXPECT_EQ(report->rangeDays(), 121);
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(reports("food").size(), 2);
    EXPECT_TRUE(report->rows().isEmpty());
    EXPECT_FALSE(report->findChild<ResponsiveButton*>("food_sale_export")->isEnabled());
}

TEST_F(FinanceScreensTest, FoodSalesMarkFreeAndRemovedDishesWithSmallHeartAndBinIcons) {
    answer("food", food());
    auto* report = open<FoodSaleReport>(days(QDate(2025, 3, 9), QDate(2025, 3, 9)));
    ASSERT_TRUE(waitUntil([&] { return !report->isLoading(); }));
    auto* table = report->findChild<DvDataTable*>("food_sale_table");
    ASSERT_NE(table, nullptr);
    struct Marker {
        QRgb color;
        QString text;
    };
    struct Case {
        QString rowKey;
        QString quantity;
        QList<Marker> markers;
    };
    const QRgb heartGreen = qRgb(0xA5, 0xD6, 0xA7);
    const QRgb binRed = qRgb(0xEF, 0x9A, 0x9A);
    const QList<Case> cases{{"food_sale_row_501", "12", {{heartGreen, "2"}}},
                            {"food_sale_row_502", "30", {{binRed, "1"}}},
                            {"food_sale_row_999", "3", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowKey.toStdString());
        // Column 1 holds the quantity sold. The markers sit beside its text with their own counts,
        // so free and removed dishes do not change the number itself.
        const std::optional<DvCell> cell = table->cellOfRow(c.rowKey, 1);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->text, c.quantity);
        ASSERT_EQ(cell->markers.size(), c.markers.size());
        for (qsizetype i = 0; i < c.markers.size(); ++i) {
            EXPECT_EQ(cell->markers[i].text, c.markers[i].text);
            // A pixel ratio of 1.0 makes the image exactly 12 by 12 pixels, whatever the screen's
            // scale.
            const QImage image = cell->markers[i].icon.pixmap(QSize(12, 12), 1.0).toImage();
            EXPECT_EQ(image.size(), QSize(12, 12));
            int opaque = 0;
            int otherColour = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Compares fully opaque pixels alone, because smoothed edges are partly
                    // transparent and carry blended colours.
                    if (image.pixelColor(x, y).alpha() == 255) {
                        ++opaque;
                        otherColour += image.pixelColor(x, y).rgb() != c.markers[i].color;
                    }
                }
            }
            // Without this, a blank icon would pass the colour check below, having no pixel of a
            // wrong colour.
            EXPECT_GT(opaque, 10);
            EXPECT_EQ(otherColour, 0);
        }
    }
    ASSERT_TRUE(screenAtRest());
    saveShot(*report, "food_sales_markers");
}

TEST_F(FinanceScreensTest, AFailedReportLoadOffersRefreshAndF5LoadsItAgain) {
    // Bundles what differs between the three pages, so the same steps run on each: the report's
    // name in the address, a good answer, and how to open the page.
    struct Case {
        QString name;
        QByteArray answer;
        std::function<QWidget*()> open;
    };
    const QList<Case> cases{
        {"finance", finance("2025-03-10", "2025-03-10"),
         [&] { return open<ReportsFinanceOverview>(days(QDate(2025, 3, 10), QDate(2025, 3, 10))); }},
        {"food", food(), [&] { return open<FoodSaleReport>(days(QDate(2025, 3, 9), QDate(2025, 3, 9))); }},
        {"breakfast", breakfast(), [&] { return open<BreakfastReportView>(); }},
    };
    const QJsonObject notFound{{"detail", "Not found."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        backend.clearRequests();
        backend.on("GET", "/api/report/" + c.name, ScriptedReply::json(404, notFound));
        QWidget* shown = c.open();
        QApplication::setActiveWindow(&window);
        // Looks the button up afresh on each call, so no pointer is kept across a reload, and
        // skips notices that exist but are hidden.
        const auto refreshButton = [&]() -> QPushButton* {
            for (auto* notice : shown->findChildren<FullPageNotice*>("report_error_notice")) {
                if (notice->isVisible()) {
                    return notice->findChild<QPushButton*>("full_page_notice_refresh");
                }
            }
            return nullptr;
        };
        ASSERT_TRUE(waitUntil([&] { return refreshButton() != nullptr; }));
        EXPECT_TRUE(shownText(shown).contains("Not found."));

        QTest::mouseClick(refreshButton(), Qt::LeftButton);
        // The old notice may still be showing right after the click, so the button alone proves
        // nothing; the second request must have been sent too.
        ASSERT_TRUE(waitUntil([&] { return reports(c.name).size() == 2 && refreshButton() != nullptr; }));

        answer(c.name, c.answer);
        // The key goes to the button inside the notice, not to the page, so F5 has to work while
        // the focus is within the notice.
        QTest::keyClick(refreshButton(), Qt::Key_F5);
        ASSERT_TRUE(waitUntil([&] { return reports(c.name).size() == 3 && !reportLoading(shown); }));
        EXPECT_EQ(refreshButton(), nullptr);
        EXPECT_FALSE(shownText(shown).contains("Not found."));
        // Clears the window for the next case; the fixture's pointer turns null, so TearDown has
        // nothing left to delete after the last one.
        delete page;
    }
}

TEST_F(FinanceScreensTest, BreakfastStartsOnTheMonthAndExportsItsCsv) {
    answer("breakfast", breakfast());
    window.resize(699, 900);
    auto* view = open<BreakfastReportView>();
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    ASSERT_EQ(reports("breakfast").size(), 1);
    // Opened without a period, the page asks for the whole calendar month up to Mar 31, past the
    // clock's Mar 10.
    EXPECT_EQ(reports("breakfast").at(0).query,
              (QList<QPair<QString, QString>>{{"start", "2025-03-01"}, {"end", "2025-03-31"}}));
    // The first date lies 3 × 365 = 1095 days before the clock's Mar 10, 2025. Feb 29, 2024 falls
    // in between, which is why it is the 11th and not the 10th. The last date is 365 days ahead.
    EXPECT_EQ(view->firstSelectableDate(), QDate(2022, 3, 11));
    EXPECT_EQ(view->lastSelectableDate(), QDate(2026, 3, 10));
    auto* table = view->findChild<DvDataTable*>("breakfast_table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->shownRowKeys(),
              QStringList({"breakfast_day_row_2025-03-01", "breakfast_day_row_2025-03-02"}));
    const QList<QWidget*> cards = view->findChildren<QWidget*>("breakfast_stat_card");
    ASSERT_EQ(cards.size(), 4);
    // The cards are placed once the layout has run, which a slow build may not have done yet.
    EXPECT_TRUE(waitUntil([&] { return cards.at(0)->y() < cards.at(2)->y(); }))
        << "two cards a row at 699 px";
    saveShot(*view, "breakfast_699");
    window.resize(1000, 900);
    view->resize(1000, 900);
    QApplication::processEvents();
    const QList<QWidget*> wideCards = view->findChildren<QWidget*>("breakfast_stat_card");
    ASSERT_EQ(wideCards.size(), 4);
    EXPECT_TRUE(waitUntil([&] { return wideCards.at(0)->y() == wideCards.at(3)->y(); }))
        << "one row at 1000 px";
    saveShot(*view, "breakfast_1000");

    await(view->exportCsv());
    EXPECT_EQ(readFile(downloads("dovrel_breakfast_report_2025-03-01_2025-03-31.csv")).split('\n').size(), 4);

    QJsonObject emptyDays = QJsonDocument::fromJson(breakfast()).object();
    emptyDays.insert("by_day", QJsonArray{});
    answer("breakfast", QJsonDocument(emptyDays).toJson());
    QTest::keyClick(view, Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return shownText(view).contains("No data found"); }));

    PickingRanges dialogs;
    // Jan 1 to May 1 is 31 + 28 + 31 + 30 + 1 = 121 days, one more than allowed. The count of 2
    // requests is the first load and the F5 above.
    dialogs.range = {QDate(2025, 1, 1), QDate(2025, 5, 1)};
    await(view->selectDates());
    EXPECT_EQ(view->rangeDays(), 121);
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(reports("breakfast").size(), 2);
    EXPECT_TRUE(shownText(view).contains("up to 120 days"));
}

// A month of days labels every third day under the bars: each label shows whole, "12/16" and not "1…", inside
// the chart, at every card width.
TEST(CashflowChartLabels, EachLabelledDayShowsItsWholeDate) {
    QList<CashflowPoint> trend;
    // Seventeen days labelled from the first in steps of three give days 1, 4, 7, 10, 13 and 16,
    // the six dates expected below. The amounts grow with the day, and the third is the first less
    // the second: 100 - 40 = 60 on day 1.
    for (int day = 1; day <= 17; ++day) {
        trend.append({QDateTime(QDate(2026, 12, day), QTime(0, 0)), Money::fromUnits(day * 100),
                      Money::fromUnits(day * 40), Money::fromUnits(day * 60)});
    }
    const QStringList expected{"12/1", "12/4", "12/7", "12/10", "12/13", "12/16"};
    for (int width : {160, 300, 476, 700}) {
        CashflowCard card(trend);
        card.resize(width, 420);
        card.show();
        QApplication::processEvents();
        ASSERT_TRUE(screenAtRest());
        saveShot(card, QStringLiteral("cashflow_month_%1").arg(width));
        auto* view = qobject_cast<QChartView*>(card.findChild<QWidget*>("finance_cashflow_chart"));
        ASSERT_NE(view, nullptr);
        QStringList shown;
        // Reads the labels from the drawn scene rather than from the axis, since the axis would
        // return the whole text even where the drawing cuts it short. Both kinds of text item are
        // handled.
        for (QGraphicsItem* item : view->scene()->items()) {
            if (!item->isVisible()) {
                continue;
            }
            QString text;
            if (auto* simple = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) {
                text = simple->text();
            } else if (auto* rich = qgraphicsitem_cast<QGraphicsTextItem*>(item)) {
                text = rich->toPlainText();
            } else {
                continue;
            }
            // Must come before the filter on expected dates: a shortened label matches none of
            // them and would be skipped unnoticed.
            EXPECT_FALSE(text.contains(QChar(0x2026)) || text.endsWith(QLatin1String("...")))
                << width << " " << text.toStdString();
            if (!expected.contains(text)) {
                continue;
            }
            shown.append(text);
            // Maps the label from scene to view coordinates, so that a date drawn partly outside
            // the visible chart fails.
            const QRect onView = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
            EXPECT_TRUE(view->rect().contains(onView)) << width << " " << text.toStdString();
        }
        // The labels shown never run into each other.
        QList<QRectF> drawn;
        for (QGraphicsItem* item : view->scene()->items()) {
            if (item->isVisible() && qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) {
                for (const QRectF& other : drawn) {
                    EXPECT_FALSE(other.intersects(item->sceneBoundingRect())) << width;
                }
                drawn.append(item->sceneBoundingRect());
            }
        }
        // The scene returns its items in stacking order, not from left to right. Sorting by the
        // number after the slash puts 12/4 before 12/10, which sorting as text would reverse.
        std::sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char('/'), 1).toInt() < b.section(QLatin1Char('/'), 1).toInt();
        });
        // A card too narrow for every label leaves some out; from a usual width on, each shows.
        if (width >= 300) {
            EXPECT_EQ(shown, expected) << width;
        } else {
            EXPECT_GE(shown.size(), 2) << width;
        }
    }
}

}  // namespace
