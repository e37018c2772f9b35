#pragma once

#include "features/folios/blocked_rooms.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
class QPushButton;

// The page that adds a room blocker (none given) or changes or deletes an existing one. The room chips are
// the property's rooms from the session state, in its order.
class BlockedRoomsForm : public QWidget {
    Q_OBJECT
public:
    explicit BlockedRoomsForm(std::optional<BlockedRooms> blocker, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    bool isDeleting() const { return deleting_; }

    void submit();
    void deleteBlocker();

Q_SIGNALS:
    // Saved or deleted: the page closes with the result true (popped from its navigator when it has one).
    void closedWithResult(bool result);

private:
    QWidget* buildFields();
    void closeWithResult();
    QCoro::Task<> save(QVariantMap values);
    QCoro::Task<> runDeletion();

    std::optional<BlockedRooms> blocker_;
    FormState* form_;
    FullPageForm* page_;
    QPushButton* deleteButton_ = nullptr;
    bool deleting_ = false;
};
