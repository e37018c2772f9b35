/*
 * Decodes bundled pictures with a decoder fixed by the caller, as whole images, as centred crops
 * or as an icon. Each path sets up a QImageReader, turns off format detection and only then reads.
 * The icon engine stores just path, format and source size, and decodes again for each pixmap
 * requested, trading time for memory.
 */
#include "shared/ui/bundled_image.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QRect>

namespace {

void useOnlyDecoderOf(QImageReader& reader) {
    reader.setAutoDetectImageFormat(false);
}

class UnkeptIconEngine : public QIconEngine {
public:
    UnkeptIconEngine(QString path, QByteArray format, QSize size)
        : path_(std::move(path)), format_(std::move(format)), size_(size) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        // The size is taken as logical pixels: 32 x 32 at scale 1.5 decodes to 48 x 48, and the
        // ratio set below makes it draw at 32 x 32 again.
        const QSize wanted = (QSizeF(size) * scale).toSize();
        if (wanted.isEmpty() || size_.isEmpty()) {
            return {};
        }
        QImageReader reader(path_, format_);
        useOnlyDecoderOf(reader);
        if (wanted != size_) {
            // Keeps the proportions, so a 200 x 100 picture wanted at 48 x 48 becomes 48 x 24.
            reader.setScaledSize(size_.scaled(wanted, Qt::KeepAspectRatio));
        }
        QPixmap pixmap = QPixmap::fromImage(reader.read());
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Never larger than the source: a 64 x 64 picture asked for 128 x 128 answers 64 x 64.
        return size_.scaled(size.boundedTo(size_), Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {size_}; }

    bool isNull() override { return size_.isEmpty(); }

    QString key() const override { return QStringLiteral("dovrel.unkept"); }

    QIconEngine* clone() const override { return new UnkeptIconEngine(path_, format_, size_); }

private:
    QString path_;
    QByteArray format_;
    QSize size_;
};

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
    // An unreadable file has no valid size, so it ends here with a null image, as does an empty
    // area.
    if (area.isEmpty() || source.isEmpty()) {
        return {};
    }
    const QSize scaled = source.scaled(area, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(scaled);
    // For a 400 x 200 source and a 100 x 100 area, the scaled size is 200 x 100 and the clip
    // starts at x = (200 - 100) / 2 = 50, y = 0. The clip is in scaled coordinates, so it depends
    // on the scaled size set above.
    reader.setScaledClipRect(
        QRect(QPoint((scaled.width() - area.width()) / 2, (scaled.height() - area.height()) / 2), area));
    return reader.read();
}

QIcon bundledIconUnkept(const QString& path, const char* format) {
    QImageReader reader(path, format);
    useOnlyDecoderOf(reader);
    // Only the size is queried here. If that fails, the engine's size is invalid and the icon
    // reports itself as null. QIcon takes ownership of the engine.
    return QIcon(new UnkeptIconEngine(path, QByteArray(format), reader.size()));
}
