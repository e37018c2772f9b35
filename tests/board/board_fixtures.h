#pragma once

#include "features/folios/folio_models.h"
#include "features/settings/rooms_models.h"

#include <QDateTime>

// Records of a small property, built directly.
namespace board {

inline RoomType type(qint64 id, const char* name) {
    RoomType type;
    type.id = id;
    type.name = QString::fromUtf8(name);
    return type;
}

inline Room room(qint64 id, const RoomType& roomType, bool deleted = false) {
    Room room;
    room.id = id;
    room.name = QStringLiteral("R%1").arg(id);
    room.roomType = roomType;
    room.deleted = deleted;
    return room;
}

inline QDateTime at(int month, int day, int hour = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, 0));
}

inline RoomReservationRead booking(qint64 id, std::optional<qint64> roomId, QDateTime start, QDateTime end,
                                   int status = 1, qint64 roomType = 1) {
    RoomReservationRead booking;
    booking.id = id;
    booking.room = roomId;
    booking.roomType = roomType;
    booking.start = std::move(start);
    booking.end = std::move(end);
    booking.statusRoom = status;
    booking.adults = 2;
    booking.guest.party.name = QStringLiteral("Guest %1").arg(id);
    booking.folio.id = 100 + id;
    booking.folio.colorCode = 1;
    return booking;
}

}  // namespace board
