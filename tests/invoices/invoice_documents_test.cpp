/*
 * These tests follow an invoice into the forms it leaves the app in: PDF, request bodies, share
 * links and CSV files. PDFs are read back with command-line tools and CSV text with a parser, so
 * the checks look at what a recipient would see. Most inputs come from shared fixtures, with
 * single fields replaced to reach a given rule.
 */
#include "csv_reader.h"
#include "features/invoices/invoice_csv.h"
#include "features/invoices/invoice_messages.h"
#include "features/invoices/invoice_pdf.h"
#include "features/invoices/invoice_settle_body.h"
#include "features/invoices/invoice_update_body.h"
#include "invoice_fixtures.h"
#include "pdf_tools.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

using namespace invoice_fixtures;

// Category 1 prints on the roll and category 2 on A4. The payment modes leave gaps on purpose for
// the tests: codes such as 12 and 99 have no label here.
UserConfig config() {
    UserConfig config;
    config.orgCountry = "US";
    config.orgNameHotel = "Seaside Inn";
    config.paymentModes = {{1, "Cash"}, {3, "Bank transfer"}};
    config.invoiceTypes = {{1, "Restaurant"}, {2, "Room"}};
    return config;
}

// The fixture's own lines are replaced as a whole, so the invoice holds exactly the lines passed
// in.
Invoice invoiceWithLines(QJsonValue id, qint64 category, const QJsonArray& lines) {
    QJsonObject json = invoiceJson(id, category);
    json.insert("lines", lines);
    return Invoice::fromJson(json);
}

// Returns width and height in points as pdfinfo prints them. If the pattern does not match, both
// captures are empty and the result is just "x", which fails the comparison.
QString pageSize(const QByteArray& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(poppler("pdfinfo", pdf));
    return match.captured(1) + "x" + match.captured(2);
}

TEST(InvoicePdfTest, RollForRestaurantAndA4ForRooms) {
    const QJsonArray twoDays{lineJson("Breakfast", "2025-03-13T08:00:00", 2.5, "10.00", "25.00"),
                             lineJson("", "2025-03-14T19:00:00", 2.4, "50.00", "120.00")};
    const QByteArray restaurant = await(getSavedPdf(config(), invoiceWithLines(7, 1, twoDays)));
    // 80 mm: the PDF writer rounds the page box to whole points.
    EXPECT_EQ(pageSize(restaurant), "227x842");
    const QString text = poppler("pdftotext", restaurant);
    // The roll prints whole quantities, rounded to the nearest: 2.5 becomes 3 and 2.4 becomes 2.
    // The line with an empty text is printed under the name from the fixture.
    EXPECT_TRUE(text.contains("3x Breakfast"));
    EXPECT_TRUE(text.contains("2x Club sandwich"));
    EXPECT_TRUE(text.contains("March 13, 2025"));
    EXPECT_TRUE(text.contains("March 14, 2025"));
    EXPECT_TRUE(text.contains("TAX INVOICE"));
    EXPECT_TRUE(text.contains("R/2025/7"));

    const QByteArray room = await(getSavedPdf(config(), invoiceWithLines(8, 2, twoDays)));
    EXPECT_EQ(pageSize(room), "595x842");
    const QString roomText = poppler("pdftotext", room);
    // The roll shows the day of the lines, while the A4 form must not. The line break in the
    // pattern limits the check to a date that ends a line, so one followed by other text would not
    // trip it.
    EXPECT_FALSE(roomText.contains("March 13, 2025\n"));
    EXPECT_TRUE(roomText.contains("Invoice:R/2025/8"));
}

