#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QList>

#include <optional>

struct FolioDetailRead;
struct FolioBalance;

// The single next step the front desk should take on a booking.
enum class BookingAction {
    confirmPayment,
    assignRoom,
    checkIn,
    checkOut,
    generateRoomInvoice,
    generateFoodInvoice,
    settleInvoice,
    none,
};

// Why the next step cannot be taken now.
enum class BookingActionBlocker {
    none,
    // accepting an online booking is reserved for the roles 100 and 80
    needsAccountant,
    // an invoice step waits until the folio's other bookings still in house have checked out
    siblingsInHouse,
    // the folio's billing facts are not loaded, so the invoice step cannot be judged
    balanceUnknown,
};

// Another booking of the same folio, as far as the rule needs it.
struct FolioSibling {
    int statusRoom = 0;
    std::optional<QDateTime> checkout;
};

// The folio's billing facts the rule reads once its balance is loaded. The rule weighs the food total and
// the due against half a cent exactly as the backend wrote them (a due of exactly half a cent is no due).
struct FolioBillingSnapshot {
    bool mergedInvoice = false;
    std::optional<qint64> invoiceRoomFolio;
    std::optional<qint64> invoiceFoodFolio;
    Money foodTotal;
    Money due;
    bool settled = false;

    static FolioBillingSnapshot of(const FolioDetailRead& folio, const FolioBalance& balance);
};

struct BookingNextAction {
    BookingAction action = BookingAction::none;
    BookingActionBlocker blocker = BookingActionBlocker::none;
    int siblingsInHouse = 0;
    int totalRooms = 1;
    Money due;
    std::optional<Money> claimedAmount;

    // Steps that concern the whole folio rather than the one booking.
    bool isFolioScoped() const;
};

// billing: null while the folio's balance is not loaded. claimedAmount: the online deposit the guest claims
// (the booking-engine session's advance deposit), null without a session. siblings: the folio's other
// bookings.
BookingNextAction nextActionFor(const std::optional<FolioBillingSnapshot>& billing,
                                std::optional<Money> claimedAmount, const std::optional<QDateTime>& checkin,
                                const std::optional<QDateTime>& checkout, int role,
                                std::optional<qint64> room, const QList<FolioSibling>& siblings,
                                int statusRoom);
