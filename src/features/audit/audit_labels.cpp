/*
 * Looks up the wording, icon and notable flag of an audit action code in one fixed table. The
 * three public functions share the same linear search, and each has its own fallback for a code
 * without a row. The table holds no text, only pointers to the AppLocalizations getters, so the
 * wording is fetched anew on each call.
 */
#include "features/audit/audit_labels.h"

#include "app_localizations.h"

#include <array>

namespace {

struct AuditActionEntry {
    qint64 code;
    // Must be set in every row, since auditActionLabel calls it without a null check.
    QString (AppLocalizations::*label)() const;
    const char* icon;
    bool notable;
};

// The size has to match the rows: one row too many does not compile, while a missing one is filled
// with code 0 and null pointers, which a lookup of action 0 would then find.
const std::array<AuditActionEntry, 19>& auditActionTable() {
    static const std::array<AuditActionEntry, 19> table{{
        {10, &AppLocalizations::auditActionFolioCreated, "folder_open", false},
        {11, &AppLocalizations::auditActionReservationAdded, "add_home_outlined", false},
        {12, &AppLocalizations::auditActionReservationCancelled, "cancel_outlined", true},
        {13, &AppLocalizations::auditActionCheckedIn, "login", false},
        {14, &AppLocalizations::auditActionCheckedOut, "logout", false},
        {15, &AppLocalizations::auditActionCheckInOutReverted, "undo", true},
        {16, &AppLocalizations::auditActionRateOverridden, "price_change_outlined", true},
        {17, &AppLocalizations::auditActionAdvanceRecorded, "savings_outlined", false},
        {18, &AppLocalizations::auditActionSecurityDepositTaken, "lock_clock_outlined", false},
        {19, &AppLocalizations::auditActionSecurityDepositClosed, "assignment_return_outlined", true},
        {40, &AppLocalizations::auditActionInvoiceCreated, "receipt_long_outlined", false},
        {41, &AppLocalizations::auditActionInvoiceUpdated, "edit_note", false},
        {42, &AppLocalizations::auditActionInvoiceVoided, "block", true},
        {43, &AppLocalizations::auditActionInvoiceSettled, "payments_outlined", false},
        {44, &AppLocalizations::auditActionDiscountApplied, "percent", true},
        {45, &AppLocalizations::auditActionCompApplied, "card_giftcard", true},
        {70, &AppLocalizations::auditActionStaffSignedIn, "badge_outlined", false},
        {71, &AppLocalizations::auditActionStaffSignedOut, "no_accounts_outlined", false},
        {72, &AppLocalizations::auditActionStaffPinLockout, "lock_outline", true},
    }};
    return table;
}

// The result points into the static table, so it outlives the call. The first match wins, so each
// code belongs in one row only.
const AuditActionEntry* auditActionEntry(qint64 action) {
    for (const AuditActionEntry& entry : auditActionTable()) {
        if (entry.code == action) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

QString auditActionLabel(const AppLocalizations& l10n, const AuditEvent& event) {
    const AuditActionEntry* entry = auditActionEntry(event.action);
    // Code 12 calls auditActionReservationCancelled on l10n; code 20 has no row and gives
    // event.actionLabel.
    return entry ? (l10n.*(entry->label))() : event.actionLabel;
}

QString auditActionIcon(qint64 action) {
    const AuditActionEntry* entry = auditActionEntry(action);
    return QString::fromLatin1(entry ? entry->icon : "history");
}

bool auditActionIsNotable(qint64 action) {
    const AuditActionEntry* entry = auditActionEntry(action);
    return entry && entry->notable;
}
