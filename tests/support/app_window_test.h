#pragma once

#include "app/app_drawer.h"
#include "app/feature_connections.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app_localizations.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "router/ui/app_router.h"
#include "session/session_token_store.h"
#include "shared/services/app_update.h"
#include "test_helpers.h"

#include <QSettings>

#include <memory>

// The client's whole window with its real route table, side menu and the board's day list over a test
// backend, the session token kept in memory and the version file served by the backend.
class AppWindowTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        QSettings().clear();
        SessionTokenStore::setInstance(&store);
        installSideMenu();
        RoomReservationHomeContainer::setDayListFactory(&boardDayList);
        SoftUpdateCheck::setVersionFileUrl(backend.baseUrl().resolved(QUrl(QStringLiteral("/version.json"))));
    }
    void TearDown() override {
        window.reset();
        router.reset();
        SessionTokenStore::setInstance(nullptr);
        uninstallSideMenu();
        RoomReservationHomeContainer::setDayListFactory({});
        SoftUpdateCheck::setVersionFileUrl(QUrl());
        QSettings().clear();
        // The chosen language is process-wide: the next test starts from the system's again.
        AppLocalizations::setCurrentLocale(QString());
        BackendTest::TearDown();
    }

    void open(int width = 1400) {
        router = std::make_unique<AppRouter>(appShells(), appRouteTable());
        AppRouter::setInstance(router.get());
        window = std::make_unique<Dovrel>(router.get());
        window->resize(width, 900);
        window->show();
        window->start();
    }

    QString location() const { return router->currentLocation().toString(); }

    template <typename T>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }

    MemorySessionTokenStore store;
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<Dovrel> window;
};
