/*
 * Keeps a booking form's choice of room types, with a count for each, and of specific rooms, and
 * supplies the helpers that query, price and order availability. The selection holds two lists
 * that must agree: counts per type, and the ids of rooms picked within those types. Its methods
 * look up limits and offered rooms through booking_form::entryOf. When new availability arrives,
 * dropRoomsNotOffered removes the picked rooms that no longer fit it.
 */
#include "features/bookings/room_selection.h"

#include "core/utilities.h"
#include "shared/models/rooms_models.h"

#include <algorithm>
#include <cmath>

// A type that is not selected counts as 0, which preselected uses to test whether it is already
// there.
qint64 SelectedRoomTypesAndRooms::countOf(qint64 roomTypeId) const {
    for (const SelectedRoomType& type : roomTypes) {
        if (type.roomTypeId == roomTypeId) {
            return type.count;
        }
    }
    return 0;
}

qint64 SelectedRoomTypesAndRooms::totalCount() const {
    qint64 total = 0;
    for (const SelectedRoomType& type : roomTypes) {
        total += type.count;
    }
    return total;
}

void SelectedRoomTypesAndRooms::addOrIncrement(qint64 roomTypeId,
                                               const QList<AvailabilityDataPerRoomType>& availability) {
    const AvailabilityDataPerRoomType* entry = booking_form::entryOf(availability, roomTypeId);
    for (SelectedRoomType& type : roomTypes) {
        if (type.roomTypeId == roomTypeId) {
            // The count stops at what is available: with 3 free it goes from 2 to 3 and then stays
            // there.
            if (entry && type.count >= entry->available) {
                return;
            }
            ++type.count;
            return;
        }
    }
    roomTypes.append(SelectedRoomType{roomTypeId, 1});
}

void SelectedRoomTypesAndRooms::removeOrDecrement(qint64 roomTypeId, const QList<Room>& propertyRooms) {
    const auto it =
        std::find_if(roomTypes.begin(), roomTypes.end(),
                     [roomTypeId](const SelectedRoomType& type) { return type.roomTypeId == roomTypeId; });
    if (it == roomTypes.end()) {
        return;
    }
    // The last one removes the entry itself, so no type stays in the list with a count of 0.
    if (it->count <= 1) {
        roomTypes.erase(it);
    } else {
        --it->count;
    }
    QList<qint64> ofType;
    for (const Room& room : propertyRooms) {
        if (room.roomType.id == roomTypeId) {
            ofType.append(room.id);
        }
    }
    // One room of the type is given up along with the count, the one picked earliest. If none was
    // picked, the list stays as it is.
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        if (ofType.contains(rooms[i])) {
            rooms.removeAt(i);
            break;
        }
    }
}

void SelectedRoomTypesAndRooms::updateRoomSelection(qint64 roomId, bool add) {
    if (add) {
        rooms.append(roomId);
    } else {
        // Removes the first match only, and does nothing when the id is not in the list.
        rooms.removeOne(roomId);
    }
}

// Only rooms of types still selected count as offered, so a type without an availability entry
// loses its rooms. The type counts are left alone.
void SelectedRoomTypesAndRooms::dropRoomsNotOffered(const QList<AvailabilityDataPerRoomType>& availability) {
    QList<qint64> offered;
    for (const SelectedRoomType& type : roomTypes) {
        if (const AvailabilityDataPerRoomType* entry = booking_form::entryOf(availability, type.roomTypeId)) {
            offered += entry->availableRoomIdsIncludingUnassigned;
        }
    }
    rooms.removeIf([&offered](qint64 id) { return !offered.contains(id); });
}

SelectedRoomTypesAndRooms SelectedRoomTypesAndRooms::preselected(
    const QList<AvailabilityDataPerRoomType>& availability, const std::optional<Room>& room,
    const QList<qint64>& roomTypeIds) {
    SelectedRoomTypesAndRooms selection;
    // The room goes first so that its type, if also in roomTypeIds, is skipped below instead of
    // being added twice. A room that is not offered is left out, though its type can still be
    // added by the loop.
    if (room) {
        const AvailabilityDataPerRoomType* entry = booking_form::entryOf(availability, room->roomType.id);
        if (entry && entry->availableRoomIdsIncludingUnassigned.contains(room->id)) {
            selection.roomTypes.append(SelectedRoomType{room->roomType.id, 1});
            selection.rooms.append(room->id);
        }
    }
    for (qint64 id : roomTypeIds) {
        if (selection.countOf(id) > 0) {
            continue;
        }
        const AvailabilityDataPerRoomType* entry = booking_form::entryOf(availability, id);
        if (!entry || entry->available < 1) {
            continue;
        }
        selection.roomTypes.append(SelectedRoomType{id, 1});
    }
    return selection;
}

