/*
 * Renders each gallery page whose name contains the optional filter to a PNG in the output folder,
 * building, showing, grabbing and deleting one widget at a time.
 */
#include "gallery_pages.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTextStream>

// Usage: dovrel-gallery [output folder] [page name filter]
int main(int argc, char** argv) {
    // The platform plugin is chosen while QApplication is constructed, so the default has to be
    // set before that; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    applyGalleryTheme();
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral("gallery");
    const QString filter = args.size() > 2 ? args.at(2) : QString();
    QDir().mkpath(folder);
    QTextStream out(stdout);
    for (const GalleryPage& page : galleryPages()) {
        if (!filter.isEmpty() && !page.name.contains(filter)) {
            continue;
        }
        QWidget* widget = page.build();
        if (page.size.isValid()) {
            widget->resize(page.size);
        }
        widget->show();
        // Lets events queued by show(), such as layout and paint, run before the grab.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
        const QString path = folder + QLatin1Char('/') + page.name + QStringLiteral(".png");
        widget->window()->grab().save(path);
        out << path << '\n';
        widget->window()->close();
        delete widget->window();
    }
    return 0;
}
