#pragma once

#include "features/settings/rooms_models.h"

#include "shared/crud_grid_paging.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
class QPushButton;

// Adds one room (none given) or changes one: name, room type, condition and linked rooms. Closes with true
// once saved.
class RoomForm : public QWidget {
    Q_OBJECT
public:
    explicit RoomForm(std::optional<Room> room = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();
    // Opens the bulk entry above this form; its result is not waited for.
    void openBulkAdd();

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<Room> room_;
    QList<RoomType> roomTypes_;
    FormState* form_;
    FullPageForm* page_;
};

// Adds many rooms of one room type from a comma-separated list of names. Once saved it closes itself and the
// room form beneath it.
class RoomBulkAddForm : public QWidget {
    Q_OBJECT
public:
    explicit RoomBulkAddForm(QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    const QStringList& roomNames() const { return roomNames_; }
    QPushButton* submitButton() const;
    void submit();

private:
    void roomsUpdated(const QString& text);
    QCoro::Task<> save(QVariantMap values);

    QList<RoomType> roomTypes_;
    QStringList roomNames_;
    FormState* form_;
    FullPageForm* page_;
};

class UserConfigInheritedWidget;

// The session lists a settings form reloads after its write.
using SessionRefetch = QCoro::Task<> (*)(UserConfigInheritedWidget& session);
QCoro::Task<> refetchRooms(UserConfigInheritedWidget& session);

// A settings list's refresh: starts the session's reload and lets it finish on its own (a failure is logged
// and keeps the shown list); the grid gets an empty page at once and the new list through the session.
void startSessionReload(QPointer<UserConfigInheritedWidget> session, SessionRefetch refetch);
template <typename T>
QCoro::Task<CrudPage<T>> sessionReloadStarted(QPointer<UserConfigInheritedWidget> session,
                                              SessionRefetch refetch) {
    startSessionReload(session, refetch);
    co_return CrudPage<T>{};
}

// After a saved write: reloads the session's lists, and when that fails tells the user the record was saved
// but the list could not be refreshed. Never fails: the write already happened, so the form closes as saved
// rather than inviting a second submit that would write it twice.
QCoro::Task<> refetchAfterSave(QWidget* anchor, SessionRefetch refetch);
