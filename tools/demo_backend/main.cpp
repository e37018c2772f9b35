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
    // For trying the client on a link that loses answers: the write is carried out, its answer never comes.
    QCommandLineOption dropOption(
        QStringLiteral("drop-every"),
        QStringLiteral("Carry out every n-th write, then close its connection without answering "
                       "(default: $DOVREL_DEMO_DROP_EVERY, else never)."),
        QStringLiteral("n"), qEnvironmentVariable("DOVREL_DEMO_DROP_EVERY", QStringLiteral("0")));
    parser.addOption(dropOption);
    parser.process(app);

    DemoBackend backend;
    bool validDrop = false;
    const int dropEvery = parser.value(dropOption).toInt(&validDrop);
    if (!validDrop || dropEvery < 0) {
        QTextStream(stderr) << "--drop-every takes a whole number of writes, not " << parser.value(dropOption)
                            << "\n";
        return 1;
    }
    backend.setDropEveryNthWrite(dropEvery);
    if (!backend.listen(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "Cannot listen on port " << parser.value(portOption) << "\n";
        return 1;
    }
    QTextStream(stdout) << "Demo backend at " << backend.baseUrl().toString() << "\n";
    if (dropEvery > 0) {
        QTextStream(stdout) << "One write in every " << dropEvery
                            << " is carried out and its answer dropped\n";
    }
    return app.exec();
}
