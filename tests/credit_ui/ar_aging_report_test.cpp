/*
 * Opens the receivables page on a scripted answer and checks its table, its summary line and the
 * way to a company's ledger and back. The fixture registers the answer, opens the page and waits
 * until the report has been read, so each test starts from a loaded page. After that the tests
 * read cells by row key and column, or count the recorded requests to see that a reload took
 * place.
 */
#include "features/credit/ui/ar_aging_report.h"
#include "credit_ui_fixtures.h"
#include "features/credit/ui/company_ledger_screen.h"
#include "features/credit/ui/credit_page_body.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>

namespace {

using namespace credit_fixtures;

// The total comes first, followed by the age ranges from newest to oldest. It is not computed
// here, so a test has to pass figures that agree with one another.
QJsonObject row(qint64 id, const char* name, const char* total, const char* current, const char* d1,
                const char* d31, const char* d60) {
    return QJsonObject{{"party_id", id}, {"name", name},  {"total", total}, {"current", current},
                       {"d1_30", d1},    {"d31_60", d31}, {"d60_plus", d60}};
}

class ArAgingReportTest : public CreditScreenTest {
protected:
    ArAgingReport* openReport(const QJsonObject& answer) {
        // Has to be registered before the page opens, because the page loads by itself.
        backend.on("GET", "/api/report/receivables", ScriptedReply::json(200, answer));
        ArAgingReport* report = open<ArAgingReport>([] { return new ArAgingReport; });
        waitUntil([report] { return report->report().has_value(); });
        return report;
    }
};

TEST_F(ArAgingReportTest, ShowsWholeUnitsAndMarksWhatIsOverSixtyDays) {
    ArAgingReport* page = openReport(
        QJsonObject{{"rows", QJsonArray{row(4, "acme", "1234.56", "0", "0", "1234.56", "0"),
                                        row(5, "Beta Tours", "300.00", "100.00", "0", "0", "200.00")}},
                    {"total", "1534.56"},
                    {"current", "100.00"},
                    {"d1_30", "0"},
                    {"d31_60", "1234.56"},
                    {"d60_plus", "200.00"}});
    // The columns do not follow the argument order of row(): current is 1, the age ranges are 2 to
    // 4 and the total is 5. A zero amount leaves its cell blank, and 1234.56 is shown rounded as
    // €1,235.
    DvDataTable* table = page->table();
    EXPECT_EQ(table->cellOfRow("receivables_row_4", 1)->text, "");
    EXPECT_EQ(table->cellOfRow("receivables_row_4", 2)->text, "");
    EXPECT_EQ(table->cellOfRow("receivables_row_4", 3)->text, "€1,235");
    EXPECT_EQ(table->cellOfRow("receivables_row_4", 5)->text, "€1,235");
    // The error color depends on there being an amount over sixty days; a blank cell in that
    // column keeps its default color.
    const DvCell quiet = *table->cellOfRow("receivables_row_4", 4);
    EXPECT_EQ(quiet.text, "");
    EXPECT_FALSE(quiet.color.isValid());
    const DvCell overdue = *table->cellOfRow("receivables_row_5", 4);
    EXPECT_EQ(overdue.text, "€200");
    EXPECT_EQ(overdue.color, themeColor(ColorRole::error));
    EXPECT_TRUE(overdue.bold);

    QStringList summary;
    for (const DvTableSummary& entry : table->summary()) {
        summary.append(entry.label + "=" + entry.value);
    }
    // Unlike the cells, the summary shows a zero as €0.
    EXPECT_EQ(summary, (QStringList{"Current=€100", "1–30 days=€0", "31–60 days=€1,235", "Over 60 days=€200",
                                    "Total outstanding=€1,535"}));
    // In plain character order "Beta Tours" would come before "acme", since capitals sort first;
    // the order expected here ignores case.
    table->tapColumnTitle(0);
    EXPECT_EQ(table->shownRowKeys(), (QStringList{"receivables_row_4", "receivables_row_5"}));
    saveShot(*navigator, "credit_receivables");
}

TEST_F(ArAgingReportTest, NothingOwedShowsTheSuccessNoticeAlone) {
    ArAgingReport* page = openReport(QJsonObject{{"rows", QJsonArray{}}, {"total", "0"}});
    EXPECT_TRUE(page->findChild<QWidget*>("credit_nothing_owed")->isVisible());
    // The summary widget may be missing or merely hidden; both count as not shown.
    EXPECT_FALSE(page->findChild<QWidget*>("dv_table_summary") &&
                 page->findChild<QWidget*>("dv_table_summary")->isVisible());
}

TEST_F(ArAgingReportTest, ARowOpensTheLedgerTitledAtOnceAndReturningReloads) {
    ArAgingReport* page = openReport(
        QJsonObject{{"rows", QJsonArray{row(4, "Acme", "20.00", "20.00", "0", "0", "0")}}, {"total", "20"}});
    // The ledger's answer never comes, so the title checked below can only stem from the company
    // that was handed over.
    backend.on("GET", "/api/credit/company/4/", ScriptedReply::never());
    const CreditCompany acme = page->report()->rows.first().company();
    // The call is kept and not awaited, because the test itself closes the ledger further down.
    auto running = page->openLedger(acme);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CompanyLedgerScreen*>(navigator->top()) != nullptr; }));
    EXPECT_EQ(navigator->top()->findChild<QLabel*>("app_bar_title")->text(), "Acme");
    navigator->pop();
    // One request from opening the page and one from coming back to it.
    EXPECT_TRUE(waitUntil([&] { return sent("GET", "/api/report/receivables").size() == 2; }));
    EXPECT_FALSE(page->body()->isLoading());
}

}  // namespace
