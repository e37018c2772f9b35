#pragma once

#include "shared/models/booking_status.h"
#include "shared/models/folio_models.h"

#include <QList>
#include <QString>

#include <utility>

class AppLocalizations;

// What every screen shows of a listed booking, worked out in one place. Stay dates are local calendar dates:
// a zoned text is an instant, and the night it belongs to is the guest's local night.

// Start and end in local time as "MMM d HH:mm", for an arrowed pair.
std::pair<QString, QString> bookedDates(const RoomReservationRead& booking);
// The time from start to end: "3 h 30 min", "2 h", "45 min".
QString hourStayCount(const RoomReservationRead& booking);
// Whole days between the local dates of start and end; 0 on one date.
int nightStayCount(const RoomReservationRead& booking);
// Hours for a folio billed by the hour, else the nights: the catalogue's wording when given, else
// "0 night", "1 night", "2 nights".
QString stayDuration(const RoomReservationRead& booking, const AppLocalizations* l10n = nullptr);
// The status code wins over the stamps; otherwise checked out, confirmed, or checked in (arriving today by
// the local clock) or in house.
BookingStatusAndColor statusAndColor(const RoomReservationRead& booking,
                                     const AppLocalizations* l10n = nullptr);

// The folio's bookings that are neither cancelled nor no-shows, in the folio's order.
QList<RoomReservationInsideFolioDetail> notifiableReservations(const FolioDetailRead& folio);
// Those of them that carry a check-in stamp.
QList<RoomReservationInsideFolioDetail> checkedInReservations(const FolioDetailRead& folio);
