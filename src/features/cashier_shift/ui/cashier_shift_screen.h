#pragma once

#include "features/cashier_shift/cashier_shift_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class ShiftPageFrame;

// The signed-in staff member's own cash drawer: whether a shift is open, what the drawer should hold and how
// that figure is made up, and the actions to open, move and close the shift.
class CashierShiftScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashierShiftScreen(QWidget* parent = nullptr);

    // Loads the current shift; silent keeps the page on screen while it reloads.
    QCoro::Task<> fetch(bool silent);

private:
    void render();
    QWidget* content();
    QWidget* noShift();
    QWidget* openDrawer(const CashierShift& shift, const ShiftTotals& totals, bool canRelabel);
    QCoro::Task<> openShift();
    QCoro::Task<> relabel();
    QCoro::Task<> closeShift();
    QCoro::Task<> refreshShiftBanner();

    ShiftPageFrame* frame_;
    bool loading_ = true;
    std::optional<QString> error_;
    std::optional<CurrentShift> current_;
    int generation_ = 0;
    // A dialog of this screen is on screen: a second click opens no second one.
    bool dialogShown_ = false;
};
