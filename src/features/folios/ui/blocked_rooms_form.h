#pragma once

#include "features/folios/blocked_rooms.h"
#include "features/settings/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
class QPushButton;

// The page that adds a room blocker or changes or deletes an existing one. rooms: the property's rooms, in
// the order the chips show them.
class BlockedRoomsForm : public QWidget {
    Q_OBJECT
public:
    BlockedRoomsForm(std::optional<BlockedRooms> blocker, QList<Room> rooms, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    bool isDeleting() const { return deleting_; }

    void submit();
    void deleteBlocker();

Q_SIGNALS:
    // The page is done and closes with this result: true after a save or a deletion.
    void closedWithResult(bool result);

private:
    QWidget* buildFields(const QList<Room>& rooms);
    QCoro::Task<> save(QVariantMap values);
    QCoro::Task<> runDeletion();

    std::optional<BlockedRooms> blocker_;
    FormState* form_;
    FullPageForm* page_;
    QPushButton* deleteButton_ = nullptr;
    bool deleting_ = false;
};
