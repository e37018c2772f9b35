/*
 * Builds PDFs from sample settings and content, then reads them back with the poppler tools to
 * check text, page count, size and fonts. Logos come from a scripted backend, so requests can be
 * counted or left unanswered, and a manual clock fixes the printed time and drives the logo
 * timeout. The remaining tests register the bundled fonts and lengthen a report line by line until
 * it breaks onto a new page.
 */
#include "shared/printable_document.h"
#include "core/app_assets.h"
#include "pdf_tools.h"
#include "shared/bundled_font.h"
#include "test_helpers.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>

namespace {

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

PrintableSettings settings() {
    PrintableSettings s;
    s.orgNameHotel = "Baan Suan สวนสวย";
    s.invoiceHeadRoomPrint = true;
    // The spaces around the address lines are deliberate: the sample test expects the first line
    // to end right at its line break.
    s.invoiceHeadRoom = "  12 Moo 3, Chiang Mai  \n\n   Tel 053 123 456 ";
    s.invoiceBottomRoom = "Thank you for staying with us";
    return s;
}

// Ninety nights are enough to run past one page, and the guest's name in Japanese and Thai needs
// glyphs from the fallback fonts.
PdfContent longContent() {
    PdfContent content;
    content.heading("Booking confirmation");
    content.text("Guest: 山田太郎 (ยามาดะ ทาโร่)");
    content.keyValues({{"Check-in", "Mar 5, 2025"}, {"Check-out", "Mar 8, 2025"}});
    PdfTable table;
    table.columns = {{"Night", 2}, {"Room", 2}, {"Amount", 1, PdfAlign::right}};
    for (int i = 0; i < 90; ++i) {
        table.rows.append({QString("Night %1").arg(i + 1), "Deluxe 101", "1,200.00"});
    }
    table.rows.append({"Total", "", "108,000.00"});
    // Rows count from zero: the nights take 0 to 89, so the total is row 90.
    table.emphasizedRows = {90};
    content.table(table);
    return content;
}

class PrintableDocumentTest : public BackendTest {};

TEST_F(PrintableDocumentTest, SampleDocumentReadsBackWithTitleA4FooterAndEmbeddedFallbackFonts) {
    // The footer prints the time of generation, so the clock is fixed to make its text
    // predictable.
    ScopedManualClock clock(QDateTime(QDate(2025, 3, 5), QTime(14, 30)));
    PrintableSettings s = settings();
    s.logo = backend.baseUrl().toString() + "/media/logo.png";
    backend.on("GET", "/media/logo.png", ScriptedReply{200, png(120, 60), "image/png"});
    const QByteArray pdf = await(printableContent(s, "confirmation-B123", longContent()));
    EXPECT_EQ(backend.count("GET", "/media/logo.png"), 1);

    const QString info = poppler("pdfinfo", pdf);
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+dovrel-confirmation-B123")))
        << info.toStdString();
    // A4 is 210 x 297 mm, or about 595 x 842 points at 72 to the inch; the width may be printed
    // with a fraction.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842 pts \\(A4\\)")))
        << info.toStdString();
    // The count is read from the PDF and used in the checks below, so a layout change that adds a
    // page does not break them. If nothing matches it becomes 0 and the next check fails.
    const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    EXPECT_GE(pages, 2);

    const QString text = poppler("pdftotext", pdf);
    // Both %1 markers are filled by the single arg call, giving for instance "Page 3 of 3".
    const QString last =
        QString("Page %1 of %1 \u2022 Generated on Mar 5, 2025 14:30 using DOVREL.COM").arg(pages);
    EXPECT_TRUE(text.contains(QString("Page 1 of %1 \u2022 Generated on Mar 5, 2025 14:30").arg(pages)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(last)) << text.toStdString();
    EXPECT_EQ(text.count("Thank you for staying with us"), pages);
    EXPECT_EQ(text.count("Baan Suan สวนสวย"), pages + 1);  // every header, and the closing
    EXPECT_TRUE(text.contains("山田太郎"));
    EXPECT_TRUE(text.contains("ยามาดะ"));
    EXPECT_TRUE(text.contains("12 Moo 3, Chiang Mai\n"));  // trimmed line by line
    EXPECT_TRUE(text.contains("Regards,"));
    EXPECT_TRUE(pdf.contains("/URI (https://dovrel.com)"));

    const QString fonts = poppler("pdffonts", pdf);
    for (const char* face : {"NotoSansThai-Regular", "NotoSansJP-Regular", "RobotoSlab-Regular"}) {
        // The dot does not cross a line break, so the "yes" must stand in the same row as the
        // font's name.
        const QRegularExpression embedded(QString(face) + ".*\\byes\\b");
        EXPECT_TRUE(fonts.contains(embedded)) << face << "\n" << fonts.toStdString();
    }
}

TEST_F(PrintableDocumentTest, WithoutHeaderPrintingThereIsNoHeaderAndNoLogoRequest) {
    PrintableSettings s = settings();
    s.invoiceHeadRoomPrint = false;
    s.hideBranding = true;
    // A logo is set all the same, so that the count of zero shows the header setting alone keeps
    // it from being fetched.
    s.logo = backend.baseUrl().toString() + "/media/logo.png";
    PdfContent content;
    content.text("Short note");
    const QByteArray pdf = await(printableContent(s, "note", content));
    EXPECT_EQ(backend.count("GET", "/media/logo.png"), 0);
    const QString text = poppler("pdftotext", pdf);
    EXPECT_FALSE(text.contains("12 Moo 3"));
    // The hotel's name still stands in the closing when the header is off.
    EXPECT_TRUE(text.contains("Regards,\nBaan Suan"));
    EXPECT_FALSE(text.contains("DOVREL.COM"));
    EXPECT_FALSE(pdf.contains("/URI"));
}

TEST_F(PrintableDocumentTest, InternalReportHasItsTitleAndNoClosing) {
    PrintableSettings s = settings();
    s.invoiceHeadRoomPrint = false;
    PdfContent content;
    content.text("Cash in drawer");
    const QByteArray pdf =
        await(printableContent(s, "shift-report", content, PrintableOptions{true, QString("Shift Report")}));
    const QString text = poppler("pdftotext", pdf);
    // With the header off, the report's title still comes directly above the hotel's name.
    EXPECT_TRUE(text.contains("Shift Report\nBaan Suan"));
    EXPECT_FALSE(text.contains("Regards,"));
}

TEST_F(PrintableDocumentTest, ALogoThatNeverArrivesIsGivenUpAfterFiveSeconds) {
    ScopedManualClock clock;
    backend.on("GET", "/media/slow.png", ScriptedReply::never());
    bool done = false;
    // Starts out holding an image, so that an empty value at the end can only have come from
    // pdfLogo.
    std::optional<QImage> logo = QImage(1, 1, QImage::Format_RGB32);
    // The lambda captures nothing and takes all it needs as parameters. The closure is gone after
    // this statement while the coroutine is still suspended; parameters live in the coroutine's
    // own frame, captures would not. The two references point at locals that outlast the wait.
    auto task = [](QString address, bool& done, std::optional<QImage>& logo) -> QCoro::Task<> {
        logo = co_await pdfLogo(address);
        done = true;
    }(backend.baseUrl().toString() + "/media/slow.png", done, logo);
    // The clock may move only after the request has reached the backend, when the wait for the
    // logo is really under way.
    ASSERT_TRUE(backend.waitForRequests(1));
    // 4900 ms is just short of the five seconds and the 200 ms added later make 5100, so the limit
    // is checked from both sides. Events are processed in between to let a timer that fired too
    // early show itself.
    clock->advance(std::chrono::milliseconds(4900));
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    clock->advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(logo.has_value());
    EXPECT_EQ(await(pdfLogo("")), std::nullopt);
}

}  // namespace

// Bundled fonts are handed to the font database where they lie in the resources (uncompressed), and serve as
// fonts read from a file would.
TEST(BundledFontTest, FontsRegisterFromTheResourcesAndUnknownOnesAreRefused) {
    // The resource paths below resolve only once the assets are registered.
    registerAppAssets();
    struct Case {
        const char* path;
        const char* family;
    };
    for (const Case& c :
         {Case{":/assets/fonts/RobotoSlab-Regular.otf", "Roboto Slab"},
          Case{":/assets/fonts/NotoSansThai-Regular.ttf", "Noto Sans Thai"},
          Case{":/assets/fonts/NotoSansJP-Regular.otf", "Noto Sans JP"},
          Case{":/assets/fonts/IBMPlexSansCondensed-Regular.woff", "IBM Plex Sans Condensed"}}) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(QResource(path).compressionAlgorithm(), QResource::NoCompression) << c.path;
        const int id = addBundledFont(path);
        ASSERT_GE(id, 0) << c.path;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        ASSERT_FALSE(families.isEmpty()) << c.path;
        EXPECT_TRUE(families.first().startsWith(QString::fromUtf8(c.family)))
            << families.first().toStdString();
        const QFont font(families.first());
        // QFontInfo tells which font is really used, so an equal family shows that Qt did not
        // substitute another one.
        EXPECT_EQ(QFontInfo(font).family(), families.first());
        EXPECT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("Dovrel")), 0);
    }
    EXPECT_EQ(addBundledFont(QStringLiteral(":/assets/fonts/missing.otf")), -1);
}

