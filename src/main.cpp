#include "app/app_wiring.h"
#include "app/root_view.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "shared/ui/after_first_frame.h"
#include "shared/ui/bundled_image.h"
#include "shared/ui/page_frame.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Dovrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Dovrel"));

    // Read on a worker thread while the window goes on screen, ready when the first page is built.
    UnauthenticatedScaffold::prepareLogo();

    // The window goes on screen first, in the page colour; the catalogue, the theme's fonts and style sheet
    // and the first page are loaded once it is there, so nothing the user cannot see yet holds it back.
    Dovrel window{Dovrel::Empty{}};
    window.resize(Dovrel::firstSize(window.screen()->availableGeometry().size()));
    window.show();

    afterFirstFrame(&window, [&app, &window] {
        wireApplication(app, HttpClient::instance());

        window.build();
        window.start();
        // The icon is no part of the first page: decoding it and handing every pixel of it to the window
        // system would hold that page back. The window system keeps its own copy, so the client keeps none.
        afterFirstFrame(&window, [] {
            QApplication::setWindowIcon(
                bundledIconUnkept(QStringLiteral(":/assets/images/app-icon.png"), "png"));
        });

        // For smoke tests of a packaged build: start, show the first page, then leave cleanly.
        if (QCoreApplication::arguments().contains(QStringLiteral("--quit-after-start"))) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    return app.exec();
}
