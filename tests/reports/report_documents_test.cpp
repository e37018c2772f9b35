/*
 * Builds the printable reports from fixture data and checks them as a reader would see them, by
 * turning the finished PDF back into text with the Poppler tools. Most tests read a fixture,
 * change the fields that matter, await the document and search its text for literal phrases and
 * figures. Page breaks are checked from the text of single pages, and line wrapping from the
 * content blocks before they become a PDF.
 */
#include "features/reports/report_documents.h"
#include "features/reports/report_labels.h"
#include "pdf_tools.h"
#include "report_fixtures.h"
#include "test_helpers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace report_fixtures;

// The text with runs of blanks made single, so table cells read as words in a line.
QString text(const QByteArray& pdf) {
    // The layout option keeps the cells of a table row on one line, with blanks between them;
    // making those single lets a test look for a row such as "Total $2,500.30 5".
    QString plain = poppler("pdftotext", pdf, {"-layout"});
    plain.replace(QRegularExpression("[ \\t]+"), " ");
    // A font may join f and i into a single character, which would keep a word such as "briefing"
    // from matching its plain spelling.
    plain.replace(QChar(0xFB01), "fi");
    plain.replace(QChar(0xFB02), "fl");
    return plain;
}

// Mode 9 is absent on purpose: the fixture has a payment under it, and the reports then print the
// bare number in place of a name.
UserConfig config() {
    UserConfig config;
    config.orgCountry = "US";
    config.orgNameHotel = "Seaside Inn";
    config.paymentModes = {{1, "Cash"}, {2, "Card"}, {3, "Bank transfer"}};
    return config;
}

// Writes the document out only when the environment names a folder. A file that cannot be opened
// is passed over, so saving for a look never decides whether a test passes.
void saveForViewing(const QByteArray& pdf, const QString& name) {
    const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS");
    if (dir.isEmpty()) {
        return;
    }
    QFile file(dir + "/" + name + ".pdf");
    if (file.open(QIODevice::WriteOnly)) {
        file.write(pdf);
    }
}

TEST(ReportDocuments, ManagerReportHasItsTitleSectionsAndExactFigures) {
    const QByteArray pdf = await(printableManagerReport(
        read<OccupancyReport>(occupancy()), read<RevenueReport>(revenue()), read<FoliosReport>(folios()),
        read<ExceptionsReport>(exceptions()), read<ExpensesReport>(expenses()),
        read<HousekeepingReport>(housekeeping()), read<ChannelMixReport>(channelMix()), config()));
    saveForViewing(pdf, "manager-report");
    // This is the title in the document's properties, read by pdfinfo, and not the heading printed
    // on the page.
    EXPECT_TRUE(poppler("pdfinfo", pdf).contains(QRegularExpression("Title:\\s+dovrel-manager-report")));
    const QString body = text(pdf);
    // The table rows among these phrases join the label, the amount and, where there is one, the
    // count, which ties each figure to its own line rather than finding it anywhere in the
    // document.
    for (const char* expected : {"Manager Report",
                                 "Seaside Inn",
                                 "Daily manager briefing for Mar 1, 2025.",
                                 "Rooms & Occupancy",
                                 "Revenue & P&L",
                                 "Cash Reconciliation",
                                 "Folios & Receivables",
                                 "Housekeeping",
                                 "Channel Mix",
                                 "Exceptions",
                                 "72.5%",
                                 "14/20",
                                 "$2,084.42",  // net revenue 2480.50 - 396.08
                                 "-$415.88",   // net after expenses of 2500.30: negative money
                                 "Expenses by Category",
                                 "Total $2,500.30 5",
                                 "Card $1,210.00",
                                 "9 $210.00",
                                 "3 unsettled invoice(s) amounting to $412.00.",
                                 "0 ($0.00)",
                                 "Rooms Out of Order / In Maintenance",
                                 "No OTA bookings for this date.",
                                 "Total $1,820.55 13",
                                 "• Paul Meyer",
                                 "• Eva Klein (103)",
                                 "• John Miller (201) - expected Mar 1 11:00",
                                 "• $200.00 - Sara Lopez (SD-0071)",
                                 "• $150.00 - Ken Ito (SD-0072)"}) {
        EXPECT_TRUE(body.contains(QString::fromUtf8(expected))) << expected;
    }
    // A zero payment mode is left out; a hold without an expiry has no expiry part.
    EXPECT_FALSE(body.contains("Bank transfer"));
    EXPECT_FALSE(body.contains("expires"));
    // The fixture has exceptions, so the note for a day without them must not appear beside them.
    EXPECT_FALSE(body.contains("No exceptions today."));
}

