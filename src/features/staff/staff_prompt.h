#pragma once

#include <QCoro/QCoroTask>

#include <memory>

// Opens the staff prompts. The application registers the dialog-based provider once a window exists; tests
// register one that answers at once. Every prompt completes true on success and false when closed.
class StaffPromptProvider {
public:
    virtual ~StaffPromptProvider() = default;

    // False while there is nothing on screen to open a prompt over.
    virtual bool canPrompt() const = 0;
    virtual QCoro::Task<bool> promptStaffSignIn() = 0;
    virtual QCoro::Task<bool> promptStaffPin() = 0;
    // The open-cashier-shift prompt belongs to the cashier feature; without it a shift refusal passes
    // through.
    virtual bool hasOpenShiftPrompt() const { return false; }
    virtual QCoro::Task<bool> promptOpenShift() { co_return false; }

    static StaffPromptProvider* current();
    // The caller keeps ownership; nullptr removes the provider.
    static void setCurrent(StaffPromptProvider* provider);
};
