#pragma once

#include "shared/models/rooms_models.h"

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

QCoro::Task<> refetchRooms(UserConfigInheritedWidget& session);
