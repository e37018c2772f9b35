#pragma once

#include "session/user_config_inherited_widget.h"
#include "shared/crud_grid_paging.h"
#include "shared/ui/settings_list.h"
#include "shared/ui/write_reload.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

class QWidget;

// The session lists a settings form reloads after its write.
using SessionRefetch = QCoro::Task<> (*)(UserConfigInheritedWidget& session);

// A settings list's refresh: starts the session's reload and lets it finish on its own (a failure is logged
// and keeps the shown list); the grid gets an empty page at once and the new list through the session.
void startSessionReload(QPointer<UserConfigInheritedWidget> session, SessionRefetch refetch);
// The same reload, awaited: it ends once the session has its lists again (or keeps them after a failure).
QCoro::Task<> reloadSession(QPointer<UserConfigInheritedWidget> session, SessionRefetch refetch);
template <typename T>
QCoro::Task<CrudPage<T>> sessionReloadStarted(QPointer<UserConfigInheritedWidget> session,
                                              SessionRefetch refetch) {
    startSessionReload(session, refetch);
    co_return CrudPage<T>{};
}

// Loads the signed-in configuration again, for a form that writes into it (its write reload); a failure is
// logged and keeps the configuration shown.
QCoro::Task<> reloadUserInfo(QPointer<QWidget> anchor);

// After a saved write: reloads the session's lists, and when that fails tells the user the record was saved
// but the list could not be refreshed. Never fails: the write already happened, so the form closes as saved
// rather than inviting a second submit that would write it twice.
QCoro::Task<> refetchAfterSave(QWidget* anchor, SessionRefetch refetch);

// One of the session's lists as a settings list shows it.
template <typename T>
struct SessionListSource {
    // The records shown, read from the session (none without one).
    std::function<QList<T>(const UserConfigInheritedWidget* session)> shown;
    // The reload a refresh starts.
    SessionRefetch refetch = nullptr;
};

// A settings list of the session's records: shown from the session at once, refreshed by asking the session
// to reload them, and following every change of the session.
template <typename T>
GenericCrudGridPagination<T>* addSessionList(QWidget* page, SettingsListSetup<T> setup,
                                             SessionListSource<T> source) {
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(page);
    const QPointer<UserConfigInheritedWidget> guardedSession(session);
    setup.inputs.items = source.shown(session);
    // The reload is only started: the session's answer reaches the list through its change signal.
    setup.inputs.fetch = [guardedSession, refetch = source.refetch](QVariantMap) {
        return sessionReloadStarted<T>(guardedSession, refetch);
    };
    GenericCrudGridPagination<T>* grid = addSettingsList(page, std::move(setup));
    // After a write of unknown outcome the list stands reloaded only once the session has its records again.
    setWriteReload(
        grid, [guardedSession, refetch = source.refetch] { return reloadSession(guardedSession, refetch); });
    if (session) {
        QObject::connect(session, &UserConfigInheritedWidget::changed, page,
                         [grid, guardedSession, shown = std::move(source.shown)] {
                             if (guardedSession) {
                                 grid->setItems(shown(guardedSession));
                             }
                         });
    }
    return grid;
}
