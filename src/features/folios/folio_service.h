#pragma once

#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "http_client.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

#include <optional>
#include <utility>

// A fetched list and its total; the folio requests answer whole lists, so the total is always absent.
template <typename T>
using ListAndTotal = std::pair<QList<T>, std::optional<int>>;

// The client of the backend's folio, booking, blocker and travel-agency hold requests. Every operation sends
// its request at once and returns the record it reads, or throws the client's error or a JsonReadError.
class FolioService {
public:
    static QCoro::Task<ListAndTotal<BlockedRooms>> fetchBlockedRooms(QueryParams args = {});
    static QCoro::Task<ListAndTotal<OTABlock>> fetchOTABlocks(QueryParams args);
    static QCoro::Task<BlockedRooms> createBlockedRooms(BlockedRooms blocker);
    static QCoro::Task<BlockedRooms> updateBlockedRooms(BlockedRooms blocker, qint64 id);
    static QCoro::Task<QJsonObject> deleteRoomBlocker(BlockedRooms blocker);
};
