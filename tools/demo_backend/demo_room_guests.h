#pragma once

#include <QString>

#include <optional>

// Who the board's bookings put in a room today, so housekeeping names the same guests as the board.
struct DemoRoomGuest {
    QString name;  // the guest in house, else the guest arriving today
    bool inHouse = false;
    bool arriving = false;   // a booking of the room starts today and is not checked in yet
    bool departing = false;  // the guest in house leaves today
    QString arrival;         // when the arriving booking starts, local ISO date-time
    QString departure;       // when the guest in house leaves
};

// The room's guest of today; none when the board has nobody in it or arriving.
std::optional<DemoRoomGuest> demoRoomGuest(int roomId);
