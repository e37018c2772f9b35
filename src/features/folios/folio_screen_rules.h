#pragma once

#include "shared/models/folio_models.h"
#include "shared/models/rooms_models.h"

#include <QDate>
#include <QList>

class UserConfigInheritedWidget;

// The tabs of the folio screen: rates, prepayments, deposits, room invoice and, unless the folio bills room
// and food on one invoice, the F&B invoice.
int folioTabCount(const FolioEssential& folio);
// The tab to open first: the asked index clamped to the tabs the folio has.
int clampFolioTab(const FolioEssential& folio, int initialTab);

// Which folio-wide actions have something to act on, and whether the audit log is offered at all.
struct FolioMenuState {
    bool assignAll = false;
    bool cancelAll = false;
    bool checkInAll = false;
    bool checkOutAll = false;
    bool auditLog = false;
};
FolioMenuState folioMenuState(const FolioDetailRead& folio, int effectiveRole);

// The columns of the rates grid: every calendar date from the folio's first priced night to its last, gaps
// between bookings included; empty when no booking has a night.
QList<QDate> folioRateDates(const FolioDetailRead& folio);

// A folio's rate plan among the session's plans: the default plan when the folio has none, and for a plan no
// longer among them a stand-in that keeps the folio's id under the neutral name "#<id>", never another plan.
RatePlan folioRatePlan(const QList<RatePlan>& plans, std::optional<qint64> ratePlanId);

// The session's room of that id, else the "Unassigned" stand-in of the room type.
Room folioBookingRoom(const UserConfigInheritedWidget& session, std::optional<qint64> roomId,
                      qint64 roomType);