// The text of each page of the document.
QStringList pageTexts(const QByteArray& pdf) {
    // The page count comes from pdfinfo; each page is then extracted by itself, with the same
    // number as first and last page. Without the layout option, headings come out on lines of
    // their own, which the heading search relies on.
    const QRegularExpression pagesLine("Pages:\\s+(\\d+)");
    const int pages = pagesLine.match(poppler("pdfinfo", pdf)).captured(1).toInt();
    QStringList texts;
    for (int page = 1; page <= pages; ++page) {
        texts.append(poppler("pdftotext", pdf, {"-f", QString::number(page), "-l", QString::number(page)}));
    }
    return texts;
}

TEST(ReportDocuments, ManagerReportKeepsEveryHeadingWithTheBlockItHeads) {
    // More rooms in maintenance push the later sections down the pages line by line, so some count leaves a
    // heading at the foot of a page unless it travels with its block.
    struct Pair {
        const char* heading;
        const char* firstOfBlock;
    };
    // Each heading is paired with the first text of its block. "By Source" stands on both sides:
    // it opens the Channel Mix block and itself heads the table that starts with "Walk-in", so the
    // whole chain has to share a page.
    const QList<Pair> pairs{{"Channel Mix", "By Source"},
                            {"By Source", "Walk-in"},
                            {"Exceptions", "No-Shows"},
                            {"Housekeeping", "Pending"},
                            {"Folios & Receivables", "Active Folios"}};
    const HousekeepingReport base = read<HousekeepingReport>(housekeeping());
    int documentsWithTwoPages = 0;
    for (int rooms = 0; rooms <= 36; ++rooms) {
        HousekeepingReport housekeepingReport = base;
        // The fixture's own rooms are taken out first, so the number of lines is exactly the
        // loop's count, from 0 to 36.
        housekeepingReport.roomsInMaintenance.clear();
        for (int room = 0; room < rooms; ++room) {
            housekeepingReport.roomsInMaintenance.append({room + 1, QStringLiteral("R%1").arg(room + 1), {}});
        }
        const QStringList pages = pageTexts(await(printableManagerReport(
            read<OccupancyReport>(occupancy()), read<RevenueReport>(revenue()), read<FoliosReport>(folios()),
            read<ExceptionsReport>(exceptions()), read<ExpensesReport>(expenses()), housekeepingReport,
            read<ChannelMixReport>(channelMix()), config())));
        documentsWithTwoPages += pages.size() > 1;
        for (const Pair& pair : pairs) {
            // The heading has to fill a whole line. Otherwise "Housekeeping" or "Exceptions" could
            // match inside a sentence and give the wrong page.
            const QRegularExpression headingLine(
                QStringLiteral("(^|\\n)%1\\n").arg(QRegularExpression::escape(pair.heading)));
            int headingPage = -1;
            int blockPage = -1;
            for (int page = 0; page < pages.size(); ++page) {
                if (headingPage < 0 && headingLine.match(pages[page]).hasMatch()) {
                    headingPage = page;
                }
                // The block's text counts only from the heading's page onwards, and the heading's
                // own page is included because its number was set just above. The same words on an
                // earlier page are thus ignored.
                if (headingPage >= 0 && blockPage < 0 && pages[page].contains(pair.firstOfBlock)) {
                    blockPage = page;
                }
            }
            // Checked apart from the comparison below: if neither text were found, both pages
            // would be -1 and count as equal.
            EXPECT_GE(headingPage, 0) << pair.heading << " with " << rooms << " rooms";
            EXPECT_EQ(headingPage, blockPage) << pair.heading << " with " << rooms << " rooms";
        }
    }
    // If each document fitted on one page, the pairs could not come apart and the loop would prove
    // nothing.
    EXPECT_GT(documentsWithTwoPages, 0);
}

