/*
 * Builds the records that board tests need, with fixed defaults, and compares two grid layouts
 * piece by piece. Names and folio ids are derived from the id passed in, so a test can predict the
 * drawn text, such as "Guest 2" or "R11", without setting it. The functions are inline because
 * several test sources may include this header in one program.
 */
#pragma once

#include "features/board/reservation_grid_layout.h"
#include "shared/models/folio_models.h"
#include "shared/models/rooms_models.h"

#include <QDateTime>

#include <gtest/gtest.h>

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

// Times are local and the year is fixed at 2025, so a test that depends on today must set its
// clock to that year.
inline QDateTime at(int month, int day, int hour = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, 0));
}

// No roomId means the booking still waits for a room. The room type is not derived from the room:
// it stays 1 unless passed, and it comes after the status, so (…, 1, 3) is status 1 and type 3.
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
    // The offset keeps folio ids apart from small booking ids: booking 2 gets folio 102.
    booking.folio.id = 100 + id;
    booking.folio.colorCode = 1;
    return booking;
}

inline BlockedRooms blocker(qint64 id, QList<qint64> rooms, QDateTime start, QDateTime end) {
    BlockedRooms blocker;
    blocker.id = id;
    blocker.rooms = std::move(rooms);
    blocker.start = std::move(start);
    blocker.end = std::move(end);
    blocker.reason = QStringLiteral("Reason %1").arg(id);
    return blocker;
}

inline OTABlock hold(qint64 id, qint64 roomId, QDateTime start, QDateTime end, const char* ota = "BDC") {
    OTABlock hold;
    hold.id = id;
    hold.source.room = roomId;
    hold.source.ota = QString::fromLatin1(ota);
    hold.start = std::move(start);
    hold.end = std::move(end);
    return hold;
}

// Two layouts draw and answer alike: the same rows with the same figures, the same boxes in the same order.
inline void expectSameLayout(const ReservationGridLayout& actual, const ReservationGridLayout& expected) {
    // The row count must match because the loop indexes both sides. A failed ASSERT leaves only
    // this function, so the calling test goes on.
    ASSERT_EQ(actual.rows().size(), expected.rows().size());
    for (size_t r = 0; r < expected.rows().size(); ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        const GridRow& a = actual.rows()[r];
        const GridRow& e = expected.rows()[r];
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.roomTypeId, e.roomTypeId);
        EXPECT_EQ(a.room.has_value(), e.room.has_value());
        // Both rooms must exist before their ids are read; a room on one side only has already
        // been reported by the check above.
        if (a.room && e.room) {
            EXPECT_EQ(a.room->id, e.room->id);
        }
        EXPECT_EQ(a.expanded, e.expanded);
        EXPECT_EQ(a.boxes, e.boxes);
        ASSERT_EQ(a.days.size(), e.days.size());
        for (size_t d = 0; d < e.days.size(); ++d) {
            EXPECT_EQ(a.days[d].free, e.days[d].free) << "day " << d;
            EXPECT_EQ(a.days[d].booked, e.days[d].booked) << "day " << d;
            EXPECT_EQ(a.days[d].blocked, e.days[d].blocked) << "day " << d;
            EXPECT_DOUBLE_EQ(a.days[d].shade, e.days[d].shade) << "day " << d;
        }
    }
    // Boxes are compared by position, so the same boxes in another order count as a difference.
    ASSERT_EQ(actual.boxes().size(), expected.boxes().size());
    for (size_t i = 0; i < expected.boxes().size(); ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        const GridBox& a = actual.boxes()[i];
        const GridBox& e = expected.boxes()[i];
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.id, e.id);
        EXPECT_EQ(a.source, e.source);
        EXPECT_EQ(a.row, e.row);
        EXPECT_EQ(a.rect, e.rect);
        EXPECT_EQ(a.label, e.label);
        EXPECT_EQ(a.prepared.text(), e.prepared.text());
        EXPECT_EQ(a.tooltip, e.tooltip);
        EXPECT_EQ(a.key, e.key);
        EXPECT_EQ(a.background, e.background);
        EXPECT_EQ(a.hatch, e.hatch);
        EXPECT_EQ(a.stripe, e.stripe);
        EXPECT_EQ(a.blockIcon, e.blockIcon);
    }
}

}  // namespace board
