#pragma once

#include "shared/models/rooms_models.h"

#include <QList>
#include <QString>
#include <QStringList>

// The room names of a bulk entry: the pieces between commas, trimmed, empty ones left out, in their order and
// with duplicates kept.
QStringList parseBulkRoomNames(const QString& text);

// The rooms linked to a room when its form opens: its own links first, then every other room that lists it,
// each id once. A link shows whichever side recorded it.
QList<qint64> initialLinkedRooms(const Room& room, const QList<Room>& rooms);
