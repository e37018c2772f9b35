/*
 * Checks the QR dialog by the pixels it paints and by what reaches the URL opener. The helper
 * encodes the expected text again with libqrencode and samples the grabbed picture module by
 * module, so a match covers the drawing as well as the data. The tests put a recorder in place of
 * the process-wide opener, drive the dialog or the launcher, and count what was recorded. That
 * recorder refers to a local list, so it has to be cleared before the list is destroyed.
 */
#include "shared/ui/qr_dialog.h"
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/qr_code_view.h"
#include "shared/url_launcher.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <qrencode.h>

namespace {

// Reads the modules back from the picture on screen and compares them with libqrencode's own matrix.
void expectShowsCodeOf(QrCodeView* view, const QString& text) {
    // The view must encode with these same settings or the matrices differ: UTF-8 bytes in 8-bit
    // mode, lowest error correction, and version 0, which lets the library pick the smallest size
    // that fits.
    QRcode* expected = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    ASSERT_NE(expected, nullptr);
    const int size = expected->width;
    const QImage picture = view->grab().toImage();
    const int side = std::min(picture.width(), picture.height());
    // Whole pixels per module: a 21-module code on a 300-pixel side gives 300 / 29 = 10, then an
    // offset of (300 - 210) / 2 = 45, so the first sample is taken at pixel 50, the middle of its
    // module.
    const int module = side / (size + 8);  // four modules of quiet zone on each side
    ASSERT_GE(module, 2);
    const int offset = (side - module * size) / 2;
    int mismatches = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool dark = qGray(picture.pixel(offset + x * module + module / 2,
                                                  offset + y * module + module / 2)) < 128;
            // Bit 0 of a libqrencode byte is the colour, 1 for dark; the higher bits describe the
            // module's role and are masked off.
            mismatches += dark != ((expected->data[y * size + x] & 1) != 0) ? 1 : 0;
        }
    }
    QRcode_free(expected);
    EXPECT_EQ(mismatches, 0) << text.toStdString();
    // The quiet zone is light.
    EXPECT_GT(qGray(picture.pixel(offset - module / 2, offset - module / 2)), 128);
}

TEST(QrDialog, ShowsTheCodeOfItsAddressAndOpensTheAddressNowShown) {
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const QString invoice = QStringLiteral("https://book.dovrel.com/invoice/8f1c2a?lang=en&amount=1234.50");
    QrDialog dialog(invoice, QStringLiteral("Invoice #1024"));
    dialog.show();
    auto* code = dialog.findChild<QrCodeView*>(QStringLiteral("qr_code"));
    ASSERT_NE(code, nullptr);
    expectShowsCodeOf(code, invoice);
    EXPECT_LE(dialog.width(), QrDialog::kMaxWidth);

    // A switcher changes the address: the new code shows at once and the browser row follows it.
    const QString payment = QStringLiteral("https://pay.example.com/checkout?amount=1234.50&currency=INR");
    dialog.setData(payment);
    // The view found before the change is read again, so setData() has to redraw that same widget
    // and not replace it.
    expectShowsCodeOf(code, payment);
    auto* browser = dialog.findChild<ListTileArrowed*>(QStringLiteral("qr_dialog_view_in_browser"));
    QTest::mouseClick(browser, Qt::LeftButton);
    // Cleared ahead of the ASSERT below, which leaves the test on failure.
    setUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(payment));
}

// Payment codes (UPI, SEPA) and links to files or programs are shown as codes only: the desktop's opener
// would start whatever program a file: or custom link names.
TEST(QrDialog, ACodeThatIsNotAWebAddressIsShownButNeverOpened) {
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const QString web = QStringLiteral("https://book.dovrel.com/invoice/8f1c2a");
    QrDialog dialog(web, QStringLiteral("Pay"));
    dialog.show();
    auto* browser = dialog.findChild<ListTileArrowed*>(QStringLiteral("qr_dialog_view_in_browser"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("qr_dialog_not_web_address"));
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(note->isVisible());
    const QString payloads[] = {
        QStringLiteral("upi://pay?pa=seaview@bank&am=1234.50&cu=INR"),
        QStringLiteral("BCD\n002\n1\nSCT\n\nHotel Sol\nDE89370400440532013000\nEUR1234.50"),
        QStringLiteral("file:///usr/share/applications/evil.desktop"),
        QStringLiteral("https:///no-host"),
    };
    for (const QString& payload : payloads) {
        dialog.setData(payload);
        expectShowsCodeOf(dialog.findChild<QrCodeView*>(QStringLiteral("qr_code")), payload);
        EXPECT_FALSE(browser->isVisible()) << payload.toStdString();
        EXPECT_TRUE(note->isVisible()) << payload.toStdString();
        EXPECT_EQ(note->text(),
                  "This code is not a web address and cannot be opened here. Scan it with the app it "
                  "is meant for, such as a payment app.");
        // The key goes straight to the hidden row, since being invisible does not by itself stop a
        // widget from acting on events. The list is not emptied between payloads, so the final
        // isEmpty() covers them all.
        QTest::keyClick(browser, Qt::Key_Return);
    }
    dialog.setData(web);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(note->isVisible());
    setUrlOpener({});
    EXPECT_TRUE(opened.isEmpty());
}

TEST(UrlLauncher, ALinkFromDataOpensOnlyAsAWebPage) {
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://help.stripe.com/keys", true},
        {"http://example.com/help", true},
        {"HTTPS://Example.com", true},
        {"file:///home/user/evil.desktop", false},
        {"file://server/share/x.exe", false},
        {"javascript:alert(1)", false},
        {"upi://pay?pa=seaview@bank", false},
        {"mailto:someone@example.com", false},
        {"smb://server/share", false},
        {"https:///no-host", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const auto& testCase : cases) {
        QList<QUrl> opened;
        setUrlOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const QUrl link(QString::fromLatin1(testCase.link));
        EXPECT_EQ(isOpenableDataLink(link), testCase.opens) << testCase.link;
        // The recorder reports success, so a false result is the launcher's own refusal; the count
        // below shows that a refused link did not reach the opener.
        EXPECT_EQ(launchDataLink(link), testCase.opens) << testCase.link;
        EXPECT_EQ(opened.size(), testCase.opens ? 1 : 0) << testCase.link;
        setUrlOpener({});
    }
}

}  // namespace
