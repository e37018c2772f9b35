/*
 * Prepares picked images for upload: the file is checked and read first, then a processor decodes,
 * scales and encodes it on a worker thread. Both processors share the same decode and encode
 * helpers, which report failure as ImageDecodeException. On the worker that exception is turned
 * into an empty optional, and processImageFile throws it again once the result is back.
 */
#include "shared/image_pipeline.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <optional>

namespace {

constexpr int maxPhotoSide = 2000;
constexpr int maxLogoSide = 512;
constexpr int jpegQuality = 85;

QImage decodeUpright(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Has to be set before read(), so that the width and height the callers measure are those of
    // the image already turned upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        throw ImageDecodeException();
    }
    return image;
}

// A quality of -1 leaves the choice to Qt's default for the format.
QByteArray encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality)) {
        throw ImageDecodeException();
    }
    return out;
}

// Background work hands back no exceptions: a failed decode comes back as no bytes.
std::optional<QByteArray> runProcessor(const ImageProcessor& processor, const QByteArray& bytes) {
    try {
        return processor(bytes);
    } catch (const ImageDecodeException&) {
        return std::nullopt;
    }
}

}  // namespace

QString imageFileExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) {
        return {};
    }
    return fileName.mid(dot + 1).toLower();
}

bool isAcceptedImageFile(const QString& fileName) {
    static const QStringList accepted = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("webp")};
    return accepted.contains(imageFileExtension(fileName));
}

QByteArray resizeAndEncodeJpeg(const QByteArray& bytes) {
    QImage image = decodeUpright(bytes);
    const int width = image.width();
    const int height = image.height();
    // Smaller images keep their size but are still encoded again as JPEG. A 4000 by 3000 photo
    // becomes 2000 by 1500, and a 3000 by 4000 one 1500 by 2000.
    if (width > maxPhotoSide || height > maxPhotoSide) {
        QSize target;
        if (width < height) {
            target =
                QSize(static_cast<int>(std::lround(double(width) * maxPhotoSide / height)), maxPhotoSide);
        } else {
            target =
                QSize(maxPhotoSide, static_cast<int>(std::lround(double(height) * maxPhotoSide / width)));
        }
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return encode(image, "JPEG", jpegQuality);
}

QByteArray encodeSquareLogo(const QByteArray& bytes) {
    const QImage image = decodeUpright(bytes);
    const int width = image.width();
    const int height = image.height();
    const int side = std::min({width, height, maxLogoSide});
    // The shorter side becomes exactly the square's side and the longer one is at least that, so
    // the cut stays inside the image. For 1200 by 800 the side is 512, the scaled size 768 by 512
    // and the left offset 128. The 64-bit product keeps large dimensions from overflowing.
    const QSize scaledSize = width <= height ? QSize(side, static_cast<int>(qint64(height) * side / width))
                                             : QSize(static_cast<int>(qint64(width) * side / height), side);
    const QImage scaled = image.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int left = (scaled.width() - side) / 2;
    const int top = (scaled.height() - side) / 2;
    return encode(scaled.copy(left, top, side, side), "PNG");
}

QByteArray readImageFile(const QString& path) {
    if (!isAcceptedImageFile(path)) {
        throw UnsupportedImageException();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ImageDecodeException();
    }
    QByteArray bytes = file.readAll();
    // readAll also returns no bytes when reading fails, so this covers an empty file and a read
    // error alike.
    if (bytes.isEmpty()) {
        throw ImageDecodeException();
    }
    return bytes;
}

QCoro::Task<QByteArray> processImageFile(QString path, ImageProcessor processor) {
    // The path and processor are taken by value because the coroutine can outlive its caller's
    // arguments; the worker's lambda likewise holds its own copies.
    const QByteArray bytes = readImageFile(path);
    // A named future: GCC 12 destroys temporaries of a co_await expression twice when the coroutine throws
    // later.
    QFuture<std::optional<QByteArray>> work =
        QtConcurrent::run([processor, bytes] { return runProcessor(processor, bytes); });
    const std::optional<QByteArray> result = co_await work;
    if (!result) {
        throw ImageDecodeException();
    }
    co_return *result;
}
