/*
 * Checks the receipts for prepayments and security deposits, and the sum that splits a deposit
 * when it is closed. Small builders make a payment or deposit, the code under test turns it into
 * printable content, and helpers pull out the title and the table's labels and values for
 * comparison. One receipt is also rendered to PDF and read back. The split is tested without a
 * session, while the receipts take their payment mode names from the session's configuration.
 */
#include "features/booking_money/money_documents.h"
#include "../folios/session_backend_test.h"
#include "core/currency.h"
#include "features/booking_money/security_deposit_close.h"
#include "pdf_tools.h"
#include "session/user_config.h"

#include <QJsonArray>

namespace {

Guest receiptGuest() {
    Guest guest;
    guest.party.name = QStringLiteral("Lena Fischer");
    return guest;
}

// Every optional part is filled: document number, reference and folio. A test that needs a barer
// payment clears what it does not want.
AdvancePayment prepayment(qint64 id) {
    AdvancePayment payment;
    payment.id = id;
    payment.created = QDateTime(QDate(2025, 3, 5), QTime(14, 30));
    payment.amount = 1500_money;
    payment.paymentMode = 2;
    payment.reference = QStringLiteral("Card 4242");
    payment.docNoString = QStringLiteral("AR-17");
    payment.folioDisplayId = 1045;
    return payment;
}

// The deposit is always 100, and the returned part is what remains after the kept part: 30 kept
// gives 70 returned. A deposit still held, with 0 kept, therefore carries 100 as its returned
// amount as well.
SecurityDeposit deposit(qint64 kind, const char* status, qint64 keptUnits) {
    const Money kept = Money::fromUnits(keptUnits);
    SecurityDeposit deposit;
    deposit.id = 12;
    deposit.created = QDateTime(QDate(2025, 3, 5), QTime(9, 0));
    deposit.kind = kind;
    deposit.amount = 100_money;
    deposit.paymentMode = 1;
    deposit.status = QString::fromLatin1(status);
    deposit.forfeitedAmount = kept;
    deposit.returnedAmount = deposit.amount - kept;
    return deposit;
}

// The text rows of the receipt table as (label, value).
QList<QStringList> tableRows(const PdfContent& content) {
    // The first table is the receipt table, and content without one gives no rows.
    for (const PdfContent::Block& block : content.blocks()) {
        if (const auto* table = std::get_if<PdfTable>(&block)) {
            return table->rows;
        }
    }
    return {};
}

QStringList labels(const PdfContent& content) {
    QStringList all;
    for (const QStringList& row : tableRows(content)) {
        // A row without cells gives an empty label here and does not stop the test.
        all.append(row.value(0));
    }
    return all;
}

QString firstText(const PdfContent& content) {
    // The content has to begin with a text block. With a block of another kind first, the variant
    // access throws.
    return std::get<PdfContent::Text>(content.blocks().front()).text;
}

class MoneyDocumentsTest : public SessionBackendTest {
protected:
    // The reference points into the session's configuration, so a test that changes something
    // works on a copy.
    const UserConfig& config() const { return *session->userConfig(); }
};

TEST(SecurityDepositCloseTest, KeptAmountMustLieBetweenZeroAndTheDeposit) {
    const Money hundred = 100_money;
    struct Case {
        const char* text;
        std::optional<Money> returned;  // none: refused
        Money preview;
    };
    // The preview is more lenient than the result. It limits a readable amount to the deposit, so
    // 100.01 previews as 100 and -1 as 0, and shows 0 for text it cannot use, which includes 1e30.
    // Spaces around a number are ignored. The result instead refuses all of these but the spaces.
    const Case cases[] = {
        {"0", 100_money, 0_money},
        {"30", 70_money, 30_money},
        {" 100 ", 0_money, 100_money},
        {"100.01", std::nullopt, 100_money},
        {"", std::nullopt, 0_money},
        {"abc", std::nullopt, 0_money},
        {"-1", std::nullopt, 0_money},
        {"1e30", std::nullopt, 0_money},
        // The kept and returned amounts go out with two decimals: a third is refused, not rounded.
        {"12.345", std::nullopt, 12.345_money},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = depositCloseResult(QString::fromLatin1(c.text), hundred);
        // Both sides must agree on being empty before either value is read.
        ASSERT_EQ(result.has_value(), c.returned.has_value());
        if (result) {
            EXPECT_EQ(result->returned, *c.returned);
            EXPECT_EQ((result->returned + result->forfeited), hundred);
        }
        EXPECT_EQ(depositKeptPreview(QString::fromLatin1(c.text), hundred), c.preview);
    }
    // A property whose dinar has three decimals sends all three.
    setOrgCurrency(QStringLiteral("KW"), QStringLiteral("KWD"));
    const auto kept = depositCloseResult(QStringLiteral("12.345"), hundred);
    // The currency is shared state, so it is cleared before the first ASSERT below. A failure
    // there would return early and leave the dinar set for later tests.
    setOrgCurrency({}, {});
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->returned, 87.655_money);
    EXPECT_EQ(kept->forfeited, 12.345_money);
}

