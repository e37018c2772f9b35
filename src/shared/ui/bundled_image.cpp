#include "shared/ui/bundled_image.h"

#include <QImageReader>
#include <QRect>

namespace {

void useOnlyDecoderOf(QImageReader& reader) {
    reader.setAutoDetectImageFormat(false);
}

}  // namespace

QImage readBundledImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    useOnlyDecoderOf(reader);
    return reader.read();
}

QPixmap bundledPixmap(const QString& path, const char* format) {
    return QPixmap::fromImage(readBundledImage(path, format));
}

QImage readBundledImageCovering(const QString& path, const char* format, const QSize& area) {
    QImageReader reader(path, format);
    useOnlyDecoderOf(reader);
    const QSize source = reader.size();
    if (area.isEmpty() || source.isEmpty()) {
        return {};
    }
    const QSize scaled = source.scaled(area, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(scaled);
    reader.setScaledClipRect(
        QRect(QPoint((scaled.width() - area.width()) / 2, (scaled.height() - area.height()) / 2), area));
    return reader.read();
}