// An invoice without an id is a draft. On the roll it is marked as one and loses the tax title and
// the hotel name; on A4 there is no mark, and the number is simply left out.
TEST(InvoicePdfTest, DraftsAreMarkedOnTheRollOnly) {
    // The layout mode keeps a hyphen that ends a line as it is printed.
    const QString rollDraft =
        poppler("pdftotext", await(getSavedPdf(config(), Invoice::fromJson(invoiceJson({})))), {"-layout"});
    EXPECT_TRUE(rollDraft.contains("- DRAFT -")) << rollDraft.toStdString();
    EXPECT_FALSE(rollDraft.contains("TAX INVOICE"));
    EXPECT_FALSE(rollDraft.contains("Seaside Inn"));
    const QString a4Draft =
        poppler("pdftotext", await(getSavedPdf(config(), Invoice::fromJson(invoiceJson({}, 2)))));
    EXPECT_FALSE(a4Draft.contains("DRAFT"));
    EXPECT_FALSE(a4Draft.contains("Invoice:"));
}

TEST(InvoicePdfTest, FileNamesAndDaySplitNumbers) {
    Invoice invoice = Invoice::fromJson(invoiceJson(17, 3));
    invoice.docNoString = "R/2025/17";
    invoice.docDate = QDateTime(QDate(2025, 3, 3), QTime(11, 0));
    // Slashes in the document number would split the file name into folders, so "R/2025/17"
    // becomes "R-2025-17". Backslashes are replaced as well, because they separate folders on
    // Windows.
    EXPECT_EQ(sharedInvoiceFileName(invoice), "dovrel-R-2025-17-2025-03-03.pdf");
    invoice.docNoString = "../x\\y";
    EXPECT_FALSE(sharedInvoiceFileName(invoice).contains('/'));
    EXPECT_FALSE(sharedInvoiceFileName(invoice).contains('\\'));

    invoice.docNoString = "INV/24/7";
    Invoice first = invoiceWithLines(17, 3, {lineJson("", "2025-03-01T09:00:00", 1, "5.00", "5.00")});
    Invoice empty = invoiceWithLines(17, 3, {});
    // Parts of an invoice split by day take the original number with -1, -2 and so on. A part is
    // dated by its first line; one without lines has no such date and keeps its own.
    const QList<Invoice> parts = renumberedDayParts(invoice, {first, empty});
    EXPECT_EQ(parts[0].docNoString, "INV/24/7-1");
    EXPECT_EQ(parts[0].docDate, first.lines.first().dt);
    EXPECT_EQ(parts[1].docNoString, "INV/24/7-2");
    EXPECT_EQ(parts[1].docDate, empty.docDate);
}

TEST(InvoiceBodiesTest, SettleBodyAndChecks) {
    const QJsonObject body = settleBody(true, {{1, 60_money}, {2, 40_money}}, 9);
    // The bodies are compared as JSON objects, so key order does not matter, but the amounts must
    // be numbers and not text.
    EXPECT_EQ(
        body,
        QJsonDocument::fromJson(
            R"({"settled":true,"payment_modes":[{"method":1,"amount":60},{"method":2,"amount":40}],"credit_party":9})")
            .object());
    // Without a credit party the key is left out altogether, not sent as null.
    EXPECT_FALSE(settleBody(false, {}, std::nullopt).contains("credit_party"));

    const Money due = 100_money;
    const Money third = 33.33_money;
    // Three equal thirds of 100.00 add up to 99.99, which is refused; raising the last one to
    // 33.34 closes the gap. The sum must match to the cent, with no tolerance.
    EXPECT_EQ(settleProblem(true, {{1, third}, {1, third}, {1, 33.34_money}}, false, due), std::nullopt);
    EXPECT_EQ(settleProblem(true, {{1, third}, {1, third}, {1, third}}, false, due),
              "The sum of payments (99.99) must be equal to the due amount (100.00).");
    // Method 2 is settling on account. The full amount alone is not enough while the third
    // argument is false, but the same payment passes when the invoice is not being settled.
    EXPECT_EQ(settleProblem(true, {{2, due}}, false, due), "Required when settling on account");
    EXPECT_EQ(settleProblem(false, {{2, due}}, false, due), std::nullopt);
}

