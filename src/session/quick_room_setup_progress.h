#pragma once

#include <QtGlobal>

#include <optional>

// What the quick room setup has created on the backend so far. A retry after a failure sends only what is
// still missing, so pressing the button again never makes a second room type or the same rooms twice. The
// session state keeps it for the rest of the run, so closing the sheet and opening it again does not forget
// it.
struct QuickRoomSetupProgress {
    std::optional<qint64> roomTypeId;
    bool roomsCreated = false;
};
