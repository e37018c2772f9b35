#include "http_client.h"
#include "shared/request_dedup.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Dovrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Dovrel"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    installDedupInterceptor(HttpClient::instance());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Dovrel"));
    window.setCentralWidget(new QLabel(QStringLiteral("Dovrel"), &window));
    window.resize(1280, 800);
    window.show();

    // For smoke tests of a packaged build: start, show the window, then leave cleanly.
    if (app.arguments().contains(QStringLiteral("--quit-after-start"))) {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
