#pragma once

#include <QList>
#include <QWidget>

class Room;

// The blocked rooms as labels with their names, 8 apart, wrapping onto further lines.
class BlockedRoomsWrap : public QWidget {
    Q_OBJECT
public:
    // rooms: the property's rooms; an id that is none of them is shown as "#<id>".
    BlockedRoomsWrap(const QList<qint64>& roomIds, const QList<Room>& rooms, QWidget* parent = nullptr);
};
