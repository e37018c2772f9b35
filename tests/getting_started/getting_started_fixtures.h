#pragma once

#include "../folios/session_backend_test.h"
#include "features/getting_started/ui/step_explainer_dialog.h"
#include "loopback_network.h"
#include "shared/ui/network_image.h"
#include "shared/url_launcher.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <memory>

namespace getting_started {

inline QJsonObject tax(int id, const QString& title) {
    QJsonObject tax{{"id", id}, {"title", title}, {"editable", true}};
    for (int i = 1; i <= 5; ++i) {
        tax.insert(QStringLiteral("comp_%1").arg(i), QStringLiteral("C%1").arg(i));
        tax.insert(QStringLiteral("comp_%1_rate").arg(i), QStringLiteral("1.00"));
    }
    return tax;
}

inline QJsonObject step(const QString& key, bool done, int current = 0, int target = 0) {
    return {{"key", key}, {"done", done}, {"current", current}, {"target", target}};
}

}  // namespace getting_started

// A signed-in administrator whose taxes and checklist each test chooses; links and pictures are recorded or
// refused instead of being opened or fetched.
class GettingStartedTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // Pictures go to the test backend, which has none: every illustration fails to load.
        pictures = std::make_unique<LoopbackNetwork>(backend.baseUrl());
        NetworkImage::setNetworkAccessManager(pictures.get());
        window.resize(1000, 800);
        window.show();
    }
    void TearDown() override {
        NetworkImage::setNetworkAccessManager(nullptr);
        setUrlOpener({});
        SessionBackendTest::TearDown();
    }

    // Reloads the session with these taxes and this checklist.
    void useSession(const QJsonArray& taxes, const QJsonArray& checklist = {}) {
        QJsonObject essentials = fixtures::essentials({fixtures::room(12)}, {fixtures::roomType(1)});
        essentials.insert(QStringLiteral("taxes"), taxes);
        backend.on("GET", "/api/user/essentials/", ScriptedReply::json(200, essentials));
        backend.on("GET", "/api/user/checklist/", ScriptedReply::json(200, checklist));
        ASSERT_TRUE(await(session->getUserInfo()));
        await(session->fetchChecklist());
        backend.clearRequests();
    }

    QWidget window;
    QList<QUrl> opened;
    std::unique_ptr<LoopbackNetwork> pictures;
};
