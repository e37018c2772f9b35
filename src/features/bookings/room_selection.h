#pragma once

#include "shared/models/availability_models.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class Room;

// Whether the rooms of a new booking are picked now or assigned later.
enum class RoomAssignment { now, later };

// The room choice of the new-booking form: the room types with their counts, in the order they were first
// added, and the picked rooms in the order they were picked.
struct SelectedRoomTypesAndRooms {
    QList<qint64> rooms;
    QList<SelectedRoomType> roomTypes;

    qint64 countOf(qint64 roomTypeId) const;
    qint64 totalCount() const;

    // One more room of the type, unless its count reached what the quote has available.
    void addOrIncrement(qint64 roomTypeId, const QList<AvailabilityDataPerRoomType>& availability);
    // One room of the type fewer (the entry goes at 0), and the earliest-picked room of that type unpicked.
    // propertyRooms: every room of the property, to know which picks are of that type.
    void removeOrDecrement(qint64 roomTypeId, const QList<Room>& propertyRooms);
    // Picks the room, or unpicks its first occurrence.
    void updateRoomSelection(qint64 roomId, bool add);
    // Drops the picks of rooms that no chosen room type offers any longer, so nothing unseen is sent.
    void dropRoomsNotOffered(const QList<AvailabilityDataPerRoomType>& availability);

    // The start of a new selector: the preselected room with its type when the quote offers it, then each
    // preselected type not chosen yet that has a room available, count 1 each.
    static SelectedRoomTypesAndRooms preselected(const QList<AvailabilityDataPerRoomType>& availability,
                                                 const std::optional<Room>& room,
                                                 const QList<qint64>& roomTypeIds);
};

namespace booking_form {

// The query of GET /api/rooms/availability/ for a stay and a plan; ratePlanId 0 is the base rate, never sent.
QList<QPair<QString, QString>> availabilityQuery(const QDateTime& start, const QDateTime& end,
                                                 qint64 ratePlanId, bool ignoreOtaBlock);

// The nights of a stay, as calendar dates: one (the start's date) for an hourly stay.
QList<QDate> stayNights(const QDateTime& start, const QDateTime& end, bool hourly);

// "<room type>__<plan>__<yyyy-MM-dd>__": the start of the names of one night's price fields.
QString pricePrefix(qint64 roomTypeId, qint64 ratePlanId, const QDate& night);

// The hours of a day-use stay: more than half an hour and at most 22.
bool hoursInRange(double hours);

// The quoted price of a night, none when the quote does not price it.
std::optional<Money> quotedPrice(const AvailabilityDataPerRoomType& entry, const QDate& night);

// Free room types first, then sold-out ones; each group by the stay's total, cheapest first, ties kept.
QList<AvailabilityDataPerRoomType> sortForQuote(QList<AvailabilityDataPerRoomType> list);

// The sum of the available counts (negative counts included).
qint64 totalAvailable(const QList<AvailabilityDataPerRoomType>& list);

const AvailabilityDataPerRoomType* entryOf(const QList<AvailabilityDataPerRoomType>& list, qint64 roomTypeId);

}  // namespace booking_form
