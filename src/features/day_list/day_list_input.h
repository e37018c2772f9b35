#pragma once

#include "features/bookings/board_window.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "features/housekeeping/housekeeping_models.h"
#include "shared/models/folio_models.h"

#include <QDate>
#include <QList>

// What the board hands the day list; the view loads nothing itself.
struct BoxViewInput {
    QList<RoomReservationRead> reservations;  // every booking of the window, cancelled ones included
    BookingRange window;
    QDate selectedDate;
    QList<OTABlock> holds;
    QList<BlockedRooms> blockers;
    QList<RoomBoardRow> roomBoard;
    bool rowsMode = false;
};