TEST_F(MoneyDocumentsTest, UnknownCodesShowAsTheyAre) {
    EXPECT_EQ(moneyPaymentModeLabel(config(), 2), "Card");
    EXPECT_EQ(moneyPaymentModeLabel(config(), 42), "42");
    // The shared configuration stays as it is, and the copy alone loses its modes. Mode 1 then
    // shows as its number.
    UserConfig empty = config();
    empty.paymentModes.clear();
    EXPECT_EQ(moneyPaymentModeLabel(empty, 1), "1");
    EXPECT_EQ(securityDepositStatusLabel("forfeited"), "Retained");
    EXPECT_EQ(securityDepositStatusLabel("part_forfeited"), "Part retained");
    EXPECT_EQ(securityDepositStatusLabel("voided"), "voided");
}

TEST_F(MoneyDocumentsTest, PrepaymentReceiptRowsFollowWhatThePaymentCarries) {
    AdvancePayment full = prepayment(7);
    const PdfContent content = advanceReceiptContent(config(), full, receiptGuest());
    EXPECT_EQ(firstText(content), "PREPAYMENT RECEIPT");
    EXPECT_EQ(labels(content),
              (QStringList{"Receipt No", "Date", "Guest", "Booking", "Amount", "Paid by", "Reference"}));
    // The row shows the folio's display number. Index 3 is Booking and index 5 is Paid by in the
    // order checked just above.
    EXPECT_EQ(tableRows(content).at(3).at(1), "1045");
    EXPECT_EQ(tableRows(content).at(5).at(1), "Card");

    AdvancePayment hall = prepayment(8);
    // Each of the three cleared parts takes its row with it, so 7 rows become 4 and Paid by moves
    // from index 5 to 3. The unknown mode keeps its row and shows as 77.
    hall.docNoString.clear();
    hall.folioDisplayId.reset();
    hall.reference.clear();
    hall.paymentMode = 77;
    const PdfContent bare = advanceReceiptContent(config(), hall, receiptGuest());
    EXPECT_EQ(labels(bare), (QStringList{"Date", "Guest", "Amount", "Paid by"}));
    EXPECT_EQ(tableRows(bare).at(3).at(1), "77");
}

TEST_F(MoneyDocumentsTest, PrepaymentReceiptReadsBackWithItsTitle) {
    const PrintableDocument document =
        await(printableAdvanceReceipt(config(), prepayment(7), receiptGuest()));
    const QByteArray pdf = document.toPdf();
    // The name in the PDF is built from the payment's id 7, not from its document number AR-17.
    EXPECT_TRUE(poppler("pdfinfo", pdf).contains("dovrel-advance-receipt-7"));
    const QString text = poppler("pdftotext", pdf, {"-layout"});
    EXPECT_TRUE(text.contains("PREPAYMENT RECEIPT"));
    EXPECT_TRUE(text.contains("Received with thanks from Lena Fischer."));
    EXPECT_TRUE(text.contains("AR-17"));
    EXPECT_TRUE(text.contains("Mar 5, 2025 14:30"));
    // The printed amount has a separator for thousands.
    EXPECT_TRUE(text.contains("1,500.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("This amount will be adjusted"));
}

TEST_F(MoneyDocumentsTest, DepositDocumentsByKindAndClosing) {
    // A fixed moment is passed in, so the closing date on the return documents can be compared
    // exactly.
    const QDateTime now(QDate(2025, 3, 8), QTime(11, 0));
    struct Case {
        qint64 kind;
        const char* status;
        qint64 kept;
        bool isReturn;
        const char* name;
        const char* title;
        QStringList labels;
        const char* notePart;
    };
    // Kind 1 is money taken and kind 2 a hold on a card. A hold has no Taken by row and, once
    // closed, no Returned row. The Retained row appears only with an amount kept, as in the two
    // cases with 30.
    const Case cases[] = {
        {1,
         "held",
         0,
         false,
         "security-deposit-12",
         "SECURITY DEPOSIT RECEIPT",
         {"Date", "Guest", "Deposit", "Taken by"},
         "held on your behalf"},
        {2,
         "held",
         0,
         false,
         "security-deposit-12",
         "CARD HOLD RECORD",
         {"Date", "Guest", "Amount held"},
         "record of a hold"},
        {1,
         "part_forfeited",
         30,
         true,
         "security-deposit-12-return",
         "SECURITY DEPOSIT RETURN",
         {"Date", "Guest", "Deposit", "Taken by", "Closed on", "Returned", "Retained"},
         "The retained amount"},
        {2,
         "released",
         0,
         true,
         "security-deposit-12-return",
         "CARD HOLD RELEASED",
         {"Date", "Guest", "Amount held", "Closed on"},
         "returned in full"},
        {2,
         "part_forfeited",
         30,
         true,
         "security-deposit-12-return",
         "CARD HOLD RELEASED",
         {"Date", "Guest", "Amount held", "Closed on", "Retained"},
         "The retained amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const SecurityDeposit d = deposit(c.kind, c.status, c.kept);
        EXPECT_EQ(securityDepositDocumentName(d, c.isReturn), c.name);
        const PdfContent content = securityDepositContent(config(), d, receiptGuest(), c.isReturn, now);
        EXPECT_EQ(firstText(content), c.title);
        EXPECT_EQ(labels(content), c.labels);
        EXPECT_TRUE(securityDepositFootnote(d, c.isReturn).contains(c.notePart));
        // The row is found through the expected labels, which works because they were compared
        // with the real ones above.
        if (c.isReturn) {
            // No closing time on the record: the present moment stands in.
            EXPECT_EQ(tableRows(content).at(c.labels.indexOf("Closed on")).at(1), "Mar 8, 2025 11:00");
        }
    }
}

}  // namespace
