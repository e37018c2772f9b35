#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures shipped in the resources, read with the decoder their format names ("png", "jpg"). Without the
// format, Qt loads every image plugin of the system to ask which one reads the file.
QImage readBundledImage(const QString& path, const char* format);
QPixmap bundledPixmap(const QString& path, const char* format);

// The picture scaled to cover `area`, keeping its proportions, cut to its centre; decoded at that size.
QImage readBundledImageCovering(const QString& path, const char* format, const QSize& area);
