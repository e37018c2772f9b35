/*
 * Saves a new property's first room type and then its rooms through RoomService, recording each
 * finished stage in a progress object shared with the caller. A later save with the same progress
 * resumes after the last recorded stage. Once the rooms exist, the session's lists are reloaded,
 * and trouble there goes into the result.
 */
#include "features/getting_started/quick_room_setup_service.h"

#include "core/detached_task.h"
#include "core/json_read.h"
#include "features/rooms_setup/room_form_rules.h"
#include "session/user_config_inherited_widget.h"
#include "shared/services/room_services.h"

QStringList QuickRoomSetupService::parseRoomNames(const QString& text) {
    return parseBulkRoomNames(text);
}

RoomType QuickRoomSetupService::roomTypeDraft(const QString& name, Money price, const Tax& tax) {
    RoomType roomType(0, name, QStringLiteral("UNT"), 100, tax, price, Money(), Money(), true, false,
                      RoomTypeProperties{2, 0, 0}, true, QString(), 0);
    roomType.levyBasis = 0;
    return roomType;
}

QCoro::Task<QuickRoomSetupResult> QuickRoomSetupService::save(
    std::shared_ptr<QuickRoomSetupProgress> progress, RoomType draft, QStringList roomNames,
    QPointer<UserConfigInheritedWidget> session) {
    // With an id already recorded, the draft is ignored and the rooms attach to that type.
    if (!progress->roomTypeId) {
        auto creating = RoomService::createRoomType(draft);
        const RoomType created = co_await std::move(creating);
        progress->roomTypeId = created.id;
    }
    if (!progress->roomsCreated) {
        QList<QString> entries;
        for (const QString& name : roomNames) {
            entries.append(RoomService::bulkRoomEntry(name, *progress->roomTypeId));
        }
        try {
            auto creating = RoomService::createRoomsInBulk(entries);
            co_await std::move(creating);
        } catch (const JsonReadError&) {
            // The backend accepted the rooms; only its answer is unreadable, and the reload below shows them.
        }
        // Reached after an unreadable answer too; another exception leaves it false, so the next
        // save sends the rooms again.
        progress->roomsCreated = true;
    }

    QuickRoomSetupResult result;
    result.roomCount = static_cast<int>(roomNames.size());
    // The session may have been destroyed during the awaits above.
    if (!session) {
        co_return result;
    }
    try {
        auto reloadingTypes = session->fetchRoomTypes();
        co_await std::move(reloadingTypes);
        if (session) {
            auto reloadingRooms = session->fetchRooms();
            co_await std::move(reloadingRooms);
        }
    } catch (...) {
        result.refreshFailure = std::current_exception();
    }
    // Runs even after a failed reload, and the result does not wait for it.
    if (session) {
        detach(session->fetchChecklist(), "Loading the checklist");
    }
    co_return result;
}
