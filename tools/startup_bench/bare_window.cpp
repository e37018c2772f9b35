#include <QApplication>
#include <QLabel>

// The yardstick of the start-up benchmark: a Qt Widgets window of the client's size showing one label.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Dovrel"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(1280, 800);
    label.show();
    return app.exec();
}
