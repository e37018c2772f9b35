#pragma once

#include "../session/session_fixtures.h"
#include "app_localizations.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "test_helpers.h"

#include <QSettings>

#include <memory>

// A session object in English against the test backend, nobody signed in yet; tests load what they need.
class SessionTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        QSettings().clear();
        AppLocalizations::setCurrentLocale(QStringLiteral("en"));
        session = std::make_unique<UserConfigInheritedWidget>(nullptr, &store, client.get());
    }
    void TearDown() override {
        session.reset();
        AppLocalizations::setCurrentLocale(QString());
        QSettings().clear();
        BackendTest::TearDown();
    }

    MemorySessionTokenStore store;
    std::unique_ptr<UserConfigInheritedWidget> session;
};

// A signed-in session of a property with the rooms 12, 14 and 15, in English, against the test backend.
class SessionBackendTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fixtures::signedIn(backend, 100,
                           fixtures::essentials({fixtures::room(12), fixtures::room(14), fixtures::room(15)},
                                                {fixtures::roomType(1)}));
        ASSERT_TRUE(await(session->getUserInfo()));
        ASSERT_EQ(session->rooms().size(), 3);
    }

    // The requests of one method and path, leaving out the session's own loads.
    QList<RecordedRequest> sent(const QString& method, const QString& path) const {
        return backend.requests(method, path);
    }
};
