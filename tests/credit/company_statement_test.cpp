#include "features/credit/company_statement.h"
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
    void SetUp() override {
        BackendTest::SetUp();
        setOrgCurrency("DE", "EUR");
        config.orgCountry = "DE";
        config.orgNameHotel = "Hotel Linde";
    }

    CompanyLedger ledgerOf(const char* balance, const char* openTotal, const QJsonArray& entries,
                           QJsonObject party = company(7, "Acme", "0")) {
        return CompanyLedger::fromJson(ledger(party, balance, openTotal, entries));
    }

    // One line of the text with its blanks squeezed, for searching.
    QString textOf(const CompanyLedger& ledger) {
        return poppler("pdftotext", await(printableCompanyStatement(config, ledger)), {"-layout"})
            .replace(QRegularExpression("[ \\t]+"), " ");
    }

    ScopedManualClock clock{QDateTime(QDate(2025, 5, 20), QTime(9, 0))};
    UserConfig config;
};

TEST_F(CompanyStatementTest, ListsEntriesWithARunningBalanceAndTheTitle) {
    const CompanyLedger ledger =
        ledgerOf("300.00", "300.00",
                 QJsonArray{charge(1, "2025-05-01T10:00:00", "500.00", "300.00", "INV-77"),
                            payment(2, "2025-05-10T10:00:00", "-200.00", "CHQ 1182")});
    const QByteArray pdf = await(printableCompanyStatement(config, ledger));
    if (const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS"); !dir.isEmpty()) {
        QFile saved(dir + "/credit_statement.pdf");
        if (saved.open(QIODevice::WriteOnly)) {
            saved.write(pdf);
        }
    }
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
    const QString text = textOf(ledgerOf("-80.00", "0.00", {}, company(7, "Acme", "0")));
    EXPECT_TRUE(text.contains(QRegularExpression("No activity on this\\s+account"))) << text.toStdString();
    EXPECT_TRUE(text.contains("In credit"));
    EXPECT_TRUE(text.contains("EUR80.00"));
    EXPECT_FALSE(text.contains("Ageing of outstanding"));
    EXPECT_FALSE(text.contains("Please quote"));
}

TEST_F(CompanyStatementTest, AgesOpenChargesByCalendarDays) {
    // Today, ahead, 31 and 61 days back; the total is the backend's open total, not the cells' sum.
    const CompanyLedger ledger = ledgerOf(
        "100.00", "999.00",
        QJsonArray{charge(1, "2025-05-20T23:00:00", "1.00", "1.00"), charge(2, "2025-05-25", "2.00", "2.00"),
                   charge(3, "2025-04-19T23:30:00", "30.00", "30.00"),
                   charge(4, "2025-03-20T01:00:00", "60.00", "60.00"),
                   charge(5, "2025-05-19T20:00:00", "5.00", "5.00"),
                   charge(6, "2025-01-01", "7.00", "0.00")});
    const PdfContent content = companyStatementContent(ledger, "DE", clock->now());
    const PdfTable* ageing = nullptr;
    for (const PdfContent::Block& block : content.blocks()) {
        if (const auto* table = std::get_if<PdfTable>(&block); table && !table->showHeader) {
            ageing = table;
        }
    }
    ASSERT_NE(ageing, nullptr);
    ASSERT_EQ(ageing->contentRows.size(), 1);
    const QStringList expected{"EUR3.00", "EUR5.00", "EUR30.00", "EUR60.00", "EUR999.00"};
    for (int cell = 0; cell < 5; ++cell) {
        SCOPED_TRACE(cell);
        const auto& blocks = ageing->contentRows[0][cell]->blocks();
        ASSERT_EQ(blocks.size(), 2u);
        const auto& amount = std::get<PdfContent::Text>(blocks[1]);
        EXPECT_EQ(amount.text, expected[cell]);
        EXPECT_EQ(amount.style.color, cell == 3 ? QColor(198, 40, 40) : QColor(0, 0, 0));
    }
}

}  // namespace
