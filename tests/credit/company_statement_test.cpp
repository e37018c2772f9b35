/*
 * Checks the printable account statement of a company at two levels. textOf() prints the ledger to
 * a PDF and searches the text taken out of it, while ageingOf() stops at the document's content
 * blocks, where amounts and colours can be read exactly. Both start from a ledger parsed from
 * fixture JSON. Ages depend on the time of day and the zone, so the fixture fixes both.
 */
#include "features/credit/company_statement.h"
#include "berlin_time_test.h"
#include "core/clock.h"
#include "core/currency.h"
#include "credit_fixtures.h"
#include "pdf_tools.h"
#include "session/user_config.h"
#include "test_helpers.h"

#include <QRegularExpression>

namespace {

using namespace credit_fixtures;

class CompanyStatementTest : public BackendTest {
protected:
    // The currency and country set here lie behind the EUR prefix in the expected amounts.
    void SetUp() override {
        BackendTest::SetUp();
        setOrgCurrency("DE", "EUR");
        config.orgCountry = "DE";
        config.orgNameHotel = "Hotel Linde";
    }

    // Balance and open total are given apart from the entries and need not match them, which lets
    // a test tell which of the two the statement prints.
    CompanyLedger ledgerOf(const char* balance, const char* openTotal, const QJsonArray& entries,
                           QJsonObject party = company(7, "Acme", "0")) {
        return CompanyLedger::fromJson(ledger(party, balance, openTotal, entries));
    }

    // One line of the text with its blanks squeezed, for searching.
    QString textOf(const CompanyLedger& ledger) {
        // The layout option keeps the cells of a table row on one line. Line breaks are not
        // squeezed, so a phrase that may wrap has to be searched for with a pattern that accepts
        // them.
        return poppler("pdftotext", await(printableCompanyStatement(config, ledger)), {"-layout"})
            .replace(QRegularExpression("[ \\t]+"), " ");
    }

    // The ageing cells' amount texts and colours: current, 1-30, 31-60, over 60 and the total.
    struct AgeingCell {
        QString amount;
        QColor color;
    };
    QList<AgeingCell> ageingOf(const CompanyLedger& ledger) {
        const PdfContent content = companyStatementContent(ledger, "DE", clock->now());
        const PdfTable* ageing = nullptr;
        for (const PdfContent::Block& block : content.blocks()) {
            // The ageing table is recognised by having no header row. If there were several such
            // tables, the last would be taken.
            if (const auto* table = std::get_if<PdfTable>(&block); table && !table->showHeader) {
                ageing = table;
            }
        }
        QList<AgeingCell> cells;
        // Returns an empty list after recording the failure. Callers therefore assert five cells
        // before they index into the result.
        if (!ageing || ageing->contentRows.size() != 1) {
            ADD_FAILURE() << "no ageing table of one row";
            return cells;
        }
        for (const auto& cell : ageing->contentRows[0]) {
            const auto& blocks = cell->blocks();
            if (blocks.size() != 2u) {
                ADD_FAILURE() << "an ageing cell without its label and amount";
                return cells;
            }
            // The label is the first block of a cell and the amount the second.
            const auto& amount = std::get<PdfContent::Text>(blocks[1]);
            cells.append({amount.text, amount.style.color});
        }
        return cells;
    }