TEST(InvoiceBodiesTest, UpdateBodySendsEveryLine) {
    const Invoice invoice = invoiceWithLines(5, 1,
                                             {lineJson("", "2025-03-14T18:30:00Z", 2, "5.00", "10.00"),
                                              lineJson("", "2025-03-15T08:00:00Z", 1, "3.00", "3.00")});
    // The last argument gives the edited quantity and unit price by line position, so it has to
    // follow the order of the invoice's lines.
    const QJsonObject body = invoiceUpdateBody("Dinner", QDateTime(QDate(2025, 3, 14), QTime(18, 30)), 10,
                                               invoice.lines, {{0, 5_money}, {1, 3_money}});
    EXPECT_EQ(body.keys(), (QStringList{"discount_rt", "doc_date", "lines", "title"}));
    EXPECT_EQ(body["doc_date"].toString(), "2025-03-14T18:30:00");
    const QJsonArray lines = body["lines"].toArray();
    ASSERT_EQ(lines.size(), 2);
    // A line edited down to quantity 0 is still sent, with its product and tax, rather than
    // dropped from the list. Line dates use a space, milliseconds and a Z, unlike the document
    // date above, which has a T and no zone.
    EXPECT_EQ(lines[0].toObject(), (QJsonObject{{"product_id", 3},
                                                {"quantity", 0},
                                                {"unit_price", 5},
                                                {"tax_id", 1},
                                                {"apply_discount", true},
                                                {"date", "2025-03-14 18:30:00.000Z"}}));
    EXPECT_EQ(lines[1]["date"].toString(), "2025-03-15 08:00:00.000Z");
}

TEST(InvoiceBodiesTest, OnlineLinkAndMessagesAreEncodedOnce) {
    Invoice invoice = Invoice::fromJson(invoiceJson(5));
    invoice.shareInvoiceUrl = "/i/abc?x=1&y=2";
    const QString link = onlineInvoiceLink(QUrl("https://api.example.com/base/"), invoice);
    // The share path starts at the root of the host, so the "/base/" part of the API address does
    // not appear in the link.
    EXPECT_EQ(link, "https://api.example.com/i/abc?x=1&y=2");
    const QUrl chat = invoice.buyer.whatsappUrl(invoiceWhatsappText(invoice, link));
    // Decoding once must give back the exact link. If the "&" were left bare, the text would stop
    // after "x=1"; if it were encoded twice, percent codes would remain.
    EXPECT_EQ(QUrlQuery(chat).queryItemValue("text", QUrl::FullyDecoded),
              "View your invoice from Hotel Sol: https://api.example.com/i/abc?x=1&y=2");
    const QUrl mail = invoiceMailUrl(invoice, link);
    EXPECT_EQ(mail.scheme(), "mailto");
    const QString body = QUrlQuery(mail).queryItemValue("body", QUrl::FullyDecoded);
    EXPECT_TRUE(
        body.startsWith("Dear Ana Silva,\n    \nWe hope you had a wonderful stay with us at Hotel Sol!"));
    EXPECT_TRUE(body.contains("this link: https://api.example.com/i/abc?x=1&y=2\n\n"));
    EXPECT_TRUE(body.endsWith("Best regards,\nHotel Sol"));

    // A share path from the backend is joined with a slash: it cannot name another host.
    invoice.shareInvoiceUrl = "@evil.example/i/abc";
    const QString joined = onlineInvoiceLink(QUrl("https://api.example.com/base/"), invoice);
    // Without the slash, "api.example.com" would become the user name in front of the "@" and the
    // host would be whatever follows it.
    EXPECT_EQ(joined, "https://api.example.com/@evil.example/i/abc");
    EXPECT_EQ(QUrl(joined).host(), "api.example.com");
}

