#pragma once

#include "features/cashier_shift/cashier_shift_models.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// Asks for the count of a drawer and closes its shift: the difference from the expected cash follows the
// typing and needs a note. With a force-close id it closes another staff member's bag. Gives the closed
// shift, or none when the dialog was left without closing it.
QCoro::Task<std::optional<CashierShift>> showShiftCloseSheet(
    QWidget* context, CashierShift shift, ShiftTotals totals,
    std::optional<qint64> forceCloseId = std::nullopt);
