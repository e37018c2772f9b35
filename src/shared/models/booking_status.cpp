/*
 * Turns a status code into the text and colours of its chip. The text comes from the catalogue
 * through a member function pointer, so each case names its message and its English text side by
 * side.
 */
#include "shared/models/booking_status.h"

#include "app_localizations.h"

namespace {

QString label(const AppLocalizations* l10n, QString (AppLocalizations::*message)() const,
              const char* english) {
    return l10n ? (l10n->*message)() : QString::fromLatin1(english);
}

}  // namespace

BookingStatusAndColor bookingStatusForCode(int code, const AppLocalizations* l10n) {
    switch (code) {
        case BookingStatus::onHold:
            // Fields follow the struct's order: label, background, foreground, border, with
            // colours as 0xAARRGGBB.
            return {label(l10n, &AppLocalizations::folioStatusOnHold, "On Hold"), 0xFFFFFFFF, 0xFF8A5300,
                    0xFFE3B65E};
        case BookingStatus::cancelled:
            return {label(l10n, &AppLocalizations::folioStatusCancelled, "Cancelled"), 0xFFFEF3F2, 0xFFB42318,
                    std::nullopt};
        case BookingStatus::noShow:
            return {label(l10n, &AppLocalizations::folioStatusNoShow, "No Show"), 0xFFFEF3F2, 0xFFB42318,
                    std::nullopt};
        case BookingStatus::invoiced:
            return {label(l10n, &AppLocalizations::folioStatusInvoiced, "Invoiced"), 0xFFE4E6E9, 0xFF6E747E,
                    std::nullopt};
        // Codes without a case land here, so 7 gives "Confirmed"; statusAndColor relies on this
        // for bookings not yet checked in.
        default:
            return {label(l10n, &AppLocalizations::folioStatusConfirmed, "Confirmed"), 0xFF2563EB, 0xFFFFFFFF,
                    0xFF1D4FC4};
    }
}