// The tests below address cells by position in this list, for example 7 for the customer name, 19
// for the round off and 21 for the payment modes. Inserting or moving a column means shifting
// those numbers too.
const QStringList invoiceHeader{"Number",
                                "Void",
                                "Description",
                                "Type",
                                "Date",
                                "Settled",
                                "Total items",
                                "Customer Name",
                                "Customer Address",
                                "Customer Contact",
                                "Customer Tax ID",
                                "Discount Rate (%)",
                                "Discount Amount",
                                "Total Amount",
                                "Tax Details",
                                "Tax Amount",
                                "Prepaid",
                                "Prepayments Adjusted",
                                "Net Amount",
                                "Round Off",
                                "Amount Payable",
                                "Payment Modes",
                                "DovrelID"};

// With no invoices the file is still valid and holds just the header row.
TEST(InvoiceCsvTest, InvoicesFile) {
    EXPECT_EQ(parseCsv(invoicesToCsv({}, {}, {})), (QList<QStringList>{invoiceHeader}));
    QJsonObject json = invoiceJson(5, 9, true);
    json.insert("title", "Table 4\nLate \"dinner\"");
    json.insert("deleted", true);
    json.insert("payment_modes", QJsonArray{QJsonObject{{"method", 1}, {"amount", "60"}},
                                            QJsonObject{{"method", 12}, {"amount", "50.5"}}});
    QJsonObject buyer = partyJson("Silva, Ana");
    json.insert("buyer", buyer);
    const Invoice invoice = Invoice::fromJson(json);
    const QList<QStringList> rows = parseCsv(invoicesToCsv({invoice, Invoice::fromJson(invoiceJson({}))},
                                                           config().paymentModes, config().invoiceTypes));
    ASSERT_EQ(rows.size(), 3);
    const QStringList& row = rows[1];
    EXPECT_EQ(row[0], "R/2025/5");
    EXPECT_EQ(row[1], "void");
    // The line break in the title becomes a space so that the record stays on one row, while the
    // quotes survive writing and parsing.
    EXPECT_EQ(row[2], "Table 4 Late \"dinner\"");
    EXPECT_EQ(row[3], "9");  // an unknown category writes its code
    EXPECT_EQ(row[7], "Silva, Ana");
    EXPECT_EQ(row[14], "VAT@10.0 on 100.0 = 10.0");
    EXPECT_EQ(row[17], "");
    // Mode 1 has a label and mode 12 has none, so the code itself is written. Several payments
    // share one cell, separated by semicolons.
    EXPECT_EQ(row[21], "Cash: 60.0; 12: 50.5");
    EXPECT_EQ(row[22], "5");
    // The second invoice was built without an id and so has no number to show.
    EXPECT_EQ(rows[2][0], "N/A");
}

// A spreadsheet reads a cell starting with "=", "+", "-" or "@" as a formula: text people typed is defused,
// the amounts and codes beside it keep their sign.
TEST(InvoiceCsvTest, TypedTextNeverStartsAFormulaAndAmountsKeepTheirSign) {
    QJsonObject json = invoiceJson(5);
    json.insert("title", "=HYPERLINK(\"http://evil.example\",\"Pay\")");
    json.insert("val_round_off", "-0.40");
    json.insert("buyer", partyJson("@SUM(1+1)*cmd|' /C calc'!A0"));
    const QList<QStringList> rows =
        parseCsv(invoicesToCsv({Invoice::fromJson(json)}, config().paymentModes, config().invoiceTypes));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], invoiceHeader);
    EXPECT_EQ(rows[1][2], "'=HYPERLINK(\"http://evil.example\",\"Pay\")");
    EXPECT_EQ(rows[1][7], "'@SUM(1+1)*cmd|' /C calc'!A0");
    // The contact number keeps its leading plus sign and gets no apostrophe, unlike the title and
    // the name.
    EXPECT_EQ(rows[1][9], "+351 912345678");
    EXPECT_EQ(rows[1][19], "-0.40");

    AdvancePayment refund;
    refund.id = 3;
    refund.amount = -25_money;
    refund.paymentMode = 1;
    refund.guestName = "-2+3";
    refund.reference = "\t=1+2";
    refund.recordedByName = "+Maya";
    const QList<QStringList> advanceRows = parseCsv(advanceToCsv({refund}, config().paymentModes));
    EXPECT_EQ(advanceRows[1][2], "'-2+3");
    EXPECT_EQ(advanceRows[1][4], "-25.00");
    // A leading tab does not hide the equals sign behind it: the apostrophe goes in front of the
    // tab.
    EXPECT_EQ(advanceRows[1][6], "'\t=1+2");
    EXPECT_EQ(advanceRows[1][8], "'+Maya");
}

