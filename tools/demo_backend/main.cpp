#include "demo_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Serves a small demo property on loopback so the client can be tried without an account.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("8765"));
    parser.addOption(portOption);
    QCommandLineOption largeOption(
        QStringLiteral("large-property"),
        QStringLiteral("Serve a large property (300 rooms, 6,000 bookings) on the board, "
                       "for measuring it."));
    parser.addOption(largeOption);
    parser.process(app);

    DemoBackend backend;
    if (parser.isSet(largeOption)) {
        backend.serveLargeProperty();
    }
    if (!backend.listen(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "Cannot listen on port " << parser.value(portOption) << "\n";
        return 1;
    }
    QTextStream(stdout) << "Demo backend at " << backend.baseUrl().toString() << "\n";
    return app.exec();
}
