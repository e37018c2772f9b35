#pragma once

#include <QRgb>
#include <QString>

#include <optional>

class AppLocalizations;

// Booking status codes ("status_room") the client tells apart; any other code is an active booking whose
// progress follows from its check-in and check-out stamps.
struct BookingStatus {
    static constexpr int invoiced = 2;
    static constexpr int cancelled = 3;
    static constexpr int onHold = 10;
    static constexpr int noShow = 20;
};

// The label and colours of a booking's status chip.
struct BookingStatusAndColor {
    QString label;
    QRgb background = 0;
    QRgb foreground = 0;
    std::optional<QRgb> border;
};

// The chip of a status code alone; without a catalogue the labels are English.
BookingStatusAndColor bookingStatusForCode(int code, const AppLocalizations* localizations);
