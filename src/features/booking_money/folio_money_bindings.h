#pragma once

#include "features/booking_money/money_tab_operations.h"
#include "shared/models/folio_models.h"

// How the folio and booking screens bind the money tabs to the folio service.
AdvancePaymentOperations folioAdvancePaymentOperations(qint64 folioId);
SecurityDepositOperations folioSecurityDepositOperations(qint64 folioId);
AddOnOperations bookingAddOnOperations(qint64 folioId, qint64 bookingId);

// Prepayments of a folio are locked once its room invoice exists.
bool folioPrepaymentsLocked(const FolioEssential& folio);
// Extras can change only on a booked stay (1) or an online booking on hold (10).
bool bookingExtrasLocked(int statusRoom);
