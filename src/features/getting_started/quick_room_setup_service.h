#pragma once

#include "session/quick_room_setup_progress.h"
#include "shared/models/rooms_models.h"
#include "shared/models/tax.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

class UserConfigInheritedWidget;

struct QuickRoomSetupResult {
    int roomCount = 0;
    // Set when the room type and rooms were saved but the session's lists could not be reloaded.
    std::exception_ptr refreshFailure;
};

// Creates a new property's first room type and all of its rooms in one go.
class QuickRoomSetupService {
public:
    // The names between the commas, trimmed, without the empty ones; nothing else is interpreted
    // ("101-105" is one name, duplicates stay).
    static QStringList parseRoomNames(const QString& text);

    // The room type the quick setup creates: id 0, base occupancy 2, sold online.
    static RoomType roomTypeDraft(const QString& name, Money price, const Tax& tax);

    // Creates the room type unless the progress already holds one, then the rooms unless they were already
    // created, then reloads the session's room types and rooms and starts a checklist refresh. A refused
    // create request is thrown, with the progress keeping what succeeded before it; a failed reload is
    // returned in the result, never thrown, because the rooms exist by then.
    static QCoro::Task<QuickRoomSetupResult> save(std::shared_ptr<QuickRoomSetupProgress> progress,
                                                  RoomType draft, QStringList roomNames,
                                                  QPointer<UserConfigInheritedWidget> session);
};
