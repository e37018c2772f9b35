/*
 * Turns content blocks into a paged document with a header, a numbered footer and a framed body,
 * and renders it to a paint device or to PDF bytes. printableContent runs the whole path:
 * printableDocument fetches the logo if a header will show it, assemble joins fonts, header, body
 * and footer, and toPdf hands a PDF writer to paint. Header, body and footers are laid out as
 * separate text documents, and paint slices the body into pages between the other two. The fonts
 * are registered once and shared by later documents.
 */
#include "shared/printable_document.h"

#include "build_settings.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "shared/bundled_font.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPageLayout>
#include "core/app_assets.h"

#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

Q_LOGGING_CATEGORY(lcPrint, "dovrel.print")

namespace {

constexpr double marginPoints = 56.69;  // 2 cm

// Returns the first family name the font file provides, which is how text refers to it afterwards.
// An asset that cannot be added, or that holds no family, throws, so printing stops instead of
// going on in some other face.
QString registerFont(const QString& asset) {
    const int id = addBundledFont(asset);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        throw PrintableDocumentError("font asset missing: " + asset.toStdString());
    }
    return families.first();
}

PdfContent stacked(std::initializer_list<PdfContent> parts) {
    PdfContent content;
    for (const PdfContent& part : parts) {
        content.append(part);
    }
    return content;
}

// Without a usable logo the texts come back as they are and take the full width. Otherwise the
// logo gets a fixed square column and the texts share what is left: with a box of 56 and a gap of
// 16 they start 72 from the left edge.
PdfContent withLogo(const PdfContent& texts, const std::optional<QImage>& logo, double box, double gap) {
    if (!logo || logo->isNull()) {
        return texts;
    }
    PdfContent image;
    image.image(*logo, QSizeF(box, box), PdfAlign::center);
    return PdfContent().row({PdfContent::fixed(image, box), PdfContent::flexible(texts)}, gap, true);
}

HttpRequest logoRequest(const QString& address) {
    HttpRequest request;
    request.method = QStringLiteral("GET");
    request.path = address;
    request.setHeader("Accept", "image/*");
    request.maxAnswerBytes = answer_ceiling::image;
    request.cancelToken = std::make_shared<CancelToken>();
    return request;
}

// A cancelled request also arrives as an HttpError, so the time-out is checked first. The wording
// repeats the five-second limit set in pdfLogo; change both together.
QString logoFailureText(const HttpError& error, bool timedOut) {
    return timedOut ? QStringLiteral("timed out after 5 seconds") : httpErrorKindName(error.kind);
}

QString notAnImageText() {
    return QStringLiteral("not an image");
}

void logLogoFailure(const QString& reason) {
    qCDebug(lcPrint).noquote() << "Logo could not be loaded for printing: " + reason;
}

// Lengths inside a text document (borders, paddings, fixed widths, image sizes) are in pixels of the
// reference screen and scaled to the paint device by the layout; fonts and the page size are not.
double layoutUnitsPerPoint() {
    // Stays at 100 when there is no screen to ask. At 96 dpi the result is 96 / 72 = 1.33, so a 72
    // pt length becomes 96 layout units.
    double dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        dpi = 96;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = qRound(screen->logicalDotsPerInchY());
    }
    return dpi / 72.0;
}

std::unique_ptr<QTextDocument> layoutDocument(const PdfContent& content, const PdfFonts& fonts,
                                              QPagedPaintDevice& device, double width) {
    auto document = std::make_unique<QTextDocument>();
    // The page margins come from the device's page layout; the document's own default margin would
    // be added to them and narrow the text.
    document->setDocumentMargin(0);
    QFont font;
    font.setFamilies(fonts.families());
    font.setPointSizeF(12);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    // One edit block, so the layout runs once at the end instead of after every cell.
    cursor.beginEditBlock();
    // The edit block belongs to the document, not to one cursor, so all that `writing` inserts
    // falls inside it, and `cursor` can close it wherever `writing` ends up.
    QTextCursor writing = cursor;
    writePdfContent(writing, content, fonts, layoutUnitsPerPoint());
    cursor.endEditBlock();
    // The device comes first, so that fonts are measured at its resolution and `width` is in its
    // units. Setting only the text width leaves the page height open: the document is one unbroken
    // strip whose natural height paint can measure.
    document->documentLayout()->setPaintDevice(&device);
    document->setTextWidth(width);
    return document;
}