TEST(InvoiceCsvTest, PrepaymentAndDepositFilesEndWithTheirSummaries) {
    const QString emptyAdvances = advanceToCsv({}, config().paymentModes);
    // The summary lines are written even when there is nothing to sum, with a zero amount and a
    // zero count.
    EXPECT_TRUE(emptyAdvances.contains("\nReceipts issued in period,0.00,0 receipts\n"));
    AdvancePayment held;
    held.id = 1;
    held.amount = 0.10_money;
    held.paymentMode = 1;
    AdvancePayment adjusted = held;
    adjusted.id = 2;
    adjusted.amount = 0.20_money;
    adjusted.status = "adjusted";
    adjusted.docNoString = "P-2";
    const QString advances = advanceToCsv({held, adjusted}, config().paymentModes);
    const QList<QStringList> rows = parseCsv(advances);
    EXPECT_EQ(rows[0].size(), 10);
    EXPECT_EQ(rows[1][0], "unnumbered");
    EXPECT_EQ(rows[1][5], "Cash");
    EXPECT_EQ(rows[2][7], "Adjusted");
    // The amounts 0.10 and 0.20 add up to exactly 0.30 as money, where doubles would leave a
    // remainder. What is still held is the issued sum less the adjusted part, 0.30 - 0.20 = 0.10.
    EXPECT_TRUE(
        advances.contains("Receipts issued in period,0.30,2 receipts\nAlready adjusted against a bill,0.20,\n"
                          "Still held at period end,0.10,\n\n\"Note: prepayment receipts are not revenue."));

    SecurityDeposit hold;
    // Kind 2 is a card hold. No money has been taken for it, so its 300 stays out of the deposits
    // total and it is counted on a line of its own without an amount.
    hold.kind = 2;
    hold.amount = 300_money;
    hold.paymentMode = 4;
    SecurityDeposit returned;
    returned.amount = 100_money;
    returned.status = "returned";
    returned.returnedAmount = 100_money;
    returned.paymentMode = 99;
    const QString deposits = securityDepositsToCsv({hold, returned}, config().paymentModes);
    const QList<QStringList> depositRows = parseCsv(deposits);
    EXPECT_EQ(depositRows[0].size(), 16);
    EXPECT_EQ(depositRows[1][4], "Card hold");
    // A card hold leaves the payment mode cell empty even though the record has a mode set.
    EXPECT_EQ(depositRows[1][6], "");
    EXPECT_EQ(depositRows[2][6], "99");  // never another mode's label
    EXPECT_EQ(depositRows[2][8], "Returned");
    // Just the second record counts here. It stays in the total although it was returned, because
    // the line reports what was taken in the period.
    EXPECT_TRUE(deposits.contains("Deposits taken in period,100.00,1 receipts\n"));
    EXPECT_TRUE(deposits.contains("Card holds recorded,,1 holds\n"));
    EXPECT_EQ(invoiceCsvFileName("invoices", QDate(2025, 3, 1), QDate(2025, 3, 31)),
              "invoices_2025-03-01_2025-03-31.csv");
}

}  // namespace
