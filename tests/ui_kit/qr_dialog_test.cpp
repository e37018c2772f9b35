#include "shared/ui/qr_dialog.h"
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/qr_code_view.h"
#include "shared/url_launcher.h"

#include <gtest/gtest.h>

#include <QTest>

#include <qrencode.h>

namespace {

// Reads the modules back from the picture on screen and compares them with libqrencode's own matrix.
void expectShowsCodeOf(QrCodeView* view, const QString& text) {
    QRcode* expected = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    ASSERT_NE(expected, nullptr);
    const int size = expected->width;
    const QImage picture = view->grab().toImage();
    const int side = std::min(picture.width(), picture.height());
    const int module = side / (size + 8);  // four modules of quiet zone on each side
    ASSERT_GE(module, 2);
    const int offset = (side - module * size) / 2;
    int mismatches = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool dark = qGray(picture.pixel(offset + x * module + module / 2,
                                                  offset + y * module + module / 2)) < 128;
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
    const QString payment = QStringLiteral("upi://pay?pa=seaview@bank&am=1234.50&cu=INR");
    dialog.setData(payment);
    expectShowsCodeOf(code, payment);
    auto* browser = dialog.findChild<ListTileArrowed*>(QStringLiteral("qr_dialog_view_in_browser"));
    QTest::mouseClick(browser, Qt::LeftButton);
    setUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(payment));
}

}  // namespace