// The body ends in blank lines (the frame's closing line break, the block that follows a last table): they
// show nothing, but at their height they could start a page of their own, with nothing of the body on it.
void collapseTrailingBlankLines(QTextDocument& document) {
    // Walks back from the end and stops at the first block that has text or lies in a table or
    // other inner frame. An image counts as text, because it is stored as a placeholder character.
    // The blocks are flattened, not removed, since a text document needs a block after a table;
    // the first block is left alone.
    for (QTextBlock block = document.lastBlock(); block.isValid() && block != document.firstBlock();
         block = block.previous()) {
        QTextCursor cursor(block);
        if (!block.text().trimmed().isEmpty() || cursor.currentFrame() != document.rootFrame()) {
            return;
        }
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
        format.setTopMargin(0);
        format.setBottomMargin(0);
        cursor.setBlockFormat(format);
    }
}

void drawDocument(QPainter& painter, const QTextDocument& document, QPointF origin, QRectF clip = {}) {
    painter.save();
    painter.translate(origin);
    QAbstractTextDocumentLayout::PaintContext context;
    // The default rectangle is not valid, so headers and footers are drawn unclipped. The clip is
    // set after the translation and is therefore in the document's coordinates; the painter's clip
    // cuts off neighbouring pages, while the context's lets the layout pass over what lies
    // outside.
    if (clip.isValid()) {
        painter.setClipRect(clip);
        context.clip = clip;
    }
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace

PdfFonts loadPrintFonts() {
    // Filled only after every font has registered, so a call that threw leaves it empty and the
    // next call tries again.
    static std::optional<PdfFonts> fonts;
    if (!fonts) {
        registerAppAssets();
        const QString family = registerFont(QStringLiteral(":/assets/fonts/RobotoSlab-Regular.otf"));
        // Only the regular face's family name is kept; this call makes the bold face available and
        // throws if it is missing.
        registerFont(QStringLiteral(":/assets/fonts/RobotoSlab-Bold.otf"));
        const QString thai = registerFont(QStringLiteral(":/assets/fonts/NotoSansThai-Regular.ttf"));
        const QString japanese = registerFont(QStringLiteral(":/assets/fonts/NotoSansJP-Regular.otf"));
        fonts = PdfFonts{family, {thai, japanese}};
    }
    return *fonts;
}

QStringList printFontFallback() {
    return loadPrintFonts().fallbacks;
}

PdfContent pdfHeader(const QString& name, const QString& headerText, const std::optional<QImage>& logo,
                     const std::optional<QString>& taxId) {
    const PdfTextStyle right = PdfTextStyle{}.withAlign(PdfAlign::right);
    PdfContent texts;
    texts.text(name, right.withSize(16).withBold());
    const QString trimmed = trimLines(headerText);
    // Header text that trims to nothing adds no block, so no blank line appears under the name.
    if (!trimmed.isEmpty()) {
        texts.text(trimmed, right);
    }
    if (taxId && !taxId->isEmpty()) {
        texts.text(QStringLiteral("Tax ID: ") + *taxId, right);
    }
    return stacked({withLogo(texts, logo, 56, 16), PdfContent().divider(pdfLightDivider())});
}

PdfContent internalPdfHeader(const QString& name, const QString& title, const std::optional<QImage>& logo) {
    PdfContent texts;
    texts.text(title, PdfTextStyle{}.withBold());
    texts.text(name);
    return stacked({withLogo(texts, logo, 40, 12), PdfContent().divider(pdfLightDivider())});
}

PdfContent pdfFooter(int page, int pageCount, const QString& footerText, bool hideBranding,
                     const QDateTime& generatedAt) {
    const PdfTextStyle small = PdfTextStyle{}.withSize(8);
    QString pageText = QStringLiteral("Page %1 of %2 \u2022 Generated on %3")
                           .arg(page)
                           .arg(pageCount)
                           .arg(dateTimeFmt.format(generatedAt));
    PdfContent left;
    if (hideBranding) {
        left.text(pageText, small);
    } else {
        // With branding the whole page text becomes the link, not just the domain at its end.
        pageText += QStringLiteral(" using ") + QString::fromUtf8(dovrel::build::makerDomain).toUpper();
        left.link(pageText, QString::fromUtf8(dovrel::build::makerWebsite), small);
    }
    PdfContent right;
    right.text(footerText, small.withBold().withAlign(PdfAlign::right));
    PdfContent footer;
    footer.divider(pdfLightDivider());
    // The shares of 3 and 2 give the page text 60% of the width left after the spacing and the
    // footer text 40%.
    footer.row({PdfContent::flexible(left, 3), PdfContent::flexible(right, 2)}, 8, true);
    return footer;
}

// An empty address, a failed or late request and an answer that is not an image all give no logo,
// so the document still prints without one.
QCoro::Task<std::optional<QImage>> pdfLogo(QString address) {
    if (address.isEmpty()) {
        co_return std::nullopt;
    }
    HttpRequest request = logoRequest(address);
    // The request is moved into send, so the token needs a second owner here, for the timer and
    // for the check in the catch block.
    std::shared_ptr<CancelToken> token = request.cancelToken;
    const std::shared_ptr<ClockTimer> limit =
        Clock::instance().startTimer(std::chrono::seconds(5), [token] { token->cancel(); });
    std::optional<HttpResponse> response;
    QString failure;
    try {
        response = co_await HttpClient::instance().send(std::move(request));
    } catch (const HttpError& error) {
        failure = logoFailureText(error, token->isCancelled());
    }
    // Reached after success and after an HttpError alike, so the timer does not go on running once
    // the answer is settled.
    limit->cancel();
    if (!response) {
        logLogoFailure(failure);
        co_return std::nullopt;
    }
    QImage image = QImage::fromData(response->rawBody);
    if (image.isNull()) {
        logLogoFailure(notAnImageText());
        co_return std::nullopt;
    }
    co_return image;
}

// 210 by 297 mm in points: 210 / 25.4 * 72 = 595.28. paint compares against this size to choose
// the named A4 format.
PdfPageFormat PdfPageFormat::a4() {
    return {QSizeF(595.275590551181, 841.8897637795275),
            QMarginsF(marginPoints, marginPoints, marginPoints, marginPoints)};
}

// The 80 mm roll is cut into pages as tall as A4, with no margin above or below; 76 mm of the
// width remain for content.
PdfPageFormat PdfPageFormat::roll80() {
    constexpr double side = 5.669291338582678;  // 2 mm
    return {QSizeF(226.7716535433071, 841.8897637795275), QMarginsF(side, 0, side, 0)};
}

int PrintableDocument::paint(QPagedPaintDevice& device) const {
    const bool a4 = pageFormat.size == PdfPageFormat::a4().size;
    const QPageSize pageSize = a4 ? QPageSize(QPageSize::A4)
                                  // Whole points would round the roll's width; millimetres keep it exact.
                                  : QPageSize(pageFormat.size * (25.4 / 72.0), QPageSize::Millimeter,
                                              QString(), QPageSize::ExactMatch);
    // Set before the painter starts, so the first page already has this layout. The width and
    // height read below are those of the area inside the margins, with its corner as the origin.
    device.setPageLayout(
        QPageLayout(pageSize, QPageLayout::Portrait, pageFormat.margins, QPageLayout::Point));
    QPainter painter(&device);
    const double width = device.width();
    const double height = device.height();
    const auto headerDocument = layoutDocument(header, fonts, device, width);
    // Even an empty document is one line high, so emptiness is tested on the content and not on
    // the measured height.
    const double headerHeight = header.isEmpty() ? 0 : headerDocument->size().height();
    // The page count is unknown until the body is laid out, and the body's height depends on the
    // footer. Three-digit numbers stand in, so the space reserved also allows for wide page texts.
    const auto footerProbe = layoutDocument(footer ? footer(999, 999) : PdfContent(), fonts, device, width);
    const double footerHeight = footer ? footerProbe->size().height() : 0;
    const double gap = 8 * device.logicalDpiY() / 72.0;
    const double bodyHeight = height - headerHeight - footerHeight - 2 * gap;

    const auto bodyDocument = layoutDocument(body, fonts, device, width);
    // The order matters: blank lines are flattened before pagination, pieces can be moved only
    // once the page size is set, and the pages are counted after both, as either can change the
    // number.
    collapseTrailingBlankLines(*bodyDocument);
    bodyDocument->setPageSize(QSizeF(width, bodyHeight));
    keepPiecesTogether(*bodyDocument);
    const int pages = bodyDocument->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            device.newPage();
        }
        if (!header.isEmpty()) {
            drawDocument(painter, *headerDocument, QPointF(0, 0));
        }
        const double top = headerHeight + (header.isEmpty() ? 0 : gap);
        // The body is one tall strip, shifted up by a page height each time. With a body height of
        // 1000 and a top of 200, the third page has its origin at 200 - 2000 = -1800, so the strip
        // from 2000 to 3000 lands at 200 to 1200.
        drawDocument(painter, *bodyDocument, QPointF(0, top - page * bodyHeight),
                     QRectF(0, page * bodyHeight, width, bodyHeight));
        if (footer) {
            // Laid out anew for each page because the number changes, and placed by its own height
            // so that it ends at the bottom edge.
            const auto footerDocument = layoutDocument(footer(page + 1, pages), fonts, device, width);
            drawDocument(painter, *footerDocument, QPointF(0, height - footerDocument->size().height()));
        }
    }
    return pages;
}