TEST(ReportDocuments, ManagerReportOfAQuietDay) {
    ExceptionsReport none;
    none.date = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    RevenueReport revenueReport = read<RevenueReport>(revenue());
    // A single mode with a zero amount, rather than an empty list: modes at zero are left out, and
    // the note must appear when none remains.
    revenueReport.paymentModesBreakdown = {{"1", Money()}};
    revenueReport.totalUnsettledInvoices = 0;
    HousekeepingReport housekeepingReport = read<HousekeepingReport>(housekeeping());
    housekeepingReport.roomsInMaintenance.clear();
    ExpensesReport expensesReport = read<ExpensesReport>(expenses());
    expensesReport.byCategory.clear();
    const QString body = text(await(printableManagerReport(
        read<OccupancyReport>(occupancy()), revenueReport, read<FoliosReport>(folios()), none, expensesReport,
        housekeepingReport, read<ChannelMixReport>(channelMix()), config())));
    EXPECT_TRUE(body.contains("No exceptions today."));
    EXPECT_TRUE(body.contains("No payments recorded for this date."));
    EXPECT_FALSE(body.contains("unsettled invoice(s)"));
    EXPECT_FALSE(body.contains("Rooms Out of Order"));
    EXPECT_FALSE(body.contains("Expenses by Category"));
}

