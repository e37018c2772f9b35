/*
 * Works out the one next step for a booking, along with anything that blocks it. The checks run in
 * the order of a stay: hold, room, check-in, check-out, then billing, and the first unfinished
 * step wins. Room counts and amounts are filled in before the first return, so they are present
 * even when no step is chosen.
 */
#include "shared/models/booking_next_action.h"

#include "shared/models/booking_status.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"

namespace {

int countSiblingsInHouse(const QList<FolioSibling>& siblings) {
    int count = 0;
    for (const FolioSibling& sibling : siblings) {
        const bool gone =
            sibling.statusRoom == BookingStatus::cancelled || sibling.statusRoom == BookingStatus::noShow;
        // Only a missing check-out matters here, so a sibling that has not yet checked in counts
        // as in house too.
        if (!gone && !sibling.checkout) {
            ++count;
        }
    }
    return count;
}

void decideBillingStep(BookingNextAction& result, const std::optional<FolioBillingSnapshot>& billing) {
    if (!billing) {
        // Without billing data the step is still named, but blocked because the balance is
        // unknown.
        result.action = BookingAction::generateRoomInvoice;
        result.blocker = BookingActionBlocker::balanceUnknown;
        return;
    }
    const BookingActionBlocker siblingBlocker =
        result.siblingsInHouse > 0 ? BookingActionBlocker::siblingsInHouse : BookingActionBlocker::none;
    // The order of the branches sets the priority: room invoice, food invoice, then payment. Food
    // gets its own invoice only if it was not merged, has none yet and has an amount worth
    // billing. Siblings in house block the two invoice steps but not settling.
    if (!billing->invoiceRoomFolio) {
        result.action = BookingAction::generateRoomInvoice;
        result.blocker = siblingBlocker;
    } else if (!billing->mergedInvoice && !billing->invoiceFoodFolio && aboveHalfCent(billing->foodTotal)) {
        result.action = BookingAction::generateFoodInvoice;
        result.blocker = siblingBlocker;
    } else if (!billing->settled && aboveHalfCent(billing->due)) {
        result.action = BookingAction::settleInvoice;
    }
}

}  // namespace

FolioBillingSnapshot FolioBillingSnapshot::of(const FolioDetailRead& folio, const FolioBalance& balance) {
    // The values are matched by position, so their order must follow the field order of the
    // struct.
    return FolioBillingSnapshot{
        folio.mergedInvoice, folio.invoiceRoomFolio, folio.invoiceFoodFolio, balance.foodTotal,
        balance.due,         balance.settled};
}

bool BookingNextAction::isFolioScoped() const {
    return action == BookingAction::generateRoomInvoice || action == BookingAction::generateFoodInvoice ||
           action == BookingAction::settleInvoice;
}

BookingNextAction nextActionFor(const std::optional<FolioBillingSnapshot>& billing,
                                std::optional<Money> claimedAmount, const std::optional<QDateTime>& checkin,
                                const std::optional<QDateTime>& checkout, int role,
                                std::optional<qint64> room, const QList<FolioSibling>& siblings,
                                int statusRoom) {
    BookingNextAction result;
    result.siblingsInHouse = countSiblingsInHouse(siblings);
    // The siblings exclude this booking, hence the extra one: two siblings make three rooms.
    // Cancelled and no-show siblings count here, unlike in siblingsInHouse.
    result.totalRooms = static_cast<int>(siblings.size()) + 1;
    result.due = billing ? billing->due : Money();
    result.claimedAmount = claimedAmount;

    if (statusRoom == BookingStatus::cancelled || statusRoom == BookingStatus::noShow) {
        return result;
    }
    if (statusRoom == BookingStatus::onHold) {
        if (claimedAmount) {
            result.action = BookingAction::confirmPayment;
            // Role codes other than 100 and 80 still see the confirm step, but blocked.
            const bool mayAccept = role == 100 || role == 80;
            result.blocker = mayAccept ? BookingActionBlocker::none : BookingActionBlocker::needsAccountant;
        }
        return result;
    }
    // An invoiced booking skips the room and stay checks and goes straight to billing, even if a
    // room or time is absent.
    if (statusRoom != BookingStatus::invoiced) {
        if (!room) {
            result.action = BookingAction::assignRoom;
            return result;
        }
        if (!checkin) {
            result.action = BookingAction::checkIn;
            return result;
        }
        if (!checkout) {
            result.action = BookingAction::checkOut;
            return result;
        }
    }
    decideBillingStep(result, billing);
    return result;
}
