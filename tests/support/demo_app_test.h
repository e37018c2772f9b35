/*
 * Starts the demo backend as a child process, reads its address from its output and points the
 * client there. The session token is stored during setup, so a test that then opens the window
 * starts with it. Without the built program the test is skipped.
 */
#pragma once

#include "app_window_test.h"
#include "screen_rest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

// The whole client against the demo backend the way scripts/run_client.sh --demo starts it, signed in.
class DemoAppTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        const QString program = QDir(QCoreApplication::applicationDirPath())
                                    .filePath("../tools/demo_backend/dovrel-demo-backend");
        if (!QFileInfo::exists(program)) {
            GTEST_SKIP() << "the demo backend is not built";
        }
        // Port 0 lets the system pick a free port, so the real address is known only from the
        // announcement.
        demo.start(program, {"--port", "0"});
        ASSERT_TRUE(demo.waitForStarted());
        static const QRegularExpression announced("Demo backend at (\\S+)");
        QRegularExpressionMatch match;
        ASSERT_TRUE(waitUntil([&] {
            match = announced.match(QString::fromUtf8(demo.readAllStandardOutput()));
            return match.hasMatch();
        }));
        client->setBaseUrl(QUrl(match.captured(1)));
        watchRequestsOf(client.get());
        await(store.write("demo-session"));
    }
    void TearDown() override {
        watchRequestsOf(nullptr);
        // Teardown also runs after a skipped or failed setup, when the process may never have
        // started.
        if (demo.state() != QProcess::NotRunning) {
            demo.kill();
            demo.waitForFinished();
        }
        AppWindowTest::TearDown();
    }

    QProcess demo;
};
