/*
 * Stateless helpers for room forms: one splits typed text into names, the other merges room links
 * recorded on either side.
 */
#include "features/rooms_setup/room_form_rules.h"

QStringList parseBulkRoomNames(const QString& text) {
    QStringList names;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

QList<qint64> initialLinkedRooms(const Room& room, const QList<Room>& rooms) {
    QList<qint64> linked;
    for (qint64 id : room.blocks) {
        if (!linked.contains(id)) {
            linked.append(id);
        }
    }
    // If room 1 lists 2 twice and room 3 lists 1, the result for room 1 is 2, 3.
    for (const Room& other : rooms) {
        if (other.blocks.contains(room.id) && !linked.contains(other.id)) {
            linked.append(other.id);
        }
    }
    return linked;
}
