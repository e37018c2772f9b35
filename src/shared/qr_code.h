#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

// The module matrix of a QR code (libqrencode, its default error correction and the smallest version that
// fits), and its picture.
class QrCode {
public:
    // Encodes the text as UTF-8 bytes; an empty matrix when the text cannot be encoded (too long).
    static QrCode encode(const QString& text);

    int size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool isDark(int x, int y) const { return modules_[static_cast<std::size_t>(y * size_ + x)]; }

    // The code drawn with square modules and a quiet zone of four modules, scaled to fit the given side.
    QImage toImage(int side, QColor dark = Qt::black, QColor light = Qt::white) const;

private:
    int size_ = 0;
    std::vector<bool> modules_;
};
