#include "features/folios/folio_screen_rules.h"

#include "session/user_config_inherited_widget.h"

#include <QSet>

#include <algorithm>

namespace {
constexpr int statusConfirmed = 1;
}  // namespace

int folioTabCount(const FolioEssential& folio) {
    return folio.mergedInvoice ? 4 : 5;
}

int clampFolioTab(const FolioEssential& folio, int initialTab) {
    // With a merged invoice the indexes run from 0 to 3, so 4 becomes 3 and -1 becomes 0.
    return std::clamp(initialTab, 0, folioTabCount(folio) - 1);
}

FolioMenuState folioMenuState(const FolioDetailRead& folio, int effectiveRole) {
    FolioMenuState state;
    // One matching booking is enough to switch a flag on; a folio without bookings leaves these
    // four off.
    for (const RoomReservationInsideFolioDetail& booking : folio.reservations) {
        state.assignAll = state.assignAll || !booking.room;
        state.cancelAll = state.cancelAll || booking.statusRoom == statusConfirmed;
        state.checkInAll = state.checkInAll || (booking.room && !booking.checkin);
        state.checkOutAll = state.checkOutAll ||
                            (booking.checkin && !booking.checkout && booking.statusRoom == statusConfirmed);
    }
    state.auditLog = effectiveRole == 100 || effectiveRole == 80;
    return state;
}

QList<QDate> folioRateDates(const FolioDetailRead& folio) {
    QSet<QDate> nights;
    for (const RoomReservationInsideFolioDetail& booking : folio.reservations) {
        for (const NightlyRateRead& night : booking.priceGrid) {
            nights.insert(night.date.date());
        }
    }
    if (nights.isEmpty()) {
        return {};
    }
    // The iterators are dereferenced below, so the empty set has to be ruled out first.
    const auto [first, last] = std::minmax_element(nights.cbegin(), nights.cend());
    QList<QDate> dates;
    // Nights on 3, 4 and 7 May give five dates, 3 to 7 May.
    for (QDate day = *first; day <= *last; day = day.addDays(1)) {
        dates.append(day);
    }
    return dates;
}

Room folioBookingRoom(const UserConfigInheritedWidget& session, std::optional<qint64> roomId,
                      qint64 roomType) {
    // An id that is not among the session's rooms falls through to the room type, as if no room
    // were given.
    if (roomId) {
        for (const Room& room : session.rooms()) {
            if (room.id == *roomId) {
                return room;
            }
        }
    }
    for (const RoomType& type : session.roomTypes()) {
        if (type.id == roomType) {
            return type.unassignedRoom();
        }
    }
    Room room;
    room.name = QStringLiteral("Unassigned");
    room.roomType.id = roomType;
    return room;
}

RatePlan folioRatePlan(const QList<RatePlan>& plans, std::optional<qint64> ratePlanId) {
    // Answered before the search, so an entry in plans with the default's id is not used.
    if (!ratePlanId || *ratePlanId == defaultRatePlan().id) {
        return defaultRatePlan();
    }
    for (const RatePlan& plan : plans) {
        if (plan.id == *ratePlanId) {
            return plan;
        }
    }
    RatePlan unknown;
    unknown.id = *ratePlanId;
    unknown.name = QStringLiteral("#%1").arg(*ratePlanId);
    return unknown;
}
