#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

// Every test program runs offscreen with a temporary HOME and XDG folders, so preferences, the credential
// store fallback and saved files never leak between runs or onto the developer's machine.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    const QString root = home.path();
    for (const char* sub : {"config", "data", "cache", "runtime", "Downloads", "Documents"}) {
        QDir(root).mkpath(QString::fromLatin1(sub));
    }
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_DOWNLOAD_DIR", (root + QStringLiteral("/Downloads")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (root + QStringLiteral("/Documents")).toUtf8());
    qunsetenv("DOVREL_API_ORIGIN");
    // Screens follow the system's preferred languages; pin them so that tests read the same texts everywhere.
    qputenv("LANGUAGE", "en_US");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("DovrelTests"));
    QCoreApplication::setApplicationName(QStringLiteral("dovrel-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
