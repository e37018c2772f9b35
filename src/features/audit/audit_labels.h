#pragma once

#include "features/audit/audit_models.h"

#include <QString>

class AppLocalizations;

// The client's own wording of the audit action codes. Codes it does not know show the backend's
// action_label with the "history" icon and are never notable.
QString auditActionLabel(const AppLocalizations& l10n, const AuditEvent& event);
// The Material icon name of an action code; the screen maps it to its icon.
QString auditActionIcon(qint64 action);
// Actions a reviewer should look at: cancellations, reverts, overridden rates, closed deposits, voids,
// discounts, complimentaries and PIN lockouts.
bool auditActionIsNotable(qint64 action);