    // Declared first: the clock's local moments are read in this zone, which changes to summer time on 30
    // March.
    ScopedBerlinTime zone;
    // Several charges lie within hours of a bucket's edge, so the 09:00 matters as much as the
    // date.
    ScopedManualClock clock{QDateTime(QDate(2025, 5, 20), QTime(9, 0))};
    UserConfig config;
};

TEST_F(CompanyStatementTest, ListsEntriesWithARunningBalanceAndTheTitle) {
    // The charge of 500.00 brings the balance to 500.00 and the payment of -200.00 takes it down
    // to 300.00. The payment's own column shows 200.00 without the sign.
    const CompanyLedger ledger =
        ledgerOf("300.00", "300.00",
                 QJsonArray{charge(1, "2025-05-01T10:00:00", "500.00", "300.00", "INV-77"),
                            payment(2, "2025-05-10T10:00:00", "-200.00", "CHQ 1182")});
    const QByteArray pdf = await(printableCompanyStatement(config, ledger));
    // Saves the PDF for viewing when a folder is named; failing to open the file is not an error
    // of the test.
    if (const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS"); !dir.isEmpty()) {
        QFile saved(dir + "/credit_statement.pdf");
        if (saved.open(QIODevice::WriteOnly)) {
            saved.write(pdf);
        }
    }
    // The 7 in the title is the company's id from the fixture.
    EXPECT_TRUE(poppler("pdfinfo", pdf).contains(QRegularExpression("Title:\\s+dovrel-statement-7")));
    const QString text = textOf(ledger);
    EXPECT_TRUE(text.contains("STATEMENT OF ACCOUNT"));
    EXPECT_TRUE(text.contains("As at May 20, 2025"));
    EXPECT_TRUE(text.contains("May 1, Invoice INV-77 EUR500.00 EUR500.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("May 10, Payment CHQ 1182 EUR200.00 EUR300.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Balance due"));
    EXPECT_TRUE(text.contains("Ageing of outstanding"));
    EXPECT_TRUE(text.contains("Please quote the invoice numbers"));
    EXPECT_TRUE(text.contains("Regards,"));
    EXPECT_TRUE(text.contains("Tax No: DE123"));
}

TEST_F(CompanyStatementTest, WithNothingOpenThereIsNoAgeing) {
    // A balance below zero is printed as a credit of EUR80.00, without the minus. With an open
    // total of zero, both the ageing and the request to quote invoice numbers are left out.
    const QString text = textOf(ledgerOf("-80.00", "0.00", {}, company(7, "Acme", "0")));
    EXPECT_TRUE(text.contains(QRegularExpression("No activity on this\\s+account"))) << text.toStdString();
    EXPECT_TRUE(text.contains("In credit"));
    EXPECT_TRUE(text.contains("EUR80.00"));
    EXPECT_FALSE(text.contains("Ageing of outstanding"));
    EXPECT_FALSE(text.contains("Please quote"));
}

TEST_F(CompanyStatementTest, AgeingAddsOnlyOpenChargesAndTotalsTheBackendsOpenTotal) {
    // Ahead by hours and by days, yesterday evening (fewer than 24 hours), 30 days and some hours back, 61
    // days and some hours back, and a charge paid in full; the total is the backend's, not the cells' sum.
    const CompanyLedger ledger = ledgerOf(
        "100.00", "999.00",
        QJsonArray{charge(1, "2025-05-20T23:00:00", "1.00", "1.00"), charge(2, "2025-05-25", "2.00", "2.00"),
                   charge(3, "2025-04-19T23:30:00", "30.00", "30.00"),
                   charge(4, "2025-03-20T01:00:00", "60.00", "60.00"),
                   charge(5, "2025-05-19T20:00:00", "5.00", "5.00"),
                   charge(6, "2025-01-01", "7.00", "0.00")});
    // Current holds 1.00 from later today, 2.00 from 25 May and 5.00 from 13 hours ago, 8.00 in
    // all. The 30.00 is 30 days and 9.5 hours old and the 60.00 is 61 days and 8 hours old. The
    // paid charge adds nothing. The cells add up to 98.00, yet the total shows the 999.00 that was
    // passed in.
    const QList<AgeingCell> cells = ageingOf(ledger);
    ASSERT_EQ(cells.size(), 5);
    const QStringList expected{"EUR8.00", "EUR30.00", "EUR0.00", "EUR60.00", "EUR999.00"};
    for (int cell = 0; cell < 5; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(cells[cell].amount, expected[cell]);
        // Cell 3 is the one over 60 days. The total stays black although it includes that amount.
        EXPECT_EQ(cells[cell].color, cell == 3 ? QColor(198, 40, 40) : QColor(0, 0, 0));
    }
}

TEST_F(CompanyStatementTest, AChargeOnEachBucketEdgeLandsInItsBucket) {
    // Ages are whole days of elapsed time on the local clock, at 20 May 09:00; 61 days back crosses the
    // change to summer time, which takes no hour off.
    enum Bucket { current, days1To30, days31To60, over60 };
    // The bucket's value is also the index of its cell, so the order of the enum has to follow the
    // columns. The pairs one hour apart show that part of a day is dropped: 30 days and 23 hours
    // still counts as 30. In the 61-day case only 1463 hours have really passed, or 60 days and 23
    // hours, but the local clock makes it 61.
    const struct {
        const char* name;
        const char* docDate;
        Bucket bucket;
    } cases[] = {
        {"0 days: yesterday at 20:00", "2025-05-19T20:00:00", current},
        {"1 day: exactly 24 hours", "2025-05-19T09:00:00", days1To30},
        {"30 days and 23 hours", "2025-04-19T10:00:00", days1To30},
        {"31 days", "2025-04-19T09:00:00", days31To60},
        {"60 days and 23 hours", "2025-03-20T10:00:00", days31To60},
        {"61 days", "2025-03-20T09:00:00", over60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One charge per ledger, so its amount can show up in a single bucket and the others must
        // read zero.
        const QList<AgeingCell> cells =
            ageingOf(ledgerOf("40.00", "40.00", QJsonArray{charge(1, c.docDate, "40.00", "40.00")}));
        ASSERT_EQ(cells.size(), 5);
        // Stops at the fourth cell; the fifth is the total and has no bucket.
        for (int bucket = current; bucket <= over60; ++bucket) {
            SCOPED_TRACE(bucket);
            EXPECT_EQ(cells[bucket].amount, bucket == c.bucket ? "EUR40.00" : "EUR0.00");
        }
        // Only an amount over 60 days is drawn in red.
        EXPECT_EQ(cells[over60].color, c.bucket == over60 ? QColor(198, 40, 40) : QColor(0, 0, 0));
    }
}

}  // namespace
