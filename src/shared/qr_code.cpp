/*
 * Turns text into a square matrix of QR modules through libqrencode and draws that matrix as a
 * picture. The matrix is copied out of the library's result, so the library's memory is released
 * before encode returns and toImage works on the copy alone.
 */
#include "shared/qr_code.h"

#include <QPainter>

#include <qrencode.h>

namespace {
constexpr int kQuietZone = 4;
}

QrCode QrCode::encode(const QString& text) {
    QrCode code;
    const QByteArray bytes = text.toUtf8();
    QRcode* encoded = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!encoded) {
        return code;
    }
    code.size_ = encoded->width;
    code.modules_.resize(static_cast<std::size_t>(code.size_ * code.size_));
    // The library stores the symbol row by row, so index i matches the y * size_ + x that isDark
    // computes.
    for (std::size_t i = 0; i < code.modules_.size(); ++i) {
        code.modules_[i] = (encoded->data[i] & 1) != 0;  // the lowest bit marks a dark module
    }
    QRcode_free(encoded);
    return code;
}

QImage QrCode::toImage(int side, QColor dark, QColor light) const {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(light);
    // An empty matrix gives a plain square in the light colour.
    if (isEmpty()) {
        return image;
    }
    const int modulesWithZone = size_ + 2 * kQuietZone;
    // Whole pixels keep the modules equally sized, and the remainder widens the margin: 21 modules
    // at side 200 count as 29 with the zone, giving 6 pixels each and an offset of (200 - 126) / 2
    // = 37.
    const int moduleSize = std::max(1, side / modulesWithZone);
    const int offset = (side - moduleSize * size_) / 2;
    QPainter painter(&image);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            if (isDark(x, y)) {
                painter.fillRect(offset + x * moduleSize, offset + y * moduleSize, moduleSize, moduleSize,
                                 dark);
            }
        }
    }
    return image;
}
