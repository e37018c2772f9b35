#pragma once

// A folio's billing totals, from its room invoice and (unless the folio merges its invoices) its food and
// beverage invoice.
struct FolioBalance {
    double roomTotal = 0;
    double foodTotal = 0;  // 0 when the folio merges its invoices
    double paid = 0;
    bool settled = false;  // of the room invoice
    bool hasRoomInvoice = false;
    double due = 0;
};
