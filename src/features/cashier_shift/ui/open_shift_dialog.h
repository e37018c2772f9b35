#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// Asks the signed-in staff member to open a cash-drawer shift with its float and label. True only after
// the backend opened it; "Not now", the close button or Escape give false.
QCoro::Task<bool> promptOpenShift(QWidget* parent);

// The drawer's "Open shift": joins the staff gate's prompt in flight or opens one through it, so a second
// dialog never stacks over the first. Without a gate it opens the dialog directly.
QCoro::Task<bool> promptOpenShiftOnce(QWidget* parent);
