#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// DOVREL_STRESS=1 runs the program with every core kept busy, as on a machine where other work uses them all:
// as many busy threads as cores (DOVREL_STRESS_THREADS sets another count, as scripts/run_tests.sh does to
// share the cores out among the programs it runs side by side). The tests' waits must hold up there.
class BusyCores {
public:
    BusyCores() {
        if (qEnvironmentVariableIntValue("DOVREL_STRESS") <= 0) {
            return;
        }
        bool given = false;
        int count = qEnvironmentVariableIntValue("DOVREL_STRESS_THREADS", &given);
        if (!given || count <= 0) {
            count = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
        }
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] { spin(); });
        }
    }
    ~BusyCores() {
        stop_ = true;
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    void spin() {
        double value = 1.0;
        while (!stop_.load(std::memory_order_relaxed)) {
            for (int i = 0; i < 10000; ++i) {
                value = std::sqrt(value + i);
            }
        }
        sink_.store(value, std::memory_order_relaxed);
    }

    std::atomic<bool> stop_{false};
    std::atomic<double> sink_{0};
    std::vector<std::thread> threads_;
};

}  // namespace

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
    const BusyCores busy;
    return RUN_ALL_TESTS();
}
