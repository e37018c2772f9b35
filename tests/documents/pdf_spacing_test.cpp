/*
 * Checks that a spacer placed after a row of blocks keeps its height, by measuring where the words
 * land in the finished PDF.
 */
#include "pdf_tools.h"
#include "shared/printable_document.h"
#include "test_helpers.h"

#include <QRegularExpression>

namespace {

// The top of each word on the first page, in points, read back with pdftotext -bbox.
QMap<QString, double> wordTops(const QByteArray& pdf) {
    const QString html = poppler("pdftotext", pdf, {"-bbox", "-f", "1", "-l", "1"});
    QMap<QString, double> tops;
    static const QRegularExpression word("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\"[^>]*>([^<]+)</word>");
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        // A word that occurs twice keeps only its last position, so the words measured must be
        // unique on the page.
        tops.insert(found.captured(2), found.captured(1).toDouble());
    }
    return tops;
}

TEST(PdfSpacing, SpaceAfterARowOfBlocksIsKept) {
    PdfContent left;
    left.text("left");
    PdfContent body;
    body.text("first").row({PdfContent::fixed(left, 150)}).spacer(100).text("after");
    const QMap<QString, double> tops =
        wordTops(await(printableContent(PrintableSettings{}, "spacing", body)));
    ASSERT_TRUE(tops.contains("left") && tops.contains("after"));
    // Tops grow down the page, so the spacer's 100 points plus the height of the row itself must
    // lie between the two words.
    EXPECT_GT(tops.value("after") - tops.value("left"), 100);
}

}  // namespace
