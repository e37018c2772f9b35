#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

class QWidget;

// After a write whose outcome is unknown (the connection was lost after it went out, see
// HttpError::outcomeUnknown) the screen loads again what that write may have changed, so that the user sees
// whether it went through before trying again. A view that shows records writes change (a list, a record
// page) declares here how it loads them again; a form or an action that wrote asks for that reload and waits
// for its end, answered or not, before it offers to send again.

// Declares how the view loads again: the function starts the view's own load and returns it. The load runs on
// after the function returns, so the function calls a member coroutine rather than being a coroutine lambda
// itself. Declaring again replaces the function.
void setWriteReload(QWidget* view, std::function<QCoro::Task<>()> reload);

// Loads again, and waits for, the views a write made from `origin` may have changed: those declared on the
// page of the navigation stack that holds origin (a dialog belongs to the page it was opened from) and shown
// there; when that page declares none (a form pushed over a list), those of the page beneath it, and so on
// down the stack and out to the stacks around it. Views on hidden tabs are left alone.
QCoro::Task<> reloadAfterUnknownWrite(QWidget* origin);

// For an action without a form: when the failure is a write of unknown outcome, reloads around origin and
// waits, then true; otherwise false at once.
QCoro::Task<bool> reloadIfUnknownWrite(QWidget* origin, std::exception_ptr failure);

// Reports the failed write of an action without a form in an error snack bar on origin's window: the error's
// text, with the note of an unknown outcome beneath it, when the write may have been carried out, after which
// it reloads around origin and waits (as reloadIfUnknownWrite). The caller re-enables its action afterwards.
QCoro::Task<> reportFailedWrite(QWidget* origin, std::exception_ptr failure);
