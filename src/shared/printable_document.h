#pragma once

#include "shared/pdf_content.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

class QPagedPaintDevice;
struct UserConfig;

// What the frame of a document reads from the signed-in configuration.
struct PrintableSettings {
    QString orgNameHotel;
    bool invoiceHeadRoomPrint = false;
    QString invoiceHeadRoom;
    QString invoiceBottomRoom;
    QString logo;
    bool hideBranding = false;

    static PrintableSettings fromConfig(const UserConfig& config);
};

struct PrintableOptions {
    bool excludeRegards = false;
    std::optional<QString> internalTitle;
};

class PrintableDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The faces of printed documents, registered from the application's assets on first use: the main family and
// the Thai and Japanese fallbacks. Throws PrintableDocumentError when an asset is missing.
PdfFonts loadPrintFonts();
// The two fallback families in order (Thai, then Japanese).
QStringList printFontFallback();

// The light grey rule under headers and above footers.
inline QColor pdfLightDivider() {
    return QColor(224, 224, 224);
}

PdfContent pdfHeader(const QString& name, const QString& headerText, const std::optional<QImage>& logo,
                     const std::optional<QString>& taxId = std::nullopt);
PdfContent internalPdfHeader(const QString& name, const QString& title, const std::optional<QImage>& logo);
// "Page n of N • Generated on ..." with the maker's mention and link unless branding is hidden, and the
// footer text in bold at the right.
PdfContent pdfFooter(int page, int pageCount, const QString& footerText, bool hideBranding,
                     const QDateTime& generatedAt);

// The property's logo, waited for at most 5 seconds; none for an empty address or any failure (logged).
QCoro::Task<std::optional<QImage>> pdfLogo(QString address);

// The width of a page's text area in points: A4 portrait less its two 2 cm margins.
inline constexpr double printableBodyWidth = 595.28 - 2 * 56.69;

// The paper of a document and the margins of its text area, in points.
struct PdfPageFormat {
    QSizeF size;
    QMarginsF margins;

    // A4 portrait with 2 cm margins.
    static PdfPageFormat a4();
    // An 80 mm receipt roll, as tall as A4, with 2 mm at either side and no margin above or below; a long
    // receipt continues on further pieces of roll.
    static PdfPageFormat roll80();
};

// A laid-out document: A4 portrait with 2 cm margins, header and footer on every page, the body flowing over
// as many pages as it needs. Painted onto a PDF writer or a printer.
class PrintableDocument {
public:
    QString title;
    PdfContent header;
    std::function<PdfContent(int page, int pageCount)> footer;
    PdfContent body;
    PdfFonts fonts;
    PdfPageFormat pageFormat = PdfPageFormat::a4();

    // Sets the page layout on the device and paints every page; returns the number of pages.
    int paint(QPagedPaintDevice& device) const;
    QByteArray toPdf() const;
};

// Wraps the caller's content in the property's frame: header by variant, footer, closing.
QCoro::Task<PrintableDocument> printableDocument(PrintableSettings settings, QString name, PdfContent content,
                                                 PrintableOptions options = {});
// The same, encoded as PDF bytes titled "dovrel-" followed by the name.
QCoro::Task<QByteArray> printableContent(PrintableSettings settings, QString name, PdfContent content,
                                         PrintableOptions options = {});