QByteArray PrintableDocument::toPdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QString::fromUtf8(dovrel::build::makerDomain));
        // paint ends its painter on return and the writer is destroyed with this scope, so the
        // file is complete before the bytes are handed back.
        paint(writer);
    }
    return bytes;
}

namespace {

// An internal title takes precedence over the invoice header. With neither, the content is empty
// and paint gives the header no space.
PdfContent frameHeader(const PrintableSettings& settings, const PrintableOptions& options,
                       const std::optional<QImage>& logo) {
    if (options.internalTitle) {
        return internalPdfHeader(settings.orgNameHotel, *options.internalTitle, logo);
    }
    if (settings.invoiceHeadRoomPrint) {
        return pdfHeader(settings.orgNameHotel, settings.invoiceHeadRoom, logo);
    }
    return {};
}

PdfContent frameBody(const PrintableSettings& settings, const PrintableOptions& options,
                     const PdfContent& content) {
    PdfContent body;
    body.text(QStringLiteral("\n"));
    body.append(content);
    body.text(QStringLiteral("\n"));
    if (!options.excludeRegards) {
        body.text(QStringLiteral("Regards,\n") + settings.orgNameHotel);
    }
    return body;
}

PrintableDocument assemble(const PrintableSettings& settings, const QString& name, const PdfContent& content,
                           const PrintableOptions& options, const std::optional<QImage>& logo) {
    PrintableDocument document;
    document.fonts = loadPrintFonts();
    document.title = QStringLiteral("dovrel-") + name;
    document.header = frameHeader(settings, options, logo);
    // Read once, so every page and the footer measured in advance show the same time. The footer
    // is called later, from paint, so it captures copies and not references to the settings.
    const QDateTime generatedAt = Clock::instance().now();
    document.footer = [footerText = settings.invoiceBottomRoom, hide = settings.hideBranding, generatedAt](
                          int page, int pages) {
        return pdfFooter(page, pages, footerText, hide, generatedAt);
    };
    document.body = frameBody(settings, options, content);
    return document;
}

}  // namespace

QCoro::Task<PrintableDocument> printableDocument(PrintableSettings settings, QString name, PdfContent content,
                                                 PrintableOptions options) {
    std::optional<QImage> logo;
    // The same two conditions under which frameHeader shows a logo; keep them in step, or a logo
    // is fetched for nothing or missing from the header.
    if (options.internalTitle || settings.invoiceHeadRoomPrint) {
        logo = co_await pdfLogo(settings.logo);
    }
    co_return assemble(settings, name, content, options, logo);
}

QCoro::Task<QByteArray> printableContent(PrintableSettings settings, QString name, PdfContent content,
                                         PrintableOptions options) {
    const PrintableDocument document = co_await printableDocument(std::move(settings), std::move(name),
                                                                  std::move(content), std::move(options));
    co_return document.toPdf();
}
