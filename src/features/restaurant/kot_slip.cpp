/*
 * Lays out a kitchen ticket as a narrow printed slip and can return it as PDF bytes. Painting
 * works down the page with one running position in device pixels: each block is measured, moved to
 * a new page if it does not fit, drawn, and then added to the position. Sizes are given in points
 * and converted by a scale taken from the device's resolution, so the same code serves any paged
 * device. The PDF path only sets up a writer over a memory buffer and calls the same painting.
 */
#include "features/restaurant/kot_slip.h"

#include "build_settings.h"
#include "core/app_assets.h"
#include "core/utilities.h"
#include "shared/bundled_font.h"
#include "shared/printable_document.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

QString slipFamily() {
    // The lambda runs on the first call only and later calls reuse its result. Assets are
    // registered before the font is loaded from its resource path; if that yields no family, the
    // fixed name is used.
    static const QString family = [] {
        registerAppAssets();
        const int id = addBundledFont(QStringLiteral(":/assets/fonts/IBMPlexSansCondensed-Regular.woff"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("IBM Plex Sans Condensed") : families.first();
    }();
    return family;
}

// Points to device pixels of the painter's device.
struct Scale {
    // At 300 dpi the factor is 300 / 72 = 4.17, so a 16 pt gap becomes about 67 pixels.
    double factor;
    double operator()(double points) const { return points * factor; }
};

QFont slipFont(double pointSize, bool bold, const Scale&) {
    QFont font;
    font.setFamilies(QStringList{slipFamily()} + printFontFallback());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void dashedRule(QPainter& painter, double y, double width, const Scale& scale) {
    QPen pen(Qt::black);
    pen.setWidthF(scale(0.8));
    // Qt counts dash lengths in pen widths, so 3 / 0.8 = 3.75 widths gives dashes and gaps of 3
    // pt.
    pen.setDashPattern({3.0 / 0.8, 3.0 / 0.8});
    painter.setPen(pen);
    painter.drawLine(QPointF(0, y), QPointF(width, y));
    // Text is drawn with the painter's pen, so the dashed one must not stay set.
    painter.setPen(Qt::black);
}

}  // namespace

QString KotSlip::title() const {
    return QStringLiteral("dovrel-kot-%1").arg(ticket.displayId);
}

QString KotSlip::dishName(qint64 menuItem) const {
    for (const MenuItem& dish : dishes) {
        if (dish.id == menuItem) {
            return dish.name;
        }
    }
    return QStringLiteral("- deleted -");
}

int KotSlip::paint(QPagedPaintDevice& device) const {
    // The layout is set before the painter opens the device, so the first page already has it.
    device.setPageLayout(QPageLayout(
        QPageSize(QSizeF(pageWidthPoints, pageHeightPoints), QPageSize::Point), QPageLayout::Portrait,
        QMarginsF(marginPoints, marginPoints, marginPoints, marginPoints), QPageLayout::Point));
    QPainter painter(&device);
    const Scale scale{device.logicalDpiY() / 72.0};
    const double width = device.width();
    const double height = device.height();
    double y = 0;
    int pages = 1;
    // A block that does not fit below goes to the top of a new page of the same size.
    const auto room = [&](double needed) {
        // The test for y > 0 keeps a block taller than a whole page from leaving an empty page
        // before it.
        if (y + needed > height && y > 0) {
            device.newPage();
            ++pages;
            y = 0;
        }
    };
    const auto textBlock = [&](const QString& text, const QFont& font, int flags) {
        painter.setFont(font);
        // The very tall rectangle leaves the height open, so the result is the full height of the
        // wrapped text.
        const QRectF bounds = painter.boundingRect(QRectF(0, 0, width, 1e6), flags | Qt::TextWordWrap, text);
        room(bounds.height());
        painter.drawText(QRectF(0, y, width, bounds.height()), flags | Qt::TextWordWrap, text);
        y += bounds.height();
    };

    textBlock(metadata.label, slipFont(13, false, scale), Qt::AlignHCenter);
    y += scale(16);
    const QFont bold = slipFont(11, true, scale);
    painter.setFont(bold);
    // Metrics are taken for the device, as the default ones would measure at screen resolution.
    const double rowHeight = QFontMetricsF(bold, &device).height();
    room(rowHeight);
    painter.drawText(QRectF(0, y, width, rowHeight), Qt::AlignLeft,
                     dateTimeFmt.format(ticket.created.toLocalTime()));
    painter.drawText(QRectF(0, y, width, rowHeight), Qt::AlignRight,
                     QStringLiteral("#%1").arg(ticket.displayId));
    y += rowHeight;
    const QFont regular = slipFont(11, false, scale);
    if (!metadata.kitchenNotes.isEmpty()) {
        y += scale(8);
        textBlock(metadata.kitchenNotes, regular, Qt::AlignHCenter);
        y += scale(8);
    }
    y += scale(4);
    dashedRule(painter, y, width, scale);
    y += scale(4);
    painter.setFont(regular);
    // The margins leave 206.77 - 28.34 = 178.43 pt, so names wrap at about 143 pt and quantities
    // get the rest.
    const double nameWidth = width * 4 / 5;
    for (const KotItem& item : ticket.items) {
        if (item.cancelled) {
            continue;
        }
        const QString name = dishName(item.menuItem);
        const QRectF bounds =
            painter.boundingRect(QRectF(0, 0, nameWidth, 1e6), Qt::AlignLeft | Qt::TextWordWrap, name);
        room(bounds.height());
        painter.drawText(QRectF(0, y, nameWidth, bounds.height()), Qt::AlignLeft | Qt::TextWordWrap, name);
        painter.drawText(QRectF(nameWidth, y, width - nameWidth, bounds.height()), Qt::AlignRight,
                         QString::number(item.quantity));
        y += bounds.height();
    }
    // Both closing rules stay on one page: they need 4 + 24 = 28 pt of the 32 reserved.
    room(scale(32));
    y += scale(4);
    dashedRule(painter, y, width, scale);
    y += scale(24);
    dashedRule(painter, y, width, scale);
    return pages;
}

QByteArray KotSlip::toPdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the bytes are returned, while its buffer
        // still exists.
        QPdfWriter writer(&buffer);
        writer.setTitle(title());
        writer.setCreator(QString::fromUtf8(dovrel::build::makerDomain));
        writer.setResolution(300);
        paint(writer);
    }
    return bytes;
}