TEST(ReportDocuments, SingleReportsHaveTheirNamesTitlesAndPlainAmounts) {
    struct Case {
        // The documents are rendered while the table of cases is built, so the loop below only
        // reads them.
        QByteArray pdf;
        const char* title;
        const char* pageTitle;
        QStringList expected;
    };
    const UserConfig cfg = config();
    // Amounts stand here without a currency sign or thousands separator, 2480.50 for instance,
    // whereas the manager report prints $2,084.42.
    const QList<Case> cases = {
        {await(printableRevenueReport(read<RevenueReport>(revenue()), cfg)),
         "dovrel-daily-revenue-report",
         "Revenue Report",
         {"Revenue report for Mar 1, 2025.", "2480.50", "Tax Breakdown", "VAT 346.08", "Card 1210.00",
          "9 210.00", "Event Space"}},
        {await(printableOccupancyReport(read<OccupancyReport>(occupancy()), cfg)),
         "dovrel-occupancy-report",
         "Occupancy Report",
         {"Occupancy snapshot for Mar 1, 2025.", "72.5%", "118.50", "120.00 *", "Unassigned", "#5021"}},
        {await(printableFoliosReport(read<FoliosReport>(folios()), cfg)),
         "dovrel-folios-report",
         "Folios Report",
         {"Folios snapshot for Mar 1, 2025.", "0 (0.00)", "1 (180.00)", "204, 205", "#1042"}},
        {await(printableChannelMixReport(read<ChannelMixReport>(channelMix()), cfg)),
         "dovrel-channel-mix-report",
         "Channel Mix Report",
         {"Channel mix report for Mar 1, 2025.", "Total 1820.55 13", "No OTA bookings for this date."}},
        {await(printableHousekeepingReport(read<HousekeepingReport>(housekeeping()), cfg)),
         "dovrel-housekeeping-report",
         "Housekeeping Report",
         {"Housekeeping report for Mar 1, 2025.", "Olga 6 13 min", "Ravi 5 -", "106 Mar 1 08:30"}},
        {await(printableExpensesReport(read<ExpensesReport>(expenses()), cfg)),
         "dovrel-expenses-report",
         "Expenses Report",
         {"Expenses report for Mar 1, 2025.", "Total 2500.30 5", "Electricity 2100.00 2"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(poppler("pdfinfo", c.pdf).contains(QRegularExpression(QString("Title:\\s+") + c.title)))
            << c.title;
        const QString body = text(c.pdf);
        EXPECT_TRUE(body.contains(c.pageTitle)) << c.title;
        for (const QString& expected : c.expected) {
            EXPECT_TRUE(body.contains(expected)) << c.title << ": " << expected.toStdString();
        }
        // Goes over the entire text, so one amount formatted with its currency anywhere in a
        // single report fails.
        EXPECT_FALSE(body.contains("$")) << c.title;
    }
    saveForViewing(cases.at(0).pdf, "revenue-report");
}

TEST(ReportDocuments, EmptyListsGiveTheirNotes) {
    HousekeepingReport housekeepingReport = read<HousekeepingReport>(housekeeping());
    housekeepingReport.staffProductivity.clear();
    housekeepingReport.roomsInMaintenance.clear();
    const QString housekeepingText = text(await(printableHousekeepingReport(housekeepingReport, config())));
    EXPECT_TRUE(housekeepingText.contains("No completed tasks for this date."));
    EXPECT_TRUE(housekeepingText.contains("No rooms in maintenance."));

    RevenueReport revenueReport = read<RevenueReport>(revenue());
    // The taxes are listed but both are zero. The section must go just as it would for an empty
    // list, while the rest of the report stays.
    revenueReport.taxBreakdown = {{"VAT", Money()}, {"City Tax", Money()}};
    const QString revenueText = text(await(printableRevenueReport(revenueReport, config())));
    EXPECT_FALSE(revenueText.contains("Tax Breakdown"));
    EXPECT_TRUE(revenueText.contains("Payment Modes"));

    OccupancyReport occupancyReport = read<OccupancyReport>(occupancy());
    occupancyReport.nightlyPostings.clear();
    EXPECT_TRUE(text(await(printableOccupancyReport(occupancyReport, config())))
                    .contains("No nightly postings for this date."));
    FoliosReport foliosReport = read<FoliosReport>(folios());
    foliosReport.activeFolios.clear();
    EXPECT_TRUE(text(await(printableFoliosReport(foliosReport, config())))
                    .contains("No active folios for this date."));
}

// A label is found only for a whole number that is a configured mode. An unknown number, a word or
// "2.5" comes back as it was given, so the reader still sees what was recorded.
TEST(ReportDocuments, PaymentModeLabels) {
    const UserConfig cfg = config();
    EXPECT_EQ(paymentModeLabel(cfg, "2"), "Card");
    EXPECT_EQ(paymentModeLabel(cfg, "9"), "9");
    EXPECT_EQ(paymentModeLabel(cfg, "card"), "card");
    EXPECT_EQ(paymentModeLabel(cfg, "2.5"), "2.5");
}

TEST(ReportDocuments, LinesOfFourFiguresWrapInsideTheMargin) {
    // Four 150-point figures need 600 points; the text area is about 482, so the fourth goes on a new line.
    const PdfContent body = revenueReportBody(read<RevenueReport>(revenue()), config());
    int rows = 0;
    for (const PdfContent::Block& block : body.blocks()) {
        // Only rows of columns count here; other kinds of block give a null pointer and are
        // skipped.
        if (const auto* row = std::get_if<PdfContent::Row>(&block)) {
            ++rows;
            double width = 0;
            for (const PdfColumn& column : row->columns) {
                width += column.width;
            }
            // Three figures of 150 points make 450 and fit within 482, while a fourth would make
            // 600. The limit is therefore checked for each row by itself, wrapped ones included.
            EXPECT_LE(width, 482);
        }
    }
    EXPECT_EQ(rows, 7);  // five lines, two of them wrapped
}

}  // namespace
