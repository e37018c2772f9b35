#pragma once

#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "shared/models/folio_models.h"
#include "shared/models/rooms_models.h"

#include <QDateTime>
#include <QList>

// Times the board's day list on the benchmark's property: a day change (back and forth between two days, and
// to days not shown before) and a search keystroke, each built, laid out and painted once, in rows and in
// cards mode. Prints one line per step. With a folder for shots, saves the view as it first shows in each
// mode and after its first change to a day not shown before (day_list_<mode>_<date>.png), to compare two
// builds' looks.
void timeDayList(const QList<RoomReservationRead>& bookings, const QList<Room>& rooms,
                 const QList<BlockedRooms>& blockers, const QList<OTABlock>& holds,
                 const QDateTime& windowStart, const QDateTime& windowEnd, int runs,
                 const QString& shotsFolder = {});
