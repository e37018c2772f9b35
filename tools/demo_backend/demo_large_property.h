#pragma once

#include "test_backend.h"

#include <QByteArray>
#include <QDate>

#include <optional>

// A large property, for measuring the board: 300 rooms in 20 types and 6,000 bookings spread over the window
// asked for, 30 blockers and 30 agency holds, made from a fixed seed.
namespace large_property {

inline constexpr int typeCount = 20;
inline constexpr int roomsPerType = 15;
inline constexpr int bookingCount = 6000;

// The window's bookings as the backend writes them: rooms numbered 1 to 300, types 1 to 20 (15 rooms each),
// stays of one to five nights starting from three days before the window's first day, 5% not yet assigned a
// room.
QByteArray bookingsAnswer(QDate firstDay, int windowDays);

// The property's answer to a request the board makes (essentials, the window's bookings, blockers and holds,
// the rooms' housekeeping states), given the demo property's own answer to it; none for any other request, or
// where the demo property refused it.
std::optional<QByteArray> answerBody(const RecordedRequest& request, const ScriptedReply& demoReply);

}  // namespace large_property
