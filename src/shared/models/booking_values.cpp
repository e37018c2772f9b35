/*
 * Works out what is shown of a booking: its dates, the length of the stay, its status chip, and
 * which of a folio's bookings pass a filter. The stay length picks hours or nights from the folio
 * header. The chip weighs status code, stamps and today's date in a fixed order, and the first
 * match wins.
 */
#include "shared/models/booking_values.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"

#include <chrono>

std::pair<QString, QString> bookedDates(const RoomReservationRead& booking) {
    return {shortDateTimeFmt2.format(booking.start.toLocalTime()),
            shortDateTimeFmt2.format(booking.end.toLocalTime())};
}

QString hourStayCount(const RoomReservationRead& booking) {
    // Counts elapsed time between two instants, so no local conversion is needed: 12,600,000 ms
    // reads "3 h 30 min".
    return formatDuration(std::chrono::milliseconds(booking.start.msecsTo(booking.end)));
}

int nightStayCount(const RoomReservationRead& booking) {
    // Converting to local time before taking the date decides the night: from 23:00 to 01:00 local
    // is one night, though only two hours pass.
    return calculateNumberOfNights(booking.start.toLocalTime().date(), booking.end.toLocalTime().date());
}

QString stayDuration(const RoomReservationRead& booking, const AppLocalizations* l10n) {
    if (booking.folio.invoiceByHour) {
        return hourStayCount(booking);
    }
    const int nights = nightStayCount(booking);
    if (l10n) {
        return l10n->folioNightsCount(nights);
    }
    return QString::number(nights) + (nights >= 2 ? QStringLiteral(" nights") : QStringLiteral(" night"));
}

BookingStatusAndColor statusAndColor(const RoomReservationRead& booking, const AppLocalizations* l10n) {
    // These codes return before the stamps are read, so a cancelled booking with a check-out stamp
    // still shows as cancelled.
    switch (booking.statusRoom) {
        case BookingStatus::invoiced:
        case BookingStatus::cancelled:
        case BookingStatus::onHold:
        case BookingStatus::noShow:
            return bookingStatusForCode(booking.statusRoom, l10n);
        default:
            break;
    }
    // Must come before the check-in tests, or a departed booking carrying both stamps would show
    // as still staying.
    if (booking.checkout) {
        return {l10n ? l10n->folioStatusCheckedOut() : QStringLiteral("Checked Out"), 0xFF5B6679, 0xFFFFFFFF,
                std::nullopt};
    }
    if (!booking.checkin) {
        return bookingStatusForCode(booking.statusRoom, l10n);
    }
    // Compares the booked start, not the check-in stamp: a stay booked from yesterday but checked
    // in today shows "In House".
    const bool arrivesToday =
        booking.start.toLocalTime().date() == Clock::instance().now().toLocalTime().date();
    if (arrivesToday) {
        return {l10n ? l10n->folioStatusCheckedIn() : QStringLiteral("Checked In"), 0xFF22304A, 0xFFFFFFFF,
                std::nullopt};
    }
    return {l10n ? l10n->folioStatusInHouse() : QStringLiteral("In House"), 0xFF22304A, 0xFFFFFFFF,
            std::nullopt};
}

QList<RoomReservationInsideFolioDetail> notifiableReservations(const FolioDetailRead& folio) {
    QList<RoomReservationInsideFolioDetail> kept;
    for (const RoomReservationInsideFolioDetail& booking : folio.reservations) {
        if (booking.statusRoom != BookingStatus::cancelled && booking.statusRoom != BookingStatus::noShow) {
            kept.append(booking);
        }
    }
    return kept;
}

QList<RoomReservationInsideFolioDetail> checkedInReservations(const FolioDetailRead& folio) {
    QList<RoomReservationInsideFolioDetail> kept;
    // Starts from the filtered list, so a cancelled booking with a check-in stamp stays out; one
    // already checked out stays in.
    for (const RoomReservationInsideFolioDetail& booking : notifiableReservations(folio)) {
        if (booking.checkin) {
            kept.append(booking);
        }
    }
    return kept;
}
