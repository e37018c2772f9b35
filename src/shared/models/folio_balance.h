#pragma once

#include "core/exact_decimal.h"
#include "core/money.h"

#include <optional>

// A folio's billing totals, from its room invoice and (unless the folio merges its invoices) its food and
// beverage invoice.
struct FolioBalance {
    Money roomTotal;
    Money foodTotal;  // zero when the folio merges its invoices
    Money paid;
    bool settled = false;  // of the room invoice
    bool hasRoomInvoice = false;
    Money due;
    // The due before it was rounded to cents: the invoices' "pay_due" as the backend wrote them, summed. The
    // invoice offer after a check-out weighs it against half a cent; none for a balance built otherwise.
    std::optional<ExactDecimal> dueAsWritten;
};
