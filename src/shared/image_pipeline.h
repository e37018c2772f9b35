#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>

// The picked file's type is not one of the accepted image types.
class UnsupportedImageException : public std::exception {
public:
    const char* what() const noexcept override { return "unsupported image type"; }
};

// The file is empty or cannot be decoded as an image.
class ImageDecodeException : public std::exception {
public:
    const char* what() const noexcept override { return "image could not be decoded"; }
};

// Turns the bytes of a picked file into the bytes to upload; runs on a background worker and touches nothing
// else. Throws ImageDecodeException when the bytes are not an image.
using ImageProcessor = std::function<QByteArray(const QByteArray&)>;

// The characters after the last point of the name, lower-cased; empty when there is no point or the only
// point starts the name.
QString imageFileExtension(const QString& fileName);

// jpg, jpeg, png and webp, in any case.
bool isAcceptedImageFile(const QString& fileName);

// Decodes by content, applies the orientation tag, shrinks the longer side to 2000 pixels when a side exceeds
// 2000 and encodes JPEG at quality 85.
QByteArray resizeAndEncodeJpeg(const QByteArray& bytes);

// Decodes, applies the orientation tag, cuts the centred square of side min(shorter side, 512) and encodes
// PNG.
QByteArray encodeSquareLogo(const QByteArray& bytes);

// Checks the file's extension, then reads the whole file. Throws UnsupportedImageException before reading,
// ImageDecodeException for an empty or unreadable file.
QByteArray readImageFile(const QString& path);

// Checks the file's extension before reading it, reads it and runs the processor on a background worker.
// Throws UnsupportedImageException, ImageDecodeException, or passes on what the processor throws.
QCoro::Task<QByteArray> processImageFile(QString path, ImageProcessor processor = resizeAndEncodeJpeg);
