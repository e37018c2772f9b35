#pragma once

#include <QIcon>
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

// An icon read from the picture each time a size of it is asked for, holding no pixels in between: for the
// window icon, which the window system copies when it is set on a window.
QIcon bundledIconUnkept(const QString& path, const char* format);
