#pragma once

#include "features/bookings/board_window.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "shared/models/rooms_models.h"

#include <QByteArray>
#include <QList>

// Times whole loads of the board on the benchmark's property, as the refresh button starts them: from the
// request for the window's bookings until the grid's first frame painted after the bookings, blocker and hold
// answers were all taken in (the backend answers from another thread). Prints the median time, the GUI
// thread's processor time and the grid layouts one load cost.
void timeBoardLoad(const QByteArray& bookingsAnswer, const QList<Room>& rooms,
                   const QList<BlockedRooms>& blockers, const QList<OTABlock>& holds,
                   const BookingRange& window, int runs);