namespace booking_form {

QList<QPair<QString, QString>> availabilityQuery(const QDateTime& start, const QDateTime& end,
                                                 qint64 ratePlanId, bool ignoreOtaBlock) {
    QList<QPair<QString, QString>> query{{QStringLiteral("start"), pythonDateTimeFmt.format(start)},
                                         {QStringLiteral("end"), pythonDateTimeFmt.format(end)},
                                         {QStringLiteral("include_pricing"), QStringLiteral("true")}};
    // A rate plan of 0 means none is chosen, so the parameter is left out.
    if (ratePlanId != 0) {
        query.append({QStringLiteral("rate_plan"), QString::number(ratePlanId)});
    }
    if (ignoreOtaBlock) {
        query.append({QStringLiteral("ignore_ota_block"), QStringLiteral("true")});
    }
    return query;
}

// A stay from the 10th to the 13th gives the 10th, 11th and 12th. An hourly stay is priced on its
// start date alone.
QList<QDate> stayNights(const QDateTime& start, const QDateTime& end, bool hourly) {
    const QDate first = start.toLocalTime().date();
    if (hourly) {
        return {first};
    }
    // Calendar days, so a clock change neither repeats nor skips a date.
    const int count = calculateNumberOfNights(start, end);
    QList<QDate> nights;
    for (int i = 0; i < count; ++i) {
        nights.append(first.addDays(i));
    }
    return nights;
}

// Type 3 with plan 7 gives "3__7__<night>__". The separator after each part keeps type 1 from
// matching the start of type 11.
QString pricePrefix(qint64 roomTypeId, qint64 ratePlanId, const QDate& night) {
    return QStringLiteral("%1__%2__%3__").arg(roomTypeId).arg(ratePlanId).arg(pythonDateFmt.format(night));
}

// Half an hour is excluded and 22 hours included; a NaN fails both comparisons and is rejected.
bool hoursInRange(double hours) {
    return hours > 0.5 && hours <= 22;
}

// None means that no price was quoted for that night, which is different from a price of zero.
std::optional<Money> quotedPrice(const AvailabilityDataPerRoomType& entry, const QDate& night) {
    for (const NightlyPriceFromAvailability& price : entry.pricing.nightlyPrices) {
        if (price.date.toLocalTime().date() == night) {
            return price.price;
        }
    }
    return std::nullopt;
}

// Types with a free room come first, each group ordered by total, and equal totals keep their
// incoming order. Totals of 80 with none free, 120 with two and 100 with one come out as 100, 120,
// 80.
QList<AvailabilityDataPerRoomType> sortForQuote(QList<AvailabilityDataPerRoomType> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const AvailabilityDataPerRoomType& a, const AvailabilityDataPerRoomType& b) {
                         const bool aFree = a.available >= 1;
                         const bool bFree = b.available >= 1;
                         if (aFree != bFree) {
                             return aFree;
                         }
                         return a.pricing.total < b.pricing.total;
                     });
    return list;
}

qint64 totalAvailable(const QList<AvailabilityDataPerRoomType>& list) {
    qint64 total = 0;
    for (const AvailabilityDataPerRoomType& entry : list) {
        total += entry.available;
    }
    return total;
}

// The pointer refers into the caller's list, so it is valid only while that list exists unchanged;
// do not pass a temporary. Null means the type has no entry.
const AvailabilityDataPerRoomType* entryOf(const QList<AvailabilityDataPerRoomType>& list,
                                           qint64 roomTypeId) {
    for (const AvailabilityDataPerRoomType& entry : list) {
        if (entry.roomTypeId == roomTypeId) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace booking_form
