#pragma once

// Booking status codes ("status_room") the client tells apart; any other code is an active booking whose
// progress follows from its check-in and check-out stamps.
struct BookingStatus {
    static constexpr int invoiced = 2;
    static constexpr int cancelled = 3;
    static constexpr int onHold = 10;
    static constexpr int noShow = 20;
};
