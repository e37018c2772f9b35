#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

// Saves what the widget shows as <name>.png into the folder named by DOVREL_SCREENSHOTS, when it is set, so a
// developer can look at a screen the tests built; without the variable it does nothing.
inline void saveShot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS");
    if (dir.isEmpty()) {
        return;
    }
    QApplication::processEvents();
    QDir().mkpath(dir);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Saves a screen already grabbed, in the same way.
inline void saveShotImage(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("DOVREL_SCREENSHOTS");
    if (dir.isEmpty()) {
        return;
    }
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