// However much a report holds, its last page carries some of it: the line that always follows the body's
// last row of figures never starts a page of its own (holding nothing but the header and the footer).
TEST_F(PrintableDocumentTest, NoPageHoldsNothingButTheHeaderAndFooter) {
    PrintableSettings s = settings();
    s.invoiceHeadRoomPrint = false;
    int previousPages = 1;
    // Adds one line at a time so that the length at which the report first spills over is met
    // exactly, wherever the fonts put it.
    for (int lines = 30; lines <= 46; ++lines) {
        PdfContent content;
        for (int line = 1; line <= lines; ++line) {
            content.text(QStringLiteral("Line %1").arg(line));
        }
        PdfContent last;
        last.text(QStringLiteral("Closing total"));
        content.row({PdfContent::flexible(last), PdfContent::flexible(PdfContent())}, 0, true);
        const QByteArray pdf =
            await(printableContent(s, "report", content, PrintableOptions{true, QString("Report")}));
        const QRegularExpressionMatch pages =
            QRegularExpression("Pages:\\s+(\\d+)").match(poppler("pdfinfo", pdf));
        ASSERT_TRUE(pages.hasMatch());
        const int count = pages.captured(1).toInt();
        // Only a length that changes the page count is checked, as that is when the last page
        // holds the least. If 40 lines were the first to need two pages, 41 to 46 would be
        // skipped.
        if (count == previousPages) {
            continue;
        }
        previousPages = count;
        const QString lastPage =
            poppler("pdftotext", pdf, {"-f", pages.captured(1), "-l", pages.captured(1)});
        EXPECT_TRUE(lastPage.contains(QStringLiteral("Closing total")))
            << lines << " lines: " << lastPage.toStdString();
    }
    // Without this the loop could pass without having checked a single last page, had all lengths
    // fitted on one.
    EXPECT_EQ(previousPages, 2) << "the lines spread over two pages";
}
