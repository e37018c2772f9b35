/*
 * Turns a room blocker into JSON and back under the shared folio rules, so a start with a zone
 * offset is held as UTC and written with a Z.
 */
#include "features/folios/blocked_rooms.h"

#include "shared/json_record.h"
#include "shared/models/folio_json.h"

using namespace folio_json;

BlockedRooms BlockedRooms::fromJson(const QJsonObject& json) {
    BlockedRooms blocker;
    blocker.id = readId(json, "id");
    blocker.start = readMoment(json, "start");
    blocker.end = readMoment(json, "end");
    blocker.rooms = json::requireTruncatedIntList(json, "rooms");
    blocker.reason = json::requireString(json, "reason");
    return blocker;
}

OrderedJsonObject BlockedRooms::toJson() const {
    // The id is written even while it is 0, for a blocker not stored yet.
    return OrderedJsonObject{{"id", id},
                             {"start", momentValue(start)},
                             {"end", momentValue(end)},
                             {"rooms", json::integerListJson(rooms)},
                             {"reason", reason}};
}
