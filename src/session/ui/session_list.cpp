/*
 * Reloads the signed-in session's data on behalf of settings widgets and deals with the failures.
 * A list's refresh goes through startSessionReload into reloadSession, while refetchAfterSave
 * serves a form that has just written. Background reloads log their errors, whereas the reload
 * after a save shows them in a snack bar.
 */
#include "session/ui/session_list.h"

#include "app_localizations.h"
#include "shared/backend_error.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcSettingsLists, "dovrel.settings.lists")

QCoro::Task<> reloadSession(QPointer<UserConfigInheritedWidget> session, SessionRefetch refetch) {
    if (!session) {
        co_return;
    }
    try {
        co_await refetch(*session);
    } catch (const std::exception& error) {
        qCWarning(lcSettingsLists) << "list reload failed:" << error.what();
    }
}

QCoro::Task<> reloadUserInfo(QPointer<QWidget> anchor) {
    UserConfigInheritedWidget* session = anchor ? UserConfigInheritedWidget::maybeOf(anchor) : nullptr;
    if (!session) {
        co_return;
    }
    try {
        co_await session->getUserInfo();
    } catch (const std::exception& error) {
        qCWarning(lcSettingsLists) << "configuration reload failed:" << error.what();
    }
}

void startSessionReload(QPointer<UserConfigInheritedWidget> session, SessionRefetch refetch) {
    // Dropping the task does not cancel it: a QCoro task starts at once and its coroutine runs on
    // after the handle is gone.
    auto reloading = reloadSession(session, refetch);
}

QCoro::Task<> refetchAfterSave(QWidget* anchor, SessionRefetch refetch) {
    QPointer<QWidget> guard(anchor);
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(anchor);
    if (!session) {
        co_return;
    }
    QString failure;
    try {
        co_await refetch(*session);
    } catch (const std::exception& error) {
        failure = backendFormError(error);
    }
    // The form may have been destroyed during the await, so the anchor is looked at again only
    // through its guard.
    if (failure.isEmpty() || !guard) {
        co_return;
    }
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(guard)) {
        messenger->showSnackBar(AppLocalizations::current().settingsSavedRefetchFailed(failure),
                                MessageType::warning);
    }
}
