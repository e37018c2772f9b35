#pragma once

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
};
